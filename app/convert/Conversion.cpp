#include "convert/Conversion.h"

#include "base/SafeFile.h"
#include "convert/Loader.h"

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
    Batch(const ConversionRequest& request, const TargetRow& row, Questions& questions,
        Progress& progress)
        : request_(request)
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
        FileOutcome joined = write(all, folder / (name + std::string(row_.extension)), {});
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
        auto picture = loadPicture(source, {.allFrames = true});
        progress_.percent(40);
        if (!picture)
            return {source, FileState::Failed, {}, picture.message()};
        fs::path target = targetPathFor(source, row_, request_.folder);
        if (row_.formatNumber == bootLogoNumber)
            target = target.parent_path() / "logo.sys";
        FileOutcome outcome = write(picture->image, target, source);
        outcome.source = source;
        return outcome;
    }

    // Encodes, asks about every name that will really be written, then writes them.
    FileOutcome write(const magick::Image& frames, const fs::path& target, const fs::path& source)
    {
        auto encoded = encodeTarget(frames, row_, request_.options, target);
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
    const TargetRow& row_;
    Questions& questions_;
    Progress& progress_;
    std::vector<fs::path> replacedSource_;
};

} // namespace

fs::path targetPathFor(const fs::path& source, const TargetRow& row, const fs::path& folder)
{
    return folderFor(source, folder) / (source.stem().string() + std::string(row.extension));
}

TargetOptions targetOptionsFrom(const core::Settings& settings, const TargetRow& row)
{
    TargetOptions options;
    if (row.coder == "JPEG") {
        options.quality = settings.jpeg.quality;
        // 255 and 0 both mean true colour.
        if (settings.jpeg.nbcolors > 0 && settings.jpeg.nbcolors < 255)
            options.colours = settings.jpeg.nbcolors;
    }
    return options;
}

std::vector<FileOutcome> convertSelection(
    const ConversionRequest& request, Questions& questions, Progress& progress)
{
    if (request.category != Category::Images && request.category != Category::Resources)
        return allWith(
            request.files, FileState::Failed, "only pictures are converted by this engine");
    const TargetRow* row = imageTarget(request.targetRow);
    if (!row)
        return allWith(request.files, FileState::Failed,
            "there is no target row " + std::to_string(request.targetRow));
    if (row->writer == WriterKind::Unavailable)
        return allWith(request.files, FileState::Failed,
            std::string(row->extension) + ": " + std::string(row->unavailableBecause));
    Batch batch(request, *row, questions, progress);
    if (request.oneTargetFile && keepsFrames(*row))
        return batch.runJoined();
    return batch.run();
}

} // namespace zel::convert
