#include "convert/Conversion.h"

#include "base/SafeFile.h"
#include "convert/AudioRoute.h"
#include "convert/Ghostscript.h"
#include "convert/Loader.h"
#include "convert/TextRoute.h"
#include "convert/VideoRoute.h"

#include <system_error>

namespace zel::convert {

namespace {

// The boot-logo row always writes this name in the target folder.
constexpr int bootLogoNumber = 156;

struct Planned
{
    fs::path path;
    ByteBuffer bytes;
};

fs::path folderFor(const fs::path& source, const fs::path& folder)
{
    return folder.empty() ? source.parent_path() : folder;
}

// Writes aside and renames; the old file (even the source itself) keeps its bytes until the new
// one is whole on the disk.
Status putFile(const Planned& file)
{
    auto atomic = AtomicFile::create(file.path);
    if (!atomic)
        return fail(atomic.error());
    if (auto written = atomic->write(asBytes(file.bytes)); !written)
        return written;
    return atomic->commit();
}

std::vector<FileOutcome> allWith(
    const std::vector<fs::path>& files, FileState state, const std::string& reason)
{
    std::vector<FileOutcome> outcomes;
    for (const fs::path& file : files)
        outcomes.push_back({file, state, {}, reason});
    return outcomes;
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

    std::vector<FileOutcome> run()
    {
        std::vector<FileOutcome> outcomes;
        bool stopped = false;
        const int count = int(request_.files.size());
        for (int index = 0; index < count; ++index) {
            const fs::path& source = request_.files[size_t(index)];
            if (stopped || progress_.stopRequested()) {
                stopped = true;
                outcomes.push_back({source, FileState::Stopped, {}, "the batch was stopped"});
                continue;
            }
            progress_.startFile(index, count, source);
            FileOutcome outcome = convertOne(source);
            if (outcome.state == FileState::Stopped)
                stopped = true;
            if (outcome.state == FileState::Failed
                && !questions_.goOnAfterFailure(source, outcome.reason))
                stopped = true;
            outcomes.push_back(std::move(outcome));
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
            auto picture = loadPicture(source, {.allFrames = true});
            if (!picture)
                return allWith(request_.files, FileState::Failed, picture.message());
            all.appendFrames(std::move(picture->image));
        }
        const std::string name
            = request_.oneTargetName.empty() ? std::string("joined") : request_.oneTargetName;
        const fs::path folder = folderFor(
            request_.files.empty() ? fs::path() : request_.files.front(), request_.folder);
        FileOutcome joined
            = write(all, folder / (name + std::string(target_.extension)), {}, request_.options);
        std::vector<FileOutcome> outcomes;
        for (const fs::path& source : request_.files)
            outcomes.push_back({source, joined.state, joined.written, joined.reason});
        if (request_.deleteAfter && joined.state == FileState::Converted)
            deleteSources(outcomes);
        return outcomes;
    }

private:
    FileOutcome convertOne(const fs::path& source)
    {
        if (!isRegularFile(source))
            return {source, FileState::Failed, {}, "the file does not exist or is not a file"};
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
        const auto readers = readersFor(source);
        if (!keepsFrames(row_) && !readers.empty() && readers.front() == "Ghostscript")
            return convertPages(source, target);
        const auto [first, count] = sourceFramesFrom(request_.settings, lowerExtension(source));
        auto picture
            = loadPicture(source, {.frame = first, .allFrames = true, .frameCount = count});
        progress_.percent(40);
        if (!picture)
            return {source, FileState::Failed, {}, picture.message()};
        // The pages of a document each become a file in a single-picture format; only an
        // animation is reduced to its last frame.
        TargetOptions options = request_.options;
        const std::string extension = lowerExtension(source);
        if (picture->reader == "Ghostscript" || extension.starts_with(".tif"))
            options.pagesToFiles = true;
        FileOutcome outcome = write(picture->image, target, source, options);
        outcome.source = source;
        return outcome;
    }

    Result<fs::path> targetFor(const fs::path& source)
    {
        fs::path target = targetPathFor(source, target_, request_.folder);
        if (request_.recreatePath && !request_.folder.empty()) {
            // /out with /pics/2004/a.bmp gives /out/pics/2004/a.png, the folders made as needed.
            const fs::path folder = request_.folder
                / fs::absolute(source).parent_path().relative_path().lexically_normal();
            std::error_code error;
            fs::create_directories(folder, error);
            if (error)
                return fail(folder.string() + ": the folder cannot be made: " + error.message());
            target = folder / target.filename();
        }
        if (row_.formatNumber == bootLogoNumber)
            target = target.parent_path() / "logo.sys";
        return target;
    }

    // A document in a single-picture format: one page at a time, so that memory does not grow
    // with the number of pages.
    FileOutcome convertPages(const fs::path& source, const fs::path& target)
    {
        auto count = pageCount(source);
        if (!count)
            return {source, FileState::Failed, {}, count.message()};
        FileOutcome outcome{source, FileState::Converted, {}, {}};
        for (int page = 0; page < *count; ++page) {
            if (progress_.stopRequested()) {
                outcome.state = FileState::Stopped;
                outcome.reason = "the batch was stopped";
                return outcome;
            }
            auto picture = loadPicture(source, {.frame = page});
            if (!picture) {
                outcome.state = FileState::Failed;
                outcome.reason = "page " + std::to_string(page + 1) + ": " + picture.message();
                return outcome;
            }
            const fs::path name = *count > 1 ? numberedName(target, page) : target;
            FileOutcome one = write(picture->image, name, source, request_.options);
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
        auto encoded = encodeTarget(frames, row_, options, target);
        progress_.percent(70);
        if (!encoded)
            return {source, FileState::Failed, {}, encoded.message()};
        std::vector<Planned> planned;
        for (OutputFile& file : *encoded) {
            Planned next{file.path, std::move(file.bytes)};
            if (request_.askIfExists && fs::exists(next.path)) {
                std::string newName;
                switch (questions_.targetExists(next.path, newName)) {
                case ExistsAnswer::Replace:
                    break;
                case ExistsAnswer::Rename:
                    if (!newName.empty()) {
                        auto renamed = safeJoin(
                            next.path.parent_path(), newName + next.path.extension().string());
                        if (!renamed)
                            return {source, FileState::Failed, {}, renamed.message()};
                        next.path = *renamed;
                    }
                    break;
                case ExistsAnswer::Skip:
                    return {source, FileState::Skipped, {}, next.path.string() + " exists"};
                case ExistsAnswer::Stop:
                    return {source, FileState::Stopped, {}, "the batch was stopped"};
                }
            }
            planned.push_back(std::move(next));
        }
        std::error_code error;
        const auto sourceTime
            = source.empty() ? fs::file_time_type() : fs::last_write_time(source, error);
        const bool haveTime = !source.empty() && !error;
        FileOutcome outcome{source, FileState::Converted, {}, {}};
        for (const Planned& file : planned) {
            if (!source.empty() && sameFile(source, file.path))
                replacedSource_.push_back(source);
            if (auto put = putFile(file); !put) {
                outcome.state = FileState::Failed;
                outcome.reason = file.path.string() + ": " + put.message();
                return outcome;
            }
            outcome.written.push_back(file.path);
            if (request_.keepDateTime && haveTime)
                fs::last_write_time(file.path, sourceTime, error);
        }
        progress_.percent(100);
        return outcome;
    }

    // A source goes only when its conversion succeeded, it is not its own target, and no later
    // file of the batch replaced what it became.
    void deleteSources(std::vector<FileOutcome>& outcomes)
    {
        for (size_t index = 0; index < outcomes.size(); ++index) {
            FileOutcome& outcome = outcomes[index];
            if (outcome.state != FileState::Converted || outcome.written.empty())
                continue;
            bool keep = false;
            for (const fs::path& replaced : replacedSource_)
                keep = keep || replaced == outcome.source;
            for (const fs::path& written : outcome.written) {
                keep = keep || sameFile(outcome.source, written);
                for (size_t later = index + 1; later < outcomes.size(); ++later)
                    for (const fs::path& other : outcomes[later].written)
                        keep = keep
                            || (written.lexically_normal() == other.lexically_normal()
                                && outcomes[later].source != outcome.source);
            }
            if (keep)
                continue;
            std::error_code error;
            if (!fs::remove(outcome.source, error) && error)
                outcome.reason = "converted, but the source cannot be removed: " + error.message();
        }
    }

    const ConversionRequest& request_;
    const core::TargetRow& target_;
    const WriterRow& row_;
    Questions& questions_;
    Progress& progress_;
    std::vector<fs::path> replacedSource_;
};

} // namespace

fs::path targetPathFor(const fs::path& source, const core::TargetRow& row, const fs::path& folder)
{
    return folderFor(source, folder) / (source.stem().string() + std::string(row.extension));
}

namespace {

// 0 and 255 both mean true colour.
int colourLimit(int value)
{
    return value > 0 && value < 255 ? value : 0;
}

std::string tiffCompression(int value)
{
    switch (value) {
    case 1:
        return "Zip";
    case 3:
        return "LZW";
    case 5:
        return "JPEG";
    case 6:
    case 15:
        return "RLE";
    case 7:
        return "None";
    case 10:
        return "RLE";
    case 12:
        return "Fax";
    case 13:
        return "Group4";
    case 14:
        return "BZip";
    default:
        return "";
    }
}

} // namespace

TargetOptions targetOptionsFrom(const core::Settings& settings, const core::TargetRow& row)
{
    TargetOptions options;
    if (row.writer.name == "text.ascii-art")
        options.asciiArt = settings.txt;
    switch (core::formatNumber(row.number)) {
    case 43: // JPEG
        options.quality = settings.jpeg.quality;
        options.colours = colourLimit(settings.jpeg.nbcolors);
        break;
    case 24: // GIF
        if (settings.gif.color == -1)
            options.colours = colourLimit(settings.gif.nbcolors);
        options.gifDelay = settings.gif.interval / 10; // milliseconds to hundredths
        options.gifLoop = settings.gif.loop != 0;
        break;
    case 62: // PNG
        options.quality = settings.png.quality;
        options.colours = colourLimit(settings.png.nbcolors);
        break;
    case 81: // TIFF
        options.compression = tiffCompression(settings.tiff.compression);
        options.colours = colourLimit(settings.tiff.nbcolors);
        break;
    case 4: // BMP
        if (settings.bmp.width > 0 && settings.bmp.height > 0 && settings.bmp.XP_profile == 0) {
            options.width = settings.bmp.width;
            options.height = settings.bmp.height;
        }
        options.colours = colourLimit(settings.bmp.nbcolors);
        options.compression = settings.bmp.compress ? "RLE" : "";
        break;
    case 36: // ICO
        if (settings.ico.size >= 1 && settings.ico.size <= 256)
            options.iconSize = settings.ico.size;
        if (settings.ico.nbcolors == 1 || settings.ico.nbcolors == 4 || settings.ico.nbcolors == 8
            || settings.ico.nbcolors == 24 || settings.ico.nbcolors == 32)
            options.iconBits = settings.ico.nbcolors;
        break;
    case 56: // PDF: landscape means landscape whether the picture is centred or placed
        options.pdf.paper = settings.pdf.formatPage;
        options.pdf.landscape = settings.pdf.landscape != 0;
        options.pdf.centre = settings.pdf.centre != 0;
        options.pdf.x = settings.pdf.x;
        options.pdf.y = settings.pdf.y;
        options.pdf.jpeg = settings.pdf.compression == 43;
        if (settings.pdf.dpi > 0)
            options.pdf.density = settings.pdf.dpi;
        break;
    default:
        break;
    }
    return options;
}

const core::TargetRow* imageTarget(int index)
{
    return core::targetRow(Category::Images, index);
}

std::pair<int, int> sourceFramesFrom(const core::Settings& settings, std::string_view extension)
{
    auto range = [](int from, int to) {
        // Pages are counted from 1; an empty or upside-down range reads everything.
        if (from < 1 || to < from)
            return std::pair{0, 0};
        return std::pair{from - 1, to - from + 1};
    };
    if (extension == ".gif" && settings.gif.extract_all == 0)
        return range(settings.gif.from_page, settings.gif.to_page);
    if (extension.starts_with(".tif") && settings.tiff.all_pages == 0)
        return range(settings.tiff.from_page, settings.tiff.to_page);
    return {0, 0};
}

int targetRowFor(Category category, std::string_view extension)
{
    const auto rows = core::targetRows(category);
    for (size_t index = 0; index < rows.size(); ++index) {
        const bool pyramid = rows[index].writer.kind == core::WriterKind::Magick
            && rows[index].writer.name == "PTIF";
        if (rows[index].extension == extension && !pyramid)
            return int(index);
    }
    return -1;
}

std::vector<FileOutcome> convertSelection(
    const ConversionRequest& request, Questions& questions, Progress& progress)
{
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
    if (request.oneTargetFile && target->writer.name == "video.avi-from-pictures")
        return aviOfPictures(request, *target, questions, progress);
    Batch batch(request, *target, row, questions, progress);
    if (request.oneTargetFile && keepsFrames(row))
        return batch.runJoined();
    return batch.run();
}

} // namespace zel::convert
