#include "imageconv/Formats.h"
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

// The extensions that these converters read and write.
// clang-format off
const FormatRows rows{
    {".001", &FAXtoPBM_Lsb, nullptr},
    {".adt", &FAXtoPBM_Lsb, nullptr},
    {".f01", &FAXtoPBM_Lsb, nullptr},
    {".jet", &FAXtoPBM_Lsb, nullptr},
    {".jtf", &FAXtoPBM_Lsb, nullptr},
    {".oaz", &FAXtoPBM_Lsb, nullptr},
    {".prd", &FAXtoPBM_Lsb, nullptr},
    {".ric", &FAXtoPBM_Lsb, nullptr},
    {".sci", &FAXtoPBM_Lsb, nullptr},
    {".tef", &FAXtoPBM_Lsb, nullptr},
    {".vfx", &FAXtoPBM_Lsb, nullptr},
    {".wfx", &FAXtoPBM_Wfx, nullptr},
    {".xfx", &FAXtoPBM_Lsb, nullptr},
    {".fax", &FAXtoPBM_Msb, nullptr},
    {".bfx", &FAXtoPBM_Bfx, nullptr},
    {".can", &FAXtoPBM_Lsb, nullptr},
    {".cg3", &FAXtoPBM_Lsb, nullptr},
    {".efx", &FAXtoPBM_Lsb, nullptr},
    {".f96", &FAXtoPBM_Lsb, nullptr},
    {".fxd", &FAXtoPBM_After192, nullptr},
    {".fxo", &FAXtoPBM_After192, nullptr},
    {".fxr", &FAXtoPBM_After192, nullptr},
    {".fxs", &FAXtoPBM_After192, nullptr},
    {".smf", &FAXtoPBM_Lsb, nullptr},
    {".sff", nullptr, &PBMtoSFF},
};
// clang-format on

} // namespace zel::imageconv
