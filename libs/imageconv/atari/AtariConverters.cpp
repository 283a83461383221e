#include "imageconv/Formats.h"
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

// The extensions that these converters read and write.
// clang-format off
const FormatRows rows{
    {".pac", &PACtoPBM, nullptr},
    {".pi1", &DEGAStoPPM, &netpbm::ppmtopi1},
    {".pi2", &DEGAStoPPM, nullptr},
};
// clang-format on

} // namespace zel::imageconv
