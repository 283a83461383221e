/*
 * Runs the library's file-level conversions, each as a chain of reading the source, decoding it,
 * encoding the result and writing the target. Each step's failure returns at once, and the
 * converters here write their target last, so an error in reading or encoding leaves it untouched.
 * The plain conversion and the viewer's reader pass straight to the dispatcher, which works from
 * the paths. Argument lists are turned into options here for two of netpbm's programs, while the
 * VRML and VBM modules parse their own.
 */
#include "imageconv/Zgraphc.h"

#include "base/SafeFile.h"
#include "base/Text.h"
#include "imageconv/dispatch/Dispatch.h"
#include "imageconv/dispatch/Extension.h"
#include "imageconv/netpbm/Netpbm.h"
#include "imageconv/palm/Palm.h"
#include "imageconv/pnm/Pnm.h"
#include "imageconv/roq/Roq.h"
#include "imageconv/vbm/Vbm.h"
#include "imageconv/vrml/Vrml.h"

#include <algorithm>
#include <charconv>

namespace zel::imageconv {

namespace {

// Shared by the converters that accept only PNM input; the file's name goes along as context, so
// that a decoding error can tell which file it concerns.
Result<Raster> readPnmFile(const fs::path& path)
{
    auto file = readFile(path);
    if (!file)
        return fail(file.error());
    return pnm::read(asBytes(*file)).context(path.filename().string());
}

// The options of convertPPA as pbmtoppa takes them: the printer model (which also sets the
// offsets back to the model's own) and the offsets and margins. Anything else, and an option
// without a value, is passed over; an unknown model keeps the one chosen before.
std::vector<std::string> ppaOptions(const std::vector<std::string>& arguments)
{
    static constexpr std::string_view numbered[] = {"-x", "-y", "-t", "-l", "-r", "-b"};
    std::string model = "1000";
    std::vector<std::string> options;
    // Starts past the program name and stops one word early, so `value` exists for each option
    // looked at. An option takes the next word whatever it is: "-x" "-y" "5" gives "-x" "0", and
    // the "5" is passed over.
    for (size_t index = 1; index + 1 < arguments.size(); ++index) {
        const std::string& option = arguments[index];
        const std::string& value = arguments[index + 1];
        if (option == "-v") {
            // "HP820", "hp820" and "820" all come out as "820".
            std::string name = asciiLower(value);
            if (name.starts_with("hp"))
                name.erase(0, 2);
            if (name == "720" || name == "820" || name == "1000")
                model = name;
            // Passed on even when the name was unknown, so the offsets are reset in that case too;
            // the order of the options is kept for the same reason.
            options.insert(options.end(), {"-v", model});
            ++index;
        } else if (std::find(std::begin(numbered), std::end(numbered), option)
            != std::end(numbered)) {
            // The value's leading number; none (or one out of range) counts as 0.
            std::string_view digits = value;
            while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t'))
                digits.remove_prefix(1);
            if (digits.starts_with('+'))
                digits.remove_prefix(1);
            int number = 0;
            // from_chars takes neither leading blanks nor a plus sign, hence the trimming above.
            // When it fails it leaves `number` at 0, so its result needs no test: " +12pt" gives
            // 12 and "wide" gives 0.
            std::from_chars(digits.data(), digits.data() + digits.size(), number);
            options.insert(options.end(), {option, std::to_string(number)});
            ++index;
        }
    }
    return options;
}

} // namespace

Status zPBM(const fs::path& source, const fs::path& target)
{
    return convertPair(source, target);
}

Status convertPPA(
    const std::vector<std::string>& arguments, const fs::path& input, const fs::path& output)
{
    // The page file goes to pbmtoppa as it stands, so that every page of it is printed.
    auto pages = readFile(input);
    if (!pages)
        return fail(pages.error());
    // Only the first two bytes are tested: P1 marks a plain PBM and P4 a raw one.
    if (!asText(asBytes(*pages)).starts_with("P1") && !asText(asBytes(*pages)).starts_with("P4"))
        return fail(input.filename().string() + " is not a PBM page file");
    auto printed = netpbm::run("pbmtoppa", ppaOptions(arguments), asBytes(*pages));
    if (!printed)
        return fail(printed.error());
    return writeFileAtomically(output, asBytes(*printed));
}

Status convertWRL(const std::vector<std::string>& arguments, bool header, const fs::path& input,
    const fs::path& output)
{
    auto picture = readPnmFile(input);
    if (!picture)
        return fail(picture.error());
    auto written = vrml::writeTexture(*picture, vrml::optionsFrom(arguments), header);
    if (!written)
        return fail(written.error());
    return writeFileAtomically(output, asBytes(*written));
}

Status convertVBM(
    const std::vector<std::string>& arguments, const fs::path& input, const fs::path& output)
{
    auto file = readFile(input);
    if (!file)
        return fail(file.error());
    const Bytes bytes = asBytes(*file);
    // The content, not the extension, picks the decoder, which is why readPnmFile is not used and
    // the file's name is put before the error by hand.
    auto picture = asText(bytes).starts_with("BM") ? vbm::read(bytes) : pnm::read(bytes);
    if (!picture)
        return fail(input.filename().string() + ": " + picture.message());
    // The PNM reader may also give grey or colour pictures; they are refused rather than reduced
    // to two levels.
    if (picture->kind() != PixelKind::Bit)
        return fail(input.filename().string() + " is not a bitmap");
    auto written = vbm::write(*picture, vbm::optionsFrom(arguments));
    if (!written)
        return fail(written.error());
    return writeFileAtomically(output, asBytes(*written));
}

Status convertPALM(const fs::path& bitmap, const fs::path& database, bool compressed)
{
    auto picture = readPnmFile(bitmap);
    if (!picture)
        return fail(picture.error());
    // Takes the target's whole path as well as the picture, so the path is an input of the
    // encoding and not just the place to write.
    auto written = palm::write(*picture, compressed, database.string());
    if (!written)
        return fail(written.error());
    return writeFileAtomically(database, asBytes(*written));
}

Status PPMtoIFF(const std::vector<std::string>& arguments)
{
    // argv[0] is the caller's name; the last two words are the PPM and the target.
    if (arguments.size() < 3)
        return fail("PPMtoIFF needs a source and a target");
    const fs::path input = arguments[arguments.size() - 2];
    const fs::path output = arguments.back();
    // The size test above keeps these two ends in order; with exactly three words the range is
    // empty. {"ppmtoilbm", "-ham6", "a.ppm", "a.iff"} leaves {"-ham6"}.
    const std::vector<std::string> options(arguments.begin() + 1, arguments.end() - 2);
    auto picture = readPnmFile(input);
    if (!picture)
        return fail(picture.error());
    auto written = netpbm::write("ppmtoilbm", *picture, netpbm::Input::Colour, options);
    if (!written)
        return fail(written.error());
    return writeFileAtomically(output, asBytes(*written));
}

Result<ImageBlob> seePBM(const fs::path& path)
{
    return viewPicture(path);
}

Result<ImageBlob> VITtoPPM(const fs::path& input, const fs::path& output, int rows, int columns)
{
    auto file = readFile(input);
    if (!file)
        return fail(file.error());
    // readYuv takes the width first, the reverse of this function's rows and columns; swapping
    // them would misread the picture.
    auto picture = vrml::readYuv(asBytes(*file), columns, rows).context(input.filename().string());
    if (!picture)
        return fail(picture.error());
    if (output.empty())
        return ImageBlob{BlobKind::Pnm, pnm::write(*picture)};
    // The file gets the plain (ASCII) form, and the caller gets those same bytes back, so the form
    // of the returned blob depends on whether `output` was given.
    const ByteBuffer bytes = pnm::write(*picture, {.plain = true});
    if (auto written = writeFileAtomically(output, asBytes(bytes)); !written)
        return fail(written.error());
    return ImageBlob{BlobKind::Pnm, bytes};
}

Result<ImageBlob> seeMultiPBM(const fs::path& path, int frame)
{
    // The extension is tested before the file is read, so a wrong name fails without touching the
    // disk.
    if (!ExtensionTest{".roq"}.matches(extensionOf(path.string())))
        return fail(path.filename().string() + " is not a RoQ film");
    auto file = readFile(path);
    if (!file)
        return fail(file.error());
    // Nothing is kept between calls: each frame asked for reads the whole file again.
    auto picture = roq::frame(asBytes(*file), frame).context(path.filename().string());
    if (!picture)
        return fail(picture.error());
    return ImageBlob{BlobKind::Pnm, pnm::write(*picture)};
}

// Goes by the content alone, without seeMultiPBM's test of the extension.
Result<int> nbFramesRoq(const fs::path& path)
{
    auto file = readFile(path);
    if (!file)
        return fail(file.error());
    return roq::frameCount(asBytes(*file)).context(path.filename().string());
}

} // namespace zel::imageconv
