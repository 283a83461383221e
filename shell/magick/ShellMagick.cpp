/*
 * Backs the picture menu: it decides by extension whether a file counts as a picture, makes the
 * menu's thumbnail, loads a whole first frame, and converts a selection as the Shell settings say.
 * The tables are constant, and their order matters, because settings and Enhancements hold indexes
 * into them. Loading goes through convert::loadPicture and writing through
 * convert::convertSelection. The conversion resolves the target first, then sets aside files that
 * would overwrite themselves, and hands on the rest, so the caller gets one outcome for each file,
 * in the order of the selection.
 */
#include "shell/magick/ShellMagick.h"

#include "base/SafeFile.h"
#include "base/Text.h"
#include "convert/Loader.h"

#include <algorithm>
#include <array>

namespace zel::shell {

namespace {
// Matched whole and byte for byte, so an entry needs its dot and lower case. The order is not
// strictly alphabetical (".fts" stands before ".fpx"), which rules out a binary search. The array
// size must follow the entries: a size too large would leave empty entries at the end, and a file
// without an extension would then match.
constexpr std::array<std::string_view, 101> imageExtensions{
    ".001",
    ".2bp",
    ".411",
    ".48",
    ".73i",
    ".82i",
    ".83i",
    ".86i",
    ".8xi",
    ".89i",
    ".92i",
    ".9xi",
    ".a64",
    ".abm",
    ".ace",
    ".afm",
    ".amc",
    ".art",
    ".atk",
    ".avs",
    ".bet",
    ".bga",
    ".bie",
    ".bif",
    ".bmg",
    ".bml",
    ".bmp",
    ".bs",
    ".bsg",
    ".cam",
    ".cdr",
    ".cdu",
    ".cur",
    ".cut",
    ".dcm",
    ".dib",
    ".emf",
    ".fax",
    ".fts",
    ".fpx",
    ".gb",
    ".gif",
    ".gl",
    ".gro",
    ".hpi",
    ".ico",
    ".jbg",
    ".jng",
    ".jp2",
    ".jpe",
    ".jpg",
    ".jpeg",
    ".koa",
    ".mif",
    ".mpc",
    ".mtv",
    ".otb",
    ".pbm",
    ".pcd",
    ".pcx",
    ".pdb",
    ".pict",
    ".pct",
    ".pg",
    ".pi",
    ".pix",
    ".png",
    ".pnm",
    ".ppm",
    ".psd",
    ".pwp",
    ".ras",
    ".rgb",
    ".rla",
    ".sct",
    ".sfw",
    ".sgi",
    ".sun",
    ".tex",
    ".tga",
    ".tif",
    ".tiff",
    ".til",
    ".tim",
    ".uil",
    ".vda",
    ".vga",
    ".vid",
    ".vif",
    ".viff",
    ".vst",
    ".wbmp",
    ".win",
    ".wmf",
    ".wpg",
    ".xbm",
    ".xcf",
    ".xp0",
    ".xpm",
    ".xwd",
    ".yuv",
};

// The saved image type is a position in this table: 0 is ".2bp", 16 is ".jpg", 48 is ".yuv". A row
// inserted or moved changes what existing settings mean. The extension is what finds the engine's
// target row; the text is for display and for the failure message.
constexpr std::array<ShellTarget, 49> targets{{
    {".2bp", "2BP - Pocket PC bitmap"},
    {".avs", "AVS - Stardent AVS X"},
    {".bie", "BIE - Joint Bi-level Image Group"},
    {".bmp", "BMP - Bitmap Windows"},
    {".dcx", "DCX - Z-Soft Paintbrush"},
    {".dib", "DIB - Windows DIB"},
    {".eps", "EPS - Adobe Encapsulated Postscript"},
    {".fax", "FAX - Group 3 FAX"},
    {".fpx", "FPX - Kodak Flashpix"},
    {".fts", "FTS - FITS"},
    {".gif", "GIF - Compuserve GIF"},
    {".gry", "GRY - Raw GRAY"},
    {".iff", "IFF - Amiga IFF / ILBM"},
    {".jng", "JNG - JPEG Network Graphics"},
    {".jp2", "JP2- JPEG-2000"},
    {".jpc", "JPC- JPEG-2000 Code Stream "},
    {".jpg", "JPG - JPEG Joint Photographic Experts Group"},
    {".mif", "MIF - Magick Image File Format"},
    {".mng", "MNG - Multiple-image Network Graphic"},
    {".mpc", "MPC - Magick Persistent Cache"},
    {".mtv", "MTV - MTV Raytracer"},
    {".p7", "P7 - visual schnauzer format"},
    {".pbm", "PBM - Portable BitMap"},
    {".pcd", "PCD - Kodak Photo CD"},
    {".pcl", "PCL - Page Control Language"},
    {".pct", "PCT - Pict 1/2 Macintosh"},
    {".pcx", "PCX - Z-Soft Paintbrush"},
    {".pdb", "PDB - PalmPilot image"},
    {".pdf", "PDF - Portable Document"},
    {".pgm", "PGM - Portable GrayMap"},
    {".pix", "PIX - Alias PIX"},
    {".pm", "PM - Personal Icon"},
    {".png", "PNG - Portable Network Graphic"},
    {".pnm", "PNM - Portable Anymap"},
    {".ppm", "PPM - Portable PixelMap"},
    {".psd", "PSD - Adobe Photoshop"},
    {".ras", "RAS - SUN raster"},
    {".rgb", "RGB - Silicon Graphics"},
    {".sgi", "SGI - Iris RGB"},
    {".sys", "SYS - Windows logo"},
    {".tga", "TGA - Truevision TARGA"},
    {".tif", "TIF - TIFF Tagged Image File Format"},
    {".vcr", "VCR - Vicar"},
    {".vif", "VIF - Khoros VIFF"},
    {".wbmp", "WBMP - Wireless Bitmap"},
    {".xbm", "XBM - X Bitmap"},
    {".xpm", "XPM - X Pixmap"},
    {".xwd", "XWD - X window"},
    {".yuv", "YUV - CCIR 601:4:1:1"},
}};

// Enhancements::colourSpace indexes this list, and enhancementOptions() treats position 2, RGB, as
// "no change", so RGB must stay there.
constexpr std::array<std::string_view, 9> colourSpaces{
    "Gray", "OHTA", "RGB", "XYZ", "YCbCr", "YIQ", "YPbPr", "YUV", "CMYK"};

// Enhancements::filter indexes this list; its default of 9 must keep landing on Lanczos. The names
// go to ImageMagick as they are spelled here.
constexpr std::array<std::string_view, 15> filters{"Bessel", "Blackman", "Box", "Catrom", "Cubic",
    "Gaussian", "Hamming", "Hanning", "Hermite", "Lanczos", "Mitchell", "Point", "Quadratic",
    "Sinc", "Triangle"};

// The box that a picture of this size is fitted into, its proportion kept.
std::pair<int, int> fitted(int width, int height, int boxWidth, int boxHeight)
{
    // Pictures are only ever shrunk: one that fits already keeps its size.
    if (width <= boxWidth && height <= boxHeight)
        return {width, height};
    // The tighter side sets the scale. A 4000x3000 picture in a 120x120 box gives min(0.03, 0.04)
    // = 0.03, hence 120x90.
    const double scale = std::min(double(boxWidth) / width, double(boxHeight) / height);
    // Adding 0.5 rounds to the nearest pixel. The floor of 1 keeps very flat pictures visible:
    // 1000x2 in a 100x100 box scales by 0.1, and its height of 0.2 would otherwise become 0.
    return {std::max(1, int(width * scale + 0.5)), std::max(1, int(height * scale + 0.5))};
}

} // namespace

bool isShellImageExtension(std::string_view extension)
{
    // The table is in lower case, so ".JPG" has to be lowered to be found.
    const std::string lower = asciiLower(extension);
    return std::find(imageExtensions.begin(), imageExtensions.end(), lower)
        != imageExtensions.end();
}

std::span<const ShellTarget> shellTargets()
{
    return targets;
}

std::span<const std::string_view> colourSpaceNames()
{
    return colourSpaces;
}

std::span<const std::string_view> filterNames()
{
    return filters;
}

std::vector<std::string> enhancementOptions(const Enhancements& enhancements)
{
    std::vector<std::string> words;
    // An index out of range is pulled to the nearest end instead of reading past the table: -1
    // gives Gray, 20 gives CMYK.
    const int space = std::clamp(enhancements.colourSpace, 0, int(colourSpaces.size()) - 1);
    // RGB is what pictures are in already; ImageMagick's "RGB" is linear and would darken.
    if (space != 2)
        words.insert(words.end(), {"-colorspace", asciiLower(colourSpaces[size_t(space)])});
    // A negative side counts as 0, that is, as not given.
    const int width = std::max(0, enhancements.width);
    const int height = std::max(0, enhancements.height);
    if (enhancements.resize && (width > 0 || height > 0)) {
        const int filter = std::clamp(enhancements.filter, 0, int(filters.size()) - 1);
        // ImageMagick's geometry: 800 and 0 give "800x", 0 and 600 give "x600", and 800 and 600
        // give "800x600", which fits the picture inside that box.
        std::string size = (width > 0 ? std::to_string(width) : "") + "x"
            + (height > 0 ? std::to_string(height) : "");
        // A side given as 0 follows the other; a forced size only when both are given.
        if (!enhancements.keepAspect && width > 0 && height > 0)
            size += "!";
        // The filter has to come before the resize, since ImageMagick applies a setting to the
        // operations that follow it.
        words.insert(
            words.end(), {"-filter", std::string(filters[size_t(filter)]), "-resize", size});
    }
    return words;
}

Result<Thumbnail> makeThumbnail(const fs::path& path, int boxWidth, int boxHeight)
{
    // No size hint: the menu's title gives the picture's own size. Like every thumbnail it shows
    // what a damaged file holds.
    auto loaded = convert::loadPicture(path, {.keepDamaged = true});
    if (!loaded)
        return fail(loaded.error());
    Thumbnail thumbnail;
    thumbnail.width = loaded->image.width();
    thumbnail.height = loaded->image.height();
    auto first = loaded->image.frame(0);
    if (!first)
        return fail(first.error());
    // A box side of 0 or less is raised to 1, so that the scale stays positive.
    const auto [width, height]
        = fitted(thumbnail.width, thumbnail.height, std::max(1, boxWidth), std::max(1, boxHeight));
    // Nothing to shrink: the frame itself is moved out, without a resampling step. In both cases
    // width and height stay those of the source picture, not of the thumbnail.
    if (width == thumbnail.width && height == thumbnail.height) {
        thumbnail.picture = std::move(*first);
        return thumbnail;
    }
    auto small = first->thumbnail(width, height);
    if (!small)
        return fail(small.error());
    thumbnail.picture = std::move(*small);
    return thumbnail;
}

Result<magick::Image> loadWhole(const fs::path& path)
{
    // Loaded with the loader's default options; unlike makeThumbnail(), this does not ask to keep
    // damaged pictures.
    auto loaded = convert::loadPicture(path);
    if (!loaded)
        return fail(loaded.error());
    return loaded->image.frame(0);
}

std::vector<convert::FileOutcome> convertWithShellSettings(const std::vector<fs::path>& files,
    const core::Settings& settings, const Enhancements& enhancements, convert::Questions& questions,
    convert::Progress& progress)
{
    const core::ShellSettings& shell = settings.shell;
    std::vector<convert::FileOutcome> outcomes;
    // Checked before the table is indexed; both lookups below rely on it. An index outside 0 to 48
    // leaves the row at -1 and the target null.
    const bool known = shell.imageType >= 0 && shell.imageType < int(targets.size());
    const int row = known
        ? convert::targetRowFor(core::Category::Images, targets[size_t(shell.imageType)].extension)
        : -1;
    const core::TargetRow* target = row >= 0 ? convert::imageTarget(row) : nullptr;
    if (target == nullptr) {
        // Two cases end here: a listed format for which the engine has no target, and an index
        // outside the list. Either way each file is reported as failed, so the caller still gets
        // one outcome per file.
        const std::string reason = known
            ? "the program cannot write " + std::string(targets[size_t(shell.imageType)].text)
            : "no target format is chosen";
        for (const fs::path& file : files)
            outcomes.push_back({file, convert::FileState::Failed, {}, reason});
        return outcomes;
    }
    convert::ConversionRequest request;
    request.category = core::Category::Images;
    request.targetRow = row;
    // An empty folder stands for "beside each source".
    request.folder = shell.sameFolder != 0 ? fs::path() : fs::path(shell.targetFolder);
    request.settings = settings;
    request.options = convert::targetOptionsFrom(settings, *target);
    // The enhancements are added behind the target's own picture options, so they come later on
    // ImageMagick's command line.
    if (shell.activate != 0) {
        const auto words = enhancementOptions(enhancements);
        request.options.pictureOptions.insert(
            request.options.pictureOptions.end(), words.begin(), words.end());
    }
    // A source is never its own target: such a file is refused before anything is written.
    std::vector<size_t> places;
    for (const fs::path& file : files) {
        const fs::path targetPath = convert::targetPathFor(file, *target, request.folder);
        // For example, a.png converted to PNG beside itself would be written over its own source.
        // The file is skipped and the others go on.
        if (fs::exists(targetPath) && sameFile(file, targetPath)) {
            outcomes.push_back({file, convert::FileState::Skipped, {},
                "目标文件 " + targetPath.string() + " 就是源文件本身。"});
            continue;
        }
        // places[i] is the position in outcomes of request.files[i]. With three files of which the
        // second is skipped, places is {0, 2}, and the engine's second result belongs to outcome
        // 2.
        places.push_back(outcomes.size());
        // A placeholder that keeps the order; it remains as Stopped if the engine returns no
        // result for this file.
        outcomes.push_back({file, convert::FileState::Stopped, {}, {}});
        request.files.push_back(file);
    }
    if (request.files.empty())
        return outcomes;
    auto converted = convert::convertSelection(request, questions, progress);
    // Bounded by both lists, since the engine's list may be shorter than the request.
    for (size_t index = 0; index < converted.size() && index < places.size(); ++index)
        outcomes[places[index]] = std::move(converted[index]);
    return outcomes;
}

} // namespace zel::shell
