#include "imageconv/atari/Atari.h"
#include "imageconv/frame/Converters.h"

namespace zel::imageconv {

namespace {

// Degas pictures keep the machine's eight levels a channel.
constexpr PnmForm degasForm{.plain = true, .comment = {}, .maxval = 7};

} // namespace

const Converter DEGAStoPPM{"DEGAStoPPM", atari::readDegas, nullptr, degasForm};
const Converter DEGAStoPPM_ArtDirector{"DEGAStoPPM", atari::readArtDirector, nullptr, degasForm};
const Converter PACtoPBM{"PACtoPBM", atari::readStad, nullptr, {.plain = true, .comment = {}}};

} // namespace zel::imageconv
