#include "imageconv/fax/Fax.h"
#include "imageconv/frame/Converters.h"

namespace zel::imageconv {

namespace {

// Fax readers write plain PBM without a comment line.
constexpr PnmForm faxForm{.plain = true, .comment = {}};

} // namespace

const Converter FAXtoPBM_Msb{"FAXtoPBM", fax::readPlainMsb, nullptr, faxForm};
const Converter FAXtoPBM_Lsb{"FAXtoPBM", fax::readPlainLsb, nullptr, faxForm};
const Converter FAXtoPBM_Bfx{"FAXtoPBM", fax::readBfx, nullptr, faxForm};
const Converter FAXtoPBM_Wfx{"FAXtoPBM", fax::readWfx, nullptr, faxForm};
const Converter FAXtoPBM_After192{"FAXtoPBM", fax::readAfter192, nullptr, faxForm};
const Converter PBMtoSFF{"PBMtoSFF", nullptr, fax::writeSff};

} // namespace zel::imageconv
