#include "imageconv/Formats.h"
#include "imageconv/fax/Fax.h"
#include "imageconv/frame/Converters.h"

namespace zel::imageconv {

namespace {

// Fax readers write plain PBM without a comment line.
constexpr PnmForm faxForm{.plain = true, .comment = {}};

// A row coded two-dimensionally like the one above takes a bit, and a row of low resolution is
// drawn twice: two rows of 1728 pixels a bit.
constexpr double faxDensest = 1728 * 8 * 2;

} // namespace

const Converter FAXtoPBM_Msb{
    .name = "FAXtoPBM", .read = fax::readPlainMsb, .form = faxForm, .densest = faxDensest};
const Converter FAXtoPBM_Lsb{
    .name = "FAXtoPBM", .read = fax::readPlainLsb, .form = faxForm, .densest = faxDensest};
const Converter FAXtoPBM_Bfx{
    .name = "FAXtoPBM", .read = fax::readBfx, .form = faxForm, .densest = faxDensest};
const Converter FAXtoPBM_Wfx{
    .name = "FAXtoPBM", .read = fax::readWfx, .form = faxForm, .densest = faxDensest};
const Converter FAXtoPBM_After192{
    .name = "FAXtoPBM", .read = fax::readAfter192, .form = faxForm, .densest = faxDensest};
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
