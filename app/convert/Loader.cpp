#include "convert/Loader.h"

#include "convert/OwnCodecs.h"

#include "base/DecodeScope.h"
#include "base/SafeFile.h"
#include "base/Text.h"
#include "convert/Ghostscript.h"
#include "convert/SourceCoders.h"
#include "imageconv/vrml/Vrml.h"
#include "media/Film.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <optional>

namespace zel::convert {

namespace {

using namespace std::string_view_literals;

constexpr std::array pageExtensions{
    ".pdf"sv, ".ps"sv, ".eps"sv, ".epsf"sv, ".epsi"sv, ".ai"sv, ".ps2"sv, ".ps3"sv, ".ept"sv};

constexpr std::array filmExtensions{".avi"sv, ".mov"sv, ".mp4"sv, ".m4v"sv, ".mpg"sv, ".mpeg"sv,
    ".mpe"sv, ".m1v"sv, ".m2v"sv, ".mkv"sv, ".webm"sv, ".wmv"sv, ".asf"sv, ".flv"sv, ".3gp"sv,
    ".3g2"sv, ".ogv"sv, ".vob"sv, ".ts"sv, ".m2ts"sv, ".mts"sv, ".dv"sv, ".divx"sv, ".rm"sv};

template <size_t N>
bool oneOf(const std::array<std::string_view, N>& list, std::string_view extension)
{
    for (std::string_view entry : list)
        if (entry == extension)
            return true;
    return false;
}

bool isJpeg(Bytes head)
{
    return asText(head).starts_with("\xff\xd8\xff");
}

// Reads the frames asked for with ImageMagick; `coder` empty lets the content decide.
Result<Picture> readWithMagick(
    const fs::path& path, const LoadOptions& options, std::string coder, std::string size)
{
    auto data = readFile(path);
    if (!data)
        return fail(data.error());
    magick::ReadOptions read{.coder = coder, .size = size, .keepDamaged = options.keepDamaged};
    if (coder == "RGB" || coder == "GRAY" || coder == "CMYK")
        read.definitions.emplace_back("depth", "8");
    // ImageMagick's Alias PIX reader looks for a second picture behind the first and, finding
    // none, throws the first away too; asked for one picture, it stops after it.
    if (coder == "PIX") {
        read.firstFrame = 0;
        read.frameCount = 1;
    }
    // The size the file claims is checked before its pixels take memory, at full scale.
    magick::ReadOptions ping = read;
    ping.pingOnly = true;
    auto attributes = magick::Image::read(asBytes(*data), ping);
    if (attributes && !attributes->empty())
        if (auto fits = Raster::checkSize(attributes->width(), attributes->height()); !fits)
            return fail(fits.error());
    const bool scaledJpeg = size.empty() && (options.widthHint > 0 || options.heightHint > 0)
        && (coder == "JPEG" || (coder.empty() && isJpeg(asBytes(*data))));
    if (scaledJpeg)
        read.definitions.emplace_back("jpeg:size",
            std::to_string(std::max(options.widthHint, 1)) + "x"
                + std::to_string(std::max(options.heightHint, 1)));

    Picture picture;
    if (options.allFrames) {
        if (options.frameCount > 0) {
            read.firstFrame = std::max(options.frame, 0);
            read.frameCount = options.frameCount;
        }
        auto image = magick::Image::read(asBytes(*data), read);
        if (!image)
            return fail(image.error());
        picture.frameCount = image->frameCount();
        picture.image = std::move(*image);
        return picture;
    }
    // Count the frames from the attributes alone, then decode only the one asked for.
    const int count = attributes ? attributes->frameCount() : 1;
    if (options.frame < 0 || options.frame >= count)
        return fail("the picture has no frame " + std::to_string(options.frame + 1));
    if (count > 1) {
        read.firstFrame = options.frame;
        read.frameCount = 1;
    }
    auto image = magick::Image::read(asBytes(*data), read);
    if (!image)
        return fail(image.error());
    // Decoding a damaged JPEG at a reduced scale, libjpeg hands over rows of its own buffer that
    // it never filled; at full scale the rows that the file lacks are grey. A damaged file shown
    // as it is (a thumbnail) is therefore decoded again at full scale.
    if (scaledJpeg && !image->damage().empty()) {
        std::erase_if(
            read.definitions, [](const auto& option) { return option.first == "jpeg:size"; });
        image = magick::Image::read(asBytes(*data), read);
        if (!image)
            return fail(image.error());
    }
    // A coder that took the file for its own but found no pixels gives an empty picture.
    if (image->width() <= 0 || image->height() <= 0)
        return fail("ImageMagick found no picture in the file");
    picture.damage = image->damage();
    if (image->frameCount() > 1) {
        auto single = image->frame(count > 1 ? 0 : options.frame);
        if (!single)
            return fail(single.error());
        *image = std::move(*single);
    }
    picture.frameCount = count;
    picture.image = std::move(*image);
    return picture;
}

Result<Picture> readPages(const fs::path& path, const LoadOptions& options)
{
    const int density = options.density > 0 ? options.density : 150;
    Picture picture;
    if (options.allFrames) {
        const PageRange range = options.frameCount > 0
            ? PageRange{std::max(options.frame, 0), options.frameCount}
            : PageRange{};
        auto pages = renderPages(path, range, density, options.password);
        if (!pages)
            return fail(pages.error());
        picture.frameCount = pages->frameCount();
        picture.image = std::move(*pages);
        return picture;
    }
    auto count = pageCount(path, options.password);
    if (!count)
        return fail(count.error());
    if (options.frame < 0 || options.frame >= *count)
        return fail("the document has no page " + std::to_string(options.frame + 1));
    auto page = renderPages(path, {options.frame, 1}, density, options.password);
    if (!page)
        return fail(page.error());
    picture.frameCount = *count;
    picture.image = std::move(*page);
    return picture;
}

struct RawPixels
{
    std::string_view extension;
    std::string_view coder;
};

// Pictures without a header: their pixels, in the layout of the coder, at a size given apart.
constexpr std::array rawPixels{
    RawPixels{".rgba", "RGB"},
    RawPixels{".raw", "RGB"},
    RawPixels{".cmyk", "CMYK"},
    RawPixels{".uyvy", "UYVY"},
    RawPixels{".yuv", "YUV"},
    RawPixels{".iax", "GRAY"},
};

constexpr std::string_view rawPixelsReader = "raw pixels";

// A YUV file at the size given: two bytes a pixel are 4:2:2 samples in pairs (U, Y0, V, Y1), as
// the Abekas and the 4:2:2 rows write them, an odd width's last pixel in a half pair or (as
// ImageMagick writes it) in a whole one; other lengths are the planes of 4:2:0, as the CCIR 601
// row writes them. Both in the studio range of ITU-R BT.601, which ImageMagick's coder does not
// take.
Result<Raster> yuvPicture(Bytes file, int width, int height)
{
    const size_t pixels = size_t(width) * size_t(height);
    if (file.size() == 2 * pixels)
        return imageconv::vrml::readYuv(file, width, height);
    if (width % 2 == 1 && file.size() == 2 * (pixels + size_t(height))) {
        // Whole pairs: read a pixel wider and leave the last column out.
        auto wider = imageconv::vrml::readYuv(file, width + 1, height);
        if (!wider)
            return wider;
        return Raster::create(width, height, PixelKind::Rgb8).and_then([&](Raster picture) {
            for (int y = 0; y < height; ++y)
                std::ranges::copy(wider->row(y).first(picture.rowBytes()), picture.row(y).begin());
            return Result<Raster>(std::move(picture));
        });
    }
    return imageconv::vrml::readYuvPlanes(file, width, height);
}

Result<Picture> readYuvFile(const fs::path& path, int width, int height)
{
    if (auto fits = Raster::checkSize(width, height); !fits)
        return fail(fits.error());
    auto bytes = readFile(path, uint64_t(1) << 30);
    if (!bytes)
        return fail(bytes.error());
    return pictureFromRaster(
        yuvPicture(asBytes(*bytes), width, height), std::string(rawPixelsReader));
}

Result<Picture> readRawPixels(const fs::path& path, const LoadOptions& options)
{
    if (options.rawWidth <= 0 || options.rawHeight <= 0)
        return fail("the size of a picture without a header is not known");
    if (lowerExtension(path) == ".yuv")
        return readYuvFile(path, options.rawWidth, options.rawHeight);
    return readWithMagick(path, options, std::string(rawPixelCoder(lowerExtension(path))),
        std::to_string(options.rawWidth) + "x" + std::to_string(options.rawHeight));
}

// A ".tfx" file is a ZIP archive whose first two bytes were changed: the picture is its first
// entry, taken out in memory (its name is never used as a path) and read by its content.
Result<Picture> readDisguisedArchive(const fs::path& path, const LoadOptions& options)
{
    auto bytes = readFile(path, uint64_t(1) << 30);
    if (!bytes)
        return fail(bytes.error());
    if (bytes->size() < 30)
        return fail("the file is too short for an archive");
    (*bytes)[0] = std::byte('P');
    (*bytes)[1] = std::byte('K');
    const std::unique_ptr<archive, decltype(&archive_read_free)> zip(
        archive_read_new(), archive_read_free);
    archive_read_support_format_zip(zip.get());
    archive_entry* entry = nullptr;
    if (archive_read_open_memory(zip.get(), bytes->data(), bytes->size()) != ARCHIVE_OK
        || archive_read_next_header(zip.get(), &entry) != ARCHIVE_OK)
        return fail("the file holds no archive entry");
    ByteBuffer picture;
    constexpr size_t largest = size_t(1) << 30;
    std::array<std::byte, 65536> block;
    for (;;) {
        const la_ssize_t read = archive_read_data(zip.get(), block.data(), block.size());
        if (read < 0)
            return fail(std::string("the archive entry cannot be read: ")
                + archive_error_string(zip.get()));
        if (read == 0)
            break;
        if (picture.size() + size_t(read) > largest)
            return fail("the archive entry is too large");
        picture.insert(picture.end(), block.begin(), block.begin() + read);
    }
    magick::ReadOptions read;
    if (options.allFrames && options.frameCount > 0) {
        read.firstFrame = std::max(options.frame, 0);
        read.frameCount = options.frameCount;
    }
    auto image = magick::Image::read(asBytes(picture), read);
    if (!image)
        return fail(image.error());
    Picture result;
    result.frameCount = image->frameCount();
    result.image = std::move(*image);
    return result;
}

Result<Picture> readFilm(const fs::path& path, const LoadOptions& options)
{
    return pictureFromRaster(media::filmFrame(path, options.filmPercent), "FFmpeg");
}

// The coder named by an extension: "TGA" for ".tga"; none for a name without an extension or
// with a bare trailing dot.
std::string coderOfExtension(std::string_view extension)
{
    return extension.size() > 1 ? asciiUpper(extension.substr(1)) : std::string();
}

std::vector<ReaderRow> builtInRows()
{
    std::vector<ReaderRow> rows;
    rows.push_back({"Ghostscript",
        [](const Candidate& file) {
            return oneOf(pageExtensions, file.extension)
                || looksLikePageDescription(asText(file.head));
        },
        readPages});
    rows.push_back({"FFmpeg",
        [](const Candidate& file) { return oneOf(filmExtensions, file.extension); }, readFilm});
    rows.push_back({"disguised archive",
        [](const Candidate& file) { return file.extension == ".tfx"; }, readDisguisedArchive});
    rows.push_back({std::string(rawPixelsReader),
        [](const Candidate& file) { return !rawPixelCoder(file.extension).empty(); },
        readRawPixels});
    // Extensions that are another format under a new name, and those told apart by content.
    rows.push_back({"ImageMagick (named coder)",
        [](const Candidate& file) {
            const SourceCoder coder = sourceCoder(file.extension, file.head);
            return coder.matched && !coder.coder.empty() && magick::canRead(coder.coder);
        },
        [](const fs::path& path, const LoadOptions& options) -> Result<Picture> {
            auto head = readFileHead(path, 8192);
            if (!head)
                return fail(head.error());
            const SourceCoder coder = sourceCoder(lowerExtension(path), asBytes(*head));
            return readWithMagick(path, options, coder.coder, {});
        }});
    rows.push_back({"ImageMagick", [](const Candidate&) { return true; },
        [](const fs::path& path, const LoadOptions& options) {
            return readWithMagick(path, options, {}, {});
        }});
    // Formats without a signature (TGA, SCT ...) are known only by their extension. The coder "X"
    // takes the screen, not a file, and waits for a click on a window.
    rows.push_back({"ImageMagick (by extension)",
        [](const Candidate& file) {
            const std::string coder = coderOfExtension(file.extension);
            return !coder.empty() && coder != "X" && magick::canRead(coder);
        },
        [](const fs::path& path, const LoadOptions& options) {
            return readWithMagick(path, options, coderOfExtension(lowerExtension(path)), {});
        }});
    return rows;
}

struct Table
{
    std::mutex lock;
    std::vector<ReaderRow> first;
    std::vector<ReaderRow> before;
    std::vector<ReaderRow> after;
};

Table& table()
{
    static Table instance;
    return instance;
}

std::vector<ReaderRow> rowsInOrder()
{
    static const std::vector<ReaderRow> builtIn = builtInRows();
    Table& shared = table();
    const std::lock_guard guard(shared.lock);
    std::vector<ReaderRow> rows = shared.first;
    rows.insert(rows.end(), shared.before.begin(), shared.before.end());
    rows.insert(rows.end(), builtIn.begin(), builtIn.end());
    rows.insert(rows.end(), shared.after.begin(), shared.after.end());
    return rows;
}

// A reader that asks for more memory than there is fails this file alone.
Result<Picture> readOrRunOutOfMemory(
    const ReaderRow& row, const fs::path& path, const LoadOptions& options)
{
    try {
        return row.read(path, options);
    } catch (const std::bad_alloc&) {
        return fail(ErrorKind::OutOfMemory, "there is not enough memory to read the picture");
    }
}

} // namespace

void registerReader(ReaderRow row, ReaderPlace place)
{
    Table& shared = table();
    const std::lock_guard guard(shared.lock);
    std::vector<ReaderRow>& rows = place == ReaderPlace::First ? shared.first
        : place == ReaderPlace::BeforeBuiltIn                  ? shared.before
                                                               : shared.after;
    rows.push_back(std::move(row));
}

std::string_view rawPixelCoder(std::string_view extension)
{
    for (const RawPixels& row : rawPixels)
        if (row.extension == extension)
            return row.coder;
    return {};
}

std::vector<ReaderListing> readerTable()
{
    registerOwnCodecs();
    std::vector<ReaderListing> listing;
    for (const ReaderRow& row : rowsInOrder())
        listing.push_back({row.name, row.extension});
    return listing;
}

std::vector<std::string> readersFor(const fs::path& path)
{
    registerOwnCodecs();
    auto head = readFileHead(path, 4096);
    const ByteBuffer bytes = head ? std::move(*head) : ByteBuffer{};
    const std::string extension = lowerExtension(path);
    const Candidate candidate{path, extension, asBytes(bytes)};
    std::vector<std::string> names;
    for (const ReaderRow& row : rowsInOrder())
        if (row.accepts(candidate))
            names.push_back(row.name);
    return names;
}

Result<Picture> loadPicture(const fs::path& path, const LoadOptions& options)
{
    registerOwnCodecs();
    if (!isRegularFile(path))
        return fail(ErrorKind::Missing,
            path.filename().string() + ": the file does not exist or is not a file", path.string());
    auto head = readFileHead(path, 4096);
    if (!head)
        return fail(path.filename().string() + ": " + head.message());
    if (head->empty())
        return fail(path.filename().string() + ": the file is empty");
    const std::string extension = lowerExtension(path);
    const Candidate candidate{path, extension, asBytes(*head)};
    // Pixels without a header are read at the size the caller gives, not at one that a reader
    // of the extension guesses.
    const bool sized
        = options.rawWidth > 0 && options.rawHeight > 0 && !rawPixelCoder(extension).empty();
    std::string tried;
    std::optional<Error> telling;
    for (const ReaderRow& row : rowsInOrder()) {
        if (!row.accepts(candidate) || (sized && row.name != rawPixelsReader))
            continue;
        auto picture = readOrRunOutOfMemory(row, path, options);
        if (picture) {
            if (picture->reader.empty())
                picture->reader = row.name;
            if (picture->damage.empty())
                picture->damage = picture->image.damage();
            return picture;
        }
        if (row.owns && row.owns(candidate)) {
            Error error = picture.error();
            error.message = path.filename().string() + ": " + error.message;
            return fail(std::move(error));
        }
        tried += (tried.empty() ? "" : "; ") + row.name + ": " + picture.message();
        // A reader that knew the format and found the file damaged, or ran out of memory, says
        // more than the readers after it that do not know it.
        const ErrorKind kind = picture.error().kind;
        if (!telling && (kind == ErrorKind::Damaged || kind == ErrorKind::OutOfMemory))
            telling = picture.error();
        if (Raster::isRefusedSize(picture.message()) || DecodeScope::isDamaged(picture.message()))
            break;
    }
    if (telling) {
        const std::string name = path.filename().string();
        return fail(telling->kind, name + ": " + telling->message,
            name + ": " + (telling->detail.empty() ? telling->message : telling->detail));
    }
    const std::string readers = tried.empty() ? std::string("no reader knows this format") : tried;
    return fail(ErrorKind::Unreadable,
        path.filename().string() + ": the picture cannot be read (" + readers + ")",
        path.filename().string() + " (" + readers + ")");
}

Result<Raster> loadRaster(const fs::path& path, int frame)
{
    auto picture = loadPicture(path, {.frame = frame});
    if (!picture)
        return fail(picture.error());
    return picture->image.toRaster(PixelKind::Rgba8);
}

Result<Picture> pictureFromRaster(Result<Raster> raster, std::string reader, int frameCount)
{
    if (!raster)
        return fail(raster.error());
    auto image = magick::Image::fromRaster(*raster);
    if (!image)
        return fail(image.error());
    Picture picture;
    picture.image = std::move(*image);
    picture.frameCount = frameCount;
    picture.reader = std::move(reader);
    return picture;
}

} // namespace zel::convert
