#include "convert/Conversion.h"

#include "base/SafeFile.h"
#include "base/SpareBuffer.h"
#include "convert/AheadPool.h"
#include "convert/AudioRoute.h"
#include "convert/BatchEffects.h"
#include "convert/Ghostscript.h"
#include "convert/Loader.h"
#include "convert/TextRoute.h"
#include "convert/VideoRoute.h"
#include "core/formats/Identify.h"
#include "core/formats/TargetRoute.h"
#include "magick/Operations.h"

#include <malloc.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>

namespace zel::convert {

namespace {

// A PaperPort document's pages become one contact sheet: cells of the smallest page width and
// height (at most 1024 pixels each), every page scaled to exactly a cell, four across and three
// down.
Result<magick::Image> paperPortSheet(const magick::Image& pages)
{
    constexpr int largestCell = 1024;
    int width = largestCell;
    int height = largestCell;
    for (int index = 0; index < pages.frameCount(); ++index) {
        auto page = pages.frame(index);
        if (!page)
            return fail(page.error());
        width = std::min(width, page->width());
        height = std::min(height, page->height());
    }
    const std::vector<std::string> resize{
        "-resize", std::to_string(width) + "x" + std::to_string(height) + "!"};
    auto cells = magick::withOptions(pages, resize);
    if (!cells)
        return fail(cells.error());
    auto sheet = magick::contactSheet(*cells, width, height, 4, 3);
    if (!sheet || pages.depth() > 8)
        return sheet;
    // The sheet's white ground is made at 16 bits; the pages' own depth is kept.
    const std::vector<std::string> depth{"-depth", "8"};
    return magick::withOptions(*sheet, depth);
}

// The boot-logo row always writes this name in the target folder.
constexpr int bootLogoNumber = 156;

struct Planned
{
    fs::path path;
    ByteBuffer bytes;
    std::optional<AtomicFile> part; // the bytes, already written beside the target
};

// What one file becomes before anything is asked or put in place: the files to write, or the
// outcome that ends it early, and the percentages it reached on the way.
struct Encoded
{
    std::vector<OutputFile> files;
    std::optional<FileOutcome> ended;
    std::vector<int> steps;
    std::vector<std::optional<AtomicFile>> parts; // of the files, where a worker wrote them
};

// Reports a percentage reached; false ends the file there (its result will not be used).
using Step = std::function<bool(int)>;

// Pictures held in memory by the files converted ahead, all told: enough for every core to work
// on a photograph of 12 megapixels with most of as many again done and waiting, within a quarter
// of the memory.
size_t aheadBudget(int workers)
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    const size_t memory
        = pages > 0 && pageSize > 0 ? size_t(pages) * size_t(pageSize) : size_t(4) << 30;
    const size_t perWorker = size_t(256) << 20;
    return std::max(std::min(memory / 4, perWorker * size_t(std::max(workers, 1))), 2 * perWorker);
}

// Pictures are large and short-lived. Blocks of a megabyte or more are taken from the system and
// given back when freed; otherwise the allocator raises that limit as it goes, keeps freed
// pictures in each worker's heap, and a batch holds more memory the more files it has.
void keepPicturesOutOfTheHeap()
{
    static std::once_flag done;
    std::call_once(done, [] { mallopt(M_MMAP_THRESHOLD, 1 << 20); });
}

// The cores this process may run on, which a narrower affinity than the machine's makes fewer.
int coresAvailable()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(CPU_COUNT(&set), 1);
    return int(std::max(std::thread::hardware_concurrency(), 1U));
}

fs::path folderFor(const fs::path& source, const fs::path& folder)
{
    return folder.empty() ? source.parent_path() : folder;
}

// The folder that a source's targets go to: the request's, with the source's own path below it
// when the path is recreated, or else the source's.
fs::path targetFolder(const fs::path& source, const ConversionRequest& request)
{
    if (request.recreatePath && !request.folder.empty())
        // /out with /pics/2004/a.bmp gives /out/pics/2004.
        return request.folder
            / fs::absolute(source).parent_path().relative_path().lexically_normal();
    return folderFor(source, request.folder);
}

// What a killed batch left beside its targets (never a file being written now) goes before
// this batch writes there.
void clearLeftovers(const ConversionRequest& request)
{
    std::set<fs::path> folders;
    for (const fs::path& source : request.files)
        folders.insert(targetFolder(source, request));
    for (const fs::path& folder : folders)
        clearAbandonedParts(folder);
}

// Writes aside and renames; the old file (even the source itself) keeps its bytes until the new
// one is whole on the disk. A new file need not wait for the disk unless its source is to go.
Status putFile(Planned& file, bool sourceGoes)
{
    const bool replaces = pathExists(file.path);
    const auto durability = replaces || sourceGoes ? AtomicFile::Durability::Synced
                                                   : AtomicFile::Durability::Unsynced;
    if (file.part)
        return file.part->commit(durability);
    auto atomic = AtomicFile::create(file.path);
    if (!atomic)
        return fail(atomic.error());
    if (auto written = atomic->write(asBytes(file.bytes)); !written)
        return written;
    return atomic->commit(durability);
}

// Writes the files of a file done ahead beside their targets; their bytes leave memory. One that
// replaces a file or whose source goes is started to the disk and synced here, on the worker, so
// that putting it in place is then little more than a rename; a new file is left to the system's
// own writeback, as any program's. A file that cannot be written here keeps its bytes and is
// written in order, where it fails as it would have.
void writeAside(Encoded& encoded, bool sourceGoes)
{
    for (OutputFile& file : encoded.files) {
        std::optional<AtomicFile> part;
        auto atomic = AtomicFile::create(file.path);
        if (atomic && atomic->write(asBytes(file.bytes))) {
            const bool durable = sourceGoes || pathExists(file.path);
            if (durable)
                atomic->startWriteback();
            if (!durable || atomic->sync()) {
                part = std::move(*atomic);
                giveBackBuffer(std::exchange(file.bytes, ByteBuffer()));
            }
        }
        encoded.parts.push_back(std::move(part));
    }
}

std::vector<FileOutcome> allWith(
    const std::vector<fs::path>& files, FileState state, const std::string& reason)
{
    std::vector<FileOutcome> outcomes;
    for (const fs::path& file : files)
        outcomes.push_back({file, state, {}, reason});
    return outcomes;
}

// Every file failed for one reason, of its kind and with what the library said of it.
std::vector<FileOutcome> allFailedWith(const std::vector<fs::path>& files, const Error& error)
{
    std::vector<FileOutcome> outcomes;
    for (const fs::path& file : files)
        outcomes.push_back({file, FileState::Failed, {}, error.message, error.kind, error.detail});
    return outcomes;
}

// Removes the sources of converted files, each only while every file it became is still the
// one the batch wrote; a source kept or not removable says why in its outcome. A source that is
// one of its own targets stays. (No later file of a batch writes over an earlier one's target.)
void removeSources(const std::vector<FileOutcome*>& outcomes, const WrittenFiles& written)
{
    for (FileOutcome* each : outcomes) {
        FileOutcome& outcome = *each;
        if (outcome.state != FileState::Converted || outcome.written.empty())
            continue;
        bool keep = false;
        for (const fs::path& file : outcome.written)
            keep = keep || sameFile(outcome.source, file);
        if (keep)
            continue;
        std::string missing;
        for (const fs::path& file : outcome.written)
            if (missing.empty() && !written.unchanged(file))
                missing = file.string();
        if (!missing.empty()) {
            outcome.reason = "converted, but the source stays: " + missing
                + " is no longer the file that was written";
            continue;
        }
        std::error_code error;
        if (!fs::remove(outcome.source, error) && error)
            outcome.reason = "converted, but the source cannot be removed: " + error.message();
    }
}

class Batch
{
public:
    Batch(const ConversionRequest& request, const core::TargetRow& target, const WriterRow& row,
        Questions& questions, Progress& progress)
        : request_(request)
        , target_(target)
        , row_(row)
        , questions_(questions)
        , progress_(progress)
    {
    }

    // Files that need no question are read and encoded ahead on other cores (`workers` of
    // them; 0 converts one after the other); everything that is asked, put in place or
    // reported happens here, in selection order, so the outcome is that of one after the other.
    std::vector<FileOutcome> run(int workers)
    {
        std::vector<FileOutcome> outcomes;
        {
            const int count = int(request_.files.size());
            // Files converted side by side share the cores that ImageMagick's own operations
            // would otherwise each take whole.
            std::optional<magick::ThreadLimit> threads;
            if (const int sideBySide = std::min(workers, count); sideBySide > 1)
                threads.emplace(std::max(coresAvailable() / sideBySide, 1));
            AheadPool<std::optional<Encoded>> pool(workers, aheadBudget(workers));
            // Only a window of files is planned at a time, so that a long selection starts at once.
            const int window = 4 * workers;
            int planned = 0;
            bool stopped = false;
            for (int index = 0; index < count; ++index) {
                const fs::path& source = request_.files[size_t(index)];
                for (; workers > 0 && planned < count && planned <= index + window; ++planned)
                    planAhead(pool, planned);
                if (stopped || progress_.stopRequested()) {
                    stopped = true;
                    outcomes.push_back({source, FileState::Stopped, {}, "the batch was stopped"});
                    continue;
                }
                progress_.startFile(index, count, source);
                std::optional<Encoded> ahead;
                if (pool.has(index))
                    ahead = pool.take(index);
                // A source that an earlier file of the batch replaced is read again, as it is now.
                if (ahead && writtenBefore(source))
                    ahead.reset();
                FileOutcome outcome = guardedConversion(
                    source, [&] { return convertOne(source, std::move(ahead)); });
                if (endsBatch(outcome, questions_))
                    stopped = true;
                outcomes.push_back(std::move(outcome));
            }
        }
        if (request_.deleteAfter)
            deleteSources(outcomes);
        return outcomes;
    }

    std::vector<FileOutcome> runJoined()
    {
        magick::Image all;
        for (const fs::path& source : request_.files) {
            if (progress_.stopRequested())
                return allWith(request_.files, FileState::Stopped, "the batch was stopped");
            auto picture = loadPicture(source,
                {.allFrames = true, .density = pageDensity(), .password = request_.pdfPassword});
            if (!picture)
                return allFailedWith(request_.files, picture.error());
            all.appendFrames(std::move(picture->image));
        }
        const fs::path folder = folderFor(
            request_.files.empty() ? fs::path() : request_.files.front(), request_.folder);
        auto named = oneTargetPath(request_, folder, "joined", target_.extension);
        if (!named)
            return allWith(request_.files, FileState::Failed, named.message());
        FileOutcome joined = write(all, *named, {}, request_.options);
        std::vector<FileOutcome> outcomes;
        for (const fs::path& source : request_.files)
            outcomes.push_back({source, joined.state, joined.written, joined.reason});
        if (request_.deleteAfter && joined.state == FileState::Converted)
            deleteSources(outcomes);
        return outcomes;
    }

private:
    // A file that asks nothing and writes only names of its own: no raw size to ask, no pages
    // or sizes read one by one, no layers, no boot logo with its fixed name.
    bool plain(const fs::path& source) const
    {
        const std::string extension = lowerExtension(source);
        if (!isRegularFile(source) || extension == ".sys" || extension == ".pcd"
            || extension == ".psd" || !rawPixelCoder(extension).empty()
            || row_.formatNumber == bootLogoNumber)
            return false;
        const auto readers = readersFor(source);
        return readers.empty() || readers.front() != "Ghostscript";
    }

    void planAhead(AheadPool<std::optional<Encoded>>& pool, int index) const
    {
        const fs::path& source = request_.files[size_t(index)];
        if (!plain(source))
            return;
        const fs::path target = targetPath(source);
        pool.add(
            index, memoryFor(source), [this, &pool, source, target]() -> std::optional<Encoded> {
                try {
                    std::vector<int> steps;
                    Encoded encoded = readAndEncode(source, target, [&](int value) {
                        steps.push_back(value);
                        return !pool.stopping();
                    });
                    encoded.steps = std::move(steps);
                    // Only where no question can change the names.
                    if (!request_.askIfExists && !encoded.ended)
                        writeAside(encoded, request_.deleteAfter);
                    return encoded;
                } catch (const std::exception&) {
                    return std::nullopt; // done again in order, where it fails as it would have
                }
            });
    }

    // What a picture is expected to hold while it is read, changed and encoded: 16-bit samples
    // (a changed copy too when effects apply), the rows the writer lays out and the encoded file,
    // and the source file.
    size_t memoryFor(const fs::path& source) const
    {
        std::error_code error;
        const auto bytes = fs::file_size(source, error);
        const size_t fileBytes = error ? 0 : size_t(bytes);
        size_t pixels = 0;
        if (auto head = readFileHead(source, size_t(256) << 10)) {
            if (auto header = magick::Image::read(asBytes(*head), {.pingOnly = true}))
                pixels = size_t(header->width()) * size_t(header->height())
                    * size_t(std::max(header->frameCount(), 1));
        }
        if (pixels == 0)
            pixels = fileBytes * 4; // an uncompressed guess
        return pixels * (effectsOn_ ? 8 * 2 : 8) + pixels * 4 + fileBytes;
    }

    // True when an earlier file of the batch wrote the source, under its name or another.
    bool writtenBefore(const fs::path& source) const { return written_.holds(source); }

    FileOutcome convertOne(const fs::path& source, std::optional<Encoded> ahead)
    {
        if (!isRegularFile(source))
            return {source, FileState::Failed, {}, "the file does not exist or is not a file",
                ErrorKind::Missing, source.string()};
        // A boot logo is a BMP under another name; anything else costs this file only.
        if (lowerExtension(source) == ".sys") {
            auto head = readFileHead(source, 2);
            if (!head || asText(asBytes(*head)) != "BM")
                return {source, FileState::Failed, {},
                    "文件 " + source.string() + " 似乎并不是真正的 Windows logo。"};
        }
        auto named = targetFor(source);
        if (!named)
            return {source, FileState::Failed, {}, named.message()};
        const fs::path target = *named;
        if (ahead) {
            for (int value : ahead->steps)
                progress_.percent(value);
            return place(std::move(*ahead), source);
        }
        if (plain(source))
            return place(readAndEncode(source, target, percentStep()), source);
        const auto readers = readersFor(source);
        if (!keepsFrames(row_) && !readers.empty() && readers.front() == "Ghostscript")
            return convertPages(source, target);
        const auto [first, count] = sourceFramesFrom(request_.settings, lowerExtension(source));
        LoadOptions load{.frame = first, .allFrames = true, .frameCount = count};
        load.density = pageDensity();
        load.password = request_.pdfPassword;
        if (lowerExtension(source) == ".pcd") {
            // The size of the reading settings, from 96 x 64 (0) to 6144 x 4096 (6), or all.
            const int size = request_.settings.fromPcd.format;
            if (size < 0 || size > 6)
                return convertPhotoCdSizes(source, target);
            load.frame = size;
            load.frameCount = 1;
        }
        // Pixels without a header: the stored size, or the one the user gives now.
        const bool raw = !rawPixelCoder(lowerExtension(source)).empty();
        std::tie(load.rawWidth, load.rawHeight) = storedRawSize(lowerExtension(source));
        auto picture = loadPicture(source, load);
        if (!picture && raw && load.rawWidth == 0) {
            if (!questions_.pictureSize(source, load.rawWidth, load.rawHeight))
                return {source, FileState::Skipped, {}, "no picture size was given"};
            picture = loadPicture(source, load);
        }
        progress_.percent(40);
        if (!picture)
            return {source, FileState::Failed, {}, picture.message(), picture.error().kind,
                picture.error().detail};
        const std::string extension = lowerExtension(source);
        const TargetOptions options = optionsFor(*picture, extension);
        if (extension == ".max") {
            auto sheet = paperPortSheet(picture->image);
            if (!sheet)
                return {source, FileState::Failed, {}, sheet.message()};
            picture->image = std::move(*sheet);
        }
        if (extension == ".psd")
            return convertLayers(picture->image, target, source);
        FileOutcome outcome = write(picture->image, target, source, options);
        outcome.source = source;
        return outcome;
    }

    // The size that the reading settings keep for pixels without a header; a width of -1 (or
    // none) asks each time.
    std::pair<int, int> storedRawSize(std::string_view extension) const
    {
        const core::Settings& settings = request_.settings;
        auto stored = [](int width, int height) {
            return width > 0 && height > 0 ? std::pair{width, height} : std::pair{0, 0};
        };
        if (extension == ".rgba")
            return stored(settings.fromRgb.width, settings.fromRgb.height);
        if (extension == ".raw")
            return stored(settings.fromRaw.width, settings.fromRaw.height);
        if (extension == ".yuv")
            return stored(settings.fromYuv.width, settings.fromYuv.height);
        return {0, 0};
    }

    // The target of a source, without making its folder.
    fs::path targetPath(const fs::path& source) const
    {
        fs::path target = targetFolder(source, request_)
            / (source.stem().string() + std::string(target_.extension));
        if (row_.formatNumber == bootLogoNumber)
            target = target.parent_path()
                / (request_.options.logoKind == 77        ? "logow.sys"
                        : request_.options.logoKind == 78 ? "logos.sys"
                                                          : "logo.sys");
        return target;
    }

    // The target of a source, its folder made as needed.
    Result<fs::path> targetFor(const fs::path& source)
    {
        if (auto folder = targetFolderFor(source, request_); !folder)
            return fail(folder.error());
        return targetPath(source);
    }

    Step percentStep() const
    {
        return [this](int value) {
            progress_.percent(value);
            return true;
        };
    }

    // Reads, changes and encodes a plain file: everything but asking and putting in place.
    // Touches nothing shared, so it also runs on other threads.
    Encoded readAndEncode(const fs::path& source, const fs::path& target, const Step& step) const
    {
        const std::string extension = lowerExtension(source);
        const auto [first, count] = sourceFramesFrom(request_.settings, extension);
        LoadOptions load{.frame = first, .allFrames = true, .frameCount = count};
        load.density = pageDensity();
        load.password = request_.pdfPassword;
        auto picture = loadPicture(source, load);
        const bool goOn = step(40);
        if (!picture)
            return {{},
                FileOutcome{source, FileState::Failed, {}, picture.message(), picture.error().kind,
                    picture.error().detail},
                {}};
        if (!goOn)
            return {{}, FileOutcome{source, FileState::Stopped, {}, "the batch was stopped"}, {}};
        if (extension == ".max") {
            auto sheet = paperPortSheet(picture->image);
            if (!sheet)
                return {{}, FileOutcome{source, FileState::Failed, {}, sheet.message()}, {}};
            picture->image = std::move(*sheet);
        }
        return encodeFrames(picture->image, target, source, optionsFor(*picture, extension), step);
    }

    // A document in a single-picture format: one page at a time, so that memory does not grow
    // with the number of pages.
    FileOutcome convertPages(const fs::path& source, const fs::path& target)
    {
        progress_.status("正在读取 " + source.string() + "...");
        auto count = pageCount(source, request_.pdfPassword);
        if (!count)
            return {source, FileState::Failed, {}, count.message()};
        // The pages the reading settings choose, within those the document has.
        auto [first, chosen] = sourceFramesFrom(request_.settings, lowerExtension(source));
        first = std::min(first, *count - 1);
        chosen = chosen > 0 ? std::min(chosen, *count - first) : *count - first;
        return convertEach(source, chosen, [&, first = first](int index) {
            const int page = first + index;
            LoadOptions load{
                .frame = page, .density = pageDensity(), .password = request_.pdfPassword};
            return std::pair{
                load, *count > 1 ? numberedName(target, page, pageNumbering(true)) : target};
        });
    }

    // The pages of a document each become a file of their own, whatever the target; the pages of
    // a TIFF or a JPM document, the pictures of an album, the frames of an animated cursor and the
    // sizes of an icon (when the reading settings take them all) do so in a single-picture
    // format; only an animation is reduced to its last frame.
    TargetOptions optionsFor(const Picture& picture, std::string_view extension) const
    {
        TargetOptions options = request_.options;
        if (picture.reader == "Ghostscript" || extension.starts_with(".tif"))
            pagesToFiles(options, picture.reader == "Ghostscript");
        else if (picture.reader == "Zjpm") {
            options.pagesToFiles = true;
            options.numbering = {.digits = 1}; // "name_0", "name_1" ...
        } else if (picture.reader == "embedded pictures" || picture.reader == "animated cursor"
            || (extension == ".ico" && request_.settings.ico.extract_all != 0))
            options.pagesToFiles = true;
        return options;
    }

    // The pages of a document or a TIFF each become a file, numbered from 1 as the preference
    // for plain numbers chooses; HDF pages in four digits from 0, straight after the name.
    Numbering pageNumbering(bool document) const
    {
        const core::TargetRow* row = core::targetRow(request_.category, request_.targetRow);
        if (row && row->number == core::FormatNumber::Hdf)
            return {.digits = 4, .first = 0, .joined = true};
        return {.digits = document ? 5 : 3,
            .first = 1,
            .bare = request_.settings.main.target_form != 0};
    }
    void pagesToFiles(TargetOptions& options, bool document) const
    {
        options.pagesToFiles = true;
        options.pagesAlone = document;
        options.numbering = pageNumbering(document);
    }

    // The dots per inch at which documents are read. TIFF files are tagged with their own
    // resolution, so their pages are drawn at it and print at the document's size.
    int pageDensity() const
    {
        const core::TargetRow* row = core::targetRow(request_.category, request_.targetRow);
        const bool tiff = row && row->number == core::FormatNumber::Tiff;
        const core::TiffOptions& tiffDots = request_.settings.tiff;
        const int dpi = !tiff          ? request_.settings.pdf.dpi
            : tiffDots.resolution == 0 ? int(tiffDots.dpi_horizontal * 2.54 + 0.5) // per centimetre
                                       : tiffDots.dpi_horizontal;
        return dpi > 0 && dpi <= 2400 ? dpi : 0;
    }

    // A Photo CD picture "in all sizes": each of its six sizes becomes a numbered file.
    FileOutcome convertPhotoCdSizes(const fs::path& source, const fs::path& target)
    {
        return convertEach(source, 6, [&](int index) {
            return std::pair{LoadOptions{.frame = index + 1, .allFrames = true, .frameCount = 1},
                numberedName(target, index)};
        });
    }

    // Reads and writes `count` pictures of one source one after the other.
    FileOutcome convertEach(const fs::path& source, int count,
        const std::function<std::pair<LoadOptions, fs::path>(int)>& nth)
    {
        FileOutcome outcome{source, FileState::Converted, {}, {}};
        for (int index = 0; index < count; ++index) {
            if (progress_.stopRequested()) {
                outcome.state = FileState::Stopped;
                outcome.reason = "the batch was stopped";
                return outcome;
            }
            const auto [load, name] = nth(index);
            auto picture = loadPicture(source, load);
            if (!picture) {
                outcome.state = FileState::Failed;
                outcome.reason = "page " + std::to_string(index + 1) + ": " + picture.message();
                return outcome;
            }
            FileOutcome one = write(picture->image, name, source, request_.options);
            outcome.written.insert(outcome.written.end(), one.written.begin(), one.written.end());
            if (one.state != FileState::Converted) {
                outcome.state = one.state;
                outcome.reason = one.reason;
                return outcome;
            }
            progress_.status(
                "正在创建图像 #" + std::to_string(index + 1) + " / " + std::to_string(count));
        }
        return outcome;
    }

    // A Photoshop picture: its layers each in a file "name_N", or flattened into "name_0".
    FileOutcome convertLayers(magick::Image& frames, const fs::path& target, const fs::path& source)
    {
        const fs::path first
            = target.parent_path() / (target.stem().string() + "_0" + target.extension().string());
        // The reader gives the merged picture first, then the layers.
        if (request_.settings.psd.one_layer_one_file != 0 || frames.frameCount() == 1) {
            auto merged = frames.frame(0);
            if (!merged)
                return {source, FileState::Failed, {}, merged.message()};
            return write(*merged, first, source, request_.options);
        }
        FileOutcome outcome{source, FileState::Converted, {}, {}};
        for (int layer = 1; layer < frames.frameCount(); ++layer) {
            auto picture = frames.frame(layer);
            if (!picture)
                return {source, FileState::Failed, outcome.written, picture.message()};
            const fs::path name = target.parent_path()
                / (target.stem().string() + "_" + std::to_string(layer - 1)
                    + target.extension().string());
            FileOutcome one = write(*picture, name, source, request_.options);
            outcome.written.insert(outcome.written.end(), one.written.begin(), one.written.end());
            if (one.state != FileState::Converted) {
                outcome.state = one.state;
                outcome.reason = one.reason;
                return outcome;
            }
        }
        return outcome;
    }

    // Encodes, asks about every name that will really be written, then writes them.
    FileOutcome write(const magick::Image& frames, const fs::path& target, const fs::path& source,
        const TargetOptions& options)
    {
        return place(encodeFrames(frames, target, source, options, percentStep()), source);
    }

    Encoded encodeFrames(const magick::Image& frames, const fs::path& target,
        const fs::path& source, const TargetOptions& options, const Step& step) const
    {
        auto failed = [&](std::string reason) {
            return Encoded{{}, FileOutcome{source, FileState::Failed, {}, std::move(reason)}, {}};
        };
        // Batch effects act once on every picture, whatever its source (documents and TIFF
        // pages too), before the target's own options.
        magick::Image changed;
        if (effectsOn_) {
            auto done = applyBatchEffects(frames, request_.settings.filters);
            if (!done)
                return failed("batch effects: " + done.message());
            changed = std::move(*done);
        }
        // The depth of the picture as read, before effects that may build frames of their own.
        TargetOptions written = options;
        written.sourceDepth = frames.depth();
        auto encoded = encodeTarget(effectsOn_ ? changed : frames, row_, written, target);
        step(70);
        if (!encoded)
            return failed(encoded.message());
        return {std::move(*encoded), std::nullopt, {}};
    }

    // Asks about every name that will really be written, then puts the files in place.
    FileOutcome place(Encoded encoded, const fs::path& source)
    {
        if (encoded.ended)
            return std::move(*encoded.ended);
        std::vector<Planned> planned;
        for (size_t index = 0; index < encoded.files.size(); ++index) {
            OutputFile& file = encoded.files[index];
            Planned next{file.path, std::move(file.bytes), {}};
            if (index < encoded.parts.size())
                next.part = std::move(encoded.parts[index]);
            if (auto ended = settleTarget(next.path, source, request_, questions_, written_))
                return std::move(*ended);
            // A file written ahead goes in place under the name settled on, in its folder.
            if (next.part && next.part->target() != next.path)
                next.part->retarget(next.path);
            planned.push_back(std::move(next));
        }
        FileOutcome outcome{source, FileState::Converted, {}, {}};
        for (Planned& file : planned) {
            if (!source.empty() && sameFile(source, file.path))
                replacedSource_.push_back(source);
            if (auto put = putFile(file, request_.deleteAfter); !put) {
                outcome.state = FileState::Failed;
                outcome.reason = file.path.string() + ": " + put.message();
                outcome.kind = put.error().kind;
                outcome.detail = put.error().detail;
                return outcome;
            }
            outcome.written.push_back(file.path);
            written_.add(file.path);
            if (request_.keepDateTime && !source.empty())
                (void)copyFileTimes(source, file.path); // a time not copied costs no data
        }
        progress_.percent(100);
        return outcome;
    }

    // A source goes only when its conversion succeeded, it is not its own target, no later file
    // of the batch replaced what it became, and what it became is still there.
    void deleteSources(std::vector<FileOutcome>& outcomes)
    {
        std::vector<FileOutcome*> going;
        for (FileOutcome& outcome : outcomes) {
            bool keep = false;
            for (const fs::path& replaced : replacedSource_)
                keep = keep || replaced == outcome.source;
            if (!keep)
                going.push_back(&outcome);
        }
        removeSources(going, written_);
    }

    const ConversionRequest& request_;
    const core::TargetRow& target_;
    const WriterRow& row_;
    Questions& questions_;
    Progress& progress_;
    const bool effectsOn_
        = request_.settings.main.activate_filters != 0 && anyBatchEffect(request_.settings.filters);
    std::vector<fs::path> replacedSource_;
    WrittenFiles written_; // every file the batch wrote
};

} // namespace

FileOutcome guardedConversion(const fs::path& source, const std::function<FileOutcome()>& convert)
{
    try {
        return convert();
    } catch (const std::bad_alloc&) {
        return {source, FileState::Failed, {}, "there is not enough memory to convert the file"};
    } catch (const std::exception& error) {
        return {source, FileState::Failed, {}, error.what()};
    } catch (...) {
        return {source, FileState::Failed, {}, "the conversion failed inside a library"};
    }
}

bool endsBatch(const FileOutcome& outcome, Questions& questions)
{
    return outcome.state == FileState::Stopped
        || (outcome.state == FileState::Failed && !questions.goOnAfterFailure(outcome));
}

void removeConvertedSources(std::vector<FileOutcome>& outcomes, const WrittenFiles& written)
{
    std::vector<FileOutcome*> all;
    for (FileOutcome& outcome : outcomes)
        all.push_back(&outcome);
    removeSources(all, written);
}

void WrittenFiles::add(const fs::path& file)
{
    const auto identity = fileIdentity(file);
    if (!identity)
        return;
    std::error_code error;
    const uintmax_t size = fs::file_size(file, error);
    byName_[fs::absolute(file).lexically_normal()] = {*identity, error ? 0 : size};
    identities_.insert(*identity);
}

bool WrittenFiles::holds(const fs::path& path) const
{
    if (byName_.empty())
        return false;
    if (byName_.contains(fs::absolute(path).lexically_normal()))
        return true;
    const auto identity = fileIdentity(path);
    return identity && identities_.contains(*identity);
}

bool WrittenFiles::unchanged(const fs::path& path) const
{
    const auto found = byName_.find(fs::absolute(path).lexically_normal());
    if (found == byName_.end())
        return false;
    const auto identity = fileIdentity(path);
    std::error_code error;
    const uintmax_t size = fs::file_size(path, error);
    return identity && *identity == found->second.identity && !error && size == found->second.size;
}

std::optional<FileOutcome> settleTarget(fs::path& target, const fs::path& source,
    const ConversionRequest& request, Questions& questions, const WrittenFiles& written)
{
    // A name of this batch's own is never asked about: the later file takes the next free name.
    if (written.holds(target))
        target = freeName(target);
    for (;;) {
        if (auto replaceable = replaceableTarget(target); !replaceable)
            return FileOutcome{source, FileState::Failed, {}, replaceable.message()};
        if (!request.askIfExists || !pathExists(target))
            return std::nullopt;
        std::string newName;
        switch (questions.targetExists(target, newName)) {
        case ExistsAnswer::Replace:
            return std::nullopt;
        case ExistsAnswer::Rename: {
            if (newName.empty())
                return std::nullopt; // no name typed: the file is replaced
            auto renamed = safeJoin(target.parent_path(), newName + target.extension().string());
            if (!renamed)
                return FileOutcome{source, FileState::Failed, {}, renamed.message()};
            // The typed name is checked as the first was: it may exist too.
            target = written.holds(*renamed) ? freeName(*renamed) : *renamed;
            break;
        }
        case ExistsAnswer::Skip:
            return FileOutcome{source, FileState::Skipped, {}, target.string() + " exists"};
        case ExistsAnswer::Stop:
            return FileOutcome{source, FileState::Stopped, {}, "the batch was stopped"};
        }
    }
}

Result<fs::path> oneTargetPath(const ConversionRequest& request, const fs::path& folder,
    std::string_view defaultStem, std::string_view extension)
{
    if (request.oneTargetName.empty())
        return folder / (std::string(defaultStem) + std::string(extension));
    auto named = safeJoin(folder, request.oneTargetName + std::string(extension));
    if (!named)
        return fail("the name typed for the one target file is not usable: " + named.message());
    return named;
}

Status makeTargetFolder(const fs::path& folder)
{
    std::error_code error;
    if (fs::is_directory(folder, error))
        return ok();
    fs::create_directories(folder, error);
    if (!error && fs::is_directory(folder, error))
        return ok();
    const std::string why = error ? error.message() : "a file of that name is in the way";
    return fail(
        ErrorKind::NotWritable, "cannot make the folder " + folder.string() + ": " + why, why);
}

Result<fs::path> targetFolderFor(const fs::path& source, const ConversionRequest& request)
{
    const fs::path folder = targetFolder(source, request);
    if (request.recreatePath && !request.folder.empty()) {
        std::error_code error;
        fs::create_directories(folder, error);
        if (error)
            return fail(folder.string() + ": the folder cannot be made: " + error.message());
    }
    return folder;
}

fs::path targetPathFor(const fs::path& source, const core::TargetRow& row, const fs::path& folder)
{
    return folderFor(source, folder) / (source.stem().string() + std::string(row.extension));
}

namespace {

// Converts files that identification has taken, by the route of their category and target.
std::vector<FileOutcome> convertIdentified(
    const ConversionRequest& request, Questions& questions, Progress& progress)
{
    clearLeftovers(request);
    if (takesMedia(request))
        return convertSounds(request, questions, progress);
    if (takesText(request))
        return convertTexts(request, questions, progress);
    if (request.category != Category::Images && request.category != Category::Resources)
        return allWith(
            request.files, FileState::Failed, "only pictures are converted by this engine");
    const core::TargetRow* target = core::targetRow(request.category, request.targetRow);
    if (!target)
        return allWith(request.files, FileState::Failed,
            "there is no target row " + std::to_string(request.targetRow));
    const WriterRow row = writerFor(*target);
    if (row.writer == WriterKind::Unavailable)
        return allWith(request.files, FileState::Failed,
            std::string(target->extension) + ": " + row.unavailableBecause);
    if (makesFilmOfSelection(*target, request.oneTargetFile))
        return filmOfSelection(request, *target, questions, progress);
    keepPicturesOutOfTheHeap();
    Batch batch(request, *target, row, questions, progress);
    if (request.oneTargetFile && keepsFrames(row))
        return batch.runJoined();
    const int cores = coresAvailable();
    const int workers = request.files.size() < 2 ? 0
        : request.aheadWorkers < 0               ? cores
                                                 : request.aheadWorkers;
    return batch.run(workers);
}

// The routes guard each file; what escapes before or after their loops fails the batch's files.
std::vector<FileOutcome> guardedBatch(
    const ConversionRequest& request, Questions& questions, Progress& progress)
{
    std::vector<FileOutcome> outcomes;
    const FileOutcome batch = guardedConversion({}, [&] {
        outcomes = convertIdentified(request, questions, progress);
        return FileOutcome{{}, FileState::Converted, {}, {}};
    });
    if (batch.state == FileState::Failed)
        return allWith(request.files, FileState::Failed, batch.reason);
    return outcomes;
}

// Whether the batch takes a source: a file of a kind that no reader family takes, or of no known
// format, is skipped; a target that no writer family makes is a failure. A missing file is left
// to the route, which reports it.
std::optional<FileOutcome> refusal(const fs::path& source, const ConversionRequest& request,
    const core::TargetRow* target, const core::IdentifyContext& context)
{
    if (!isRegularFile(source))
        return std::nullopt;
    const core::SourceIdentity identity
        = core::identifySource(source, request.category, target, context);
    if (!identity.convertible())
        return FileOutcome{source, FileState::Skipped, {}, "no reader converts this kind of file"};
    if (target == nullptr)
        return std::nullopt;
    auto route = core::checkedTargetRoute({targetPathFor(source, *target, request.folder),
        request.category, identity.number, target});
    if (!route)
        return FileOutcome{source, FileState::Failed, {}, route.message()};
    return std::nullopt;
}

} // namespace

std::vector<FileOutcome> convertSelection(
    const ConversionRequest& request, Questions& questions, Progress& progress)
{
    const core::TargetRow* target = core::targetRow(request.category, request.targetRow);
    const auto context = core::IdentifyContext::withFilmReader(request.settings.modules);
    std::vector<std::optional<FileOutcome>> refused(request.files.size());
    ConversionRequest taken = request;
    taken.files.clear();
    for (size_t index = 0; index < request.files.size(); ++index) {
        const fs::path& source = request.files[index];
        const FileOutcome checked = guardedConversion(source, [&] {
            refused[index] = refusal(source, request, target, context);
            return FileOutcome{source, FileState::Converted, {}, {}};
        });
        if (checked.state == FileState::Failed)
            refused[index] = checked;
        if (!refused[index])
            taken.files.push_back(request.files[index]);
    }
    if (taken.files.size() == request.files.size())
        return guardedBatch(request, questions, progress);
    std::vector<FileOutcome> converted;
    if (!taken.files.empty())
        converted = guardedBatch(taken, questions, progress);
    // Back in selection order.
    std::vector<FileOutcome> outcomes;
    auto next = converted.begin();
    for (auto& one : refused) {
        if (one)
            outcomes.push_back(std::move(*one));
        else if (next != converted.end())
            outcomes.push_back(std::move(*next++));
    }
    return outcomes;
}

} // namespace zel::convert
