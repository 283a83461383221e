// The conversion engine: a selection of files, a target row and a copy of the settings give an
// outcome for each file. It reads no widget; it asks its questions and shows its progress through
// the two small interfaces below, which the main window implements and zeldrive answers with
// defaults. A file's way: read (the picture loader) -> fit to the target -> encode (the writer
// table) -> write aside -> put in place.
#pragma once

#include "convert/OptionsFromSettings.h"
#include "convert/Writers.h"
#include "core/formats/TargetTables.h"
#include "core/settings/Settings.h"

#include "base/SafeFile.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zel::convert {

namespace fs = std::filesystem;

using core::Category;

struct ConversionRequest
{
    Category category = Category::Images;
    int targetRow = 0; // the row of the category's target list
    fs::path folder; // the target folder; empty puts each target beside its source
    std::vector<fs::path> files;
    core::Settings settings; // a copy: nothing the conversion does changes the user's settings
    TargetOptions options; // this call's writer options (see targetOptionsFrom)
    bool oneTargetFile = false; // the whole selection becomes one multi-frame file ...
    std::string oneTargetName; // ... with this base name
    bool askIfExists = true; // ask before a file is replaced
    bool keepDateTime = false; // give each target its source's modification time
    bool deleteAfter = false; // remove each source once its targets are safely written
    bool recreatePath = false; // rebuild each source's folder path below the target folder
    std::string pdfPassword; // opens protected PDF sources
    // Threads that read and encode later files while one is put in place: -1 for one a core, 0
    // for none. The outcome is the same either way.
    int aheadWorkers = -1;
};

enum class FileState
{
    Converted,
    Skipped,
    Failed,
    Stopped, // not reached: the user stopped the batch
};

struct FileOutcome
{
    fs::path source;
    FileState state = FileState::Stopped;
    std::vector<fs::path> written;
    std::string reason; // why it was skipped or failed
    // The kind of the failure and what a library said of it, for a window to say in its language.
    ErrorKind kind = ErrorKind::Other;
    std::string detail;
};

enum class ExistsAnswer
{
    Replace,
    Rename, // write under the name given in `newName` instead
    Skip, // leave this file and go on with the next
    Stop, // end the batch
};

class Questions
{
public:
    virtual ~Questions() = default;
    // `target` exists. For Rename, `newName` receives the new base name (without extension).
    virtual ExistsAnswer targetExists(const fs::path& target, std::string& newName) = 0;
    // A file failed; true goes on with the next.
    virtual bool goOnAfterFailure(const FileOutcome& failed) = 0;
    // A film's frame rate is none that our MPEG encoder takes; true codes it at 23.976 frames
    // a second all the same.
    virtual bool forceFrameRate(const fs::path&) { return false; }
    // The size of a picture without a header: `width` and `height` come with the stored size
    // (0 when there is none) and take the answer. False when the user gave none.
    virtual bool pictureSize(const fs::path& source, int& width, int& height)
    {
        (void)source;
        return width > 0 && height > 0;
    }
};

class Progress
{
public:
    virtual ~Progress() = default;
    virtual void startFile(int index, int count, const fs::path& source) = 0;
    virtual void percent(int value) = 0;
    // What the file's conversion does now, shown in place of its name: a document's reading and
    // each of its pages ("正在读取 a.pdf...", "正在创建图像 #2 / 5").
    virtual void status(const std::string& text) { (void)text; }
    // Polled between files and between the steps of one file.
    virtual bool stopRequested() = 0;
};

// Replaces every existing target, goes on after failures, never stops: what zeldrive does.
class DefaultAnswers : public Questions, public Progress
{
public:
    ExistsAnswer targetExists(const fs::path&, std::string&) override
    {
        return ExistsAnswer::Replace;
    }
    bool goOnAfterFailure(const FileOutcome&) override { return true; }
    void startFile(int, int, const fs::path&) override { }
    void percent(int) override { }
    bool stopRequested() override { return false; }
};

// The outcome of `convert`, or, where an exception leaves it (a library's, the standard
// library's, memory), the failure of `source` with the exception's words: no exception ends a
// batch.
FileOutcome guardedConversion(const fs::path& source, const std::function<FileOutcome()>& convert);

// The one file that a whole selection becomes (a multi-frame picture, a film): the typed name in
// `folder`, kept inside it as a foreign name is, or else `defaultStem`; with the extension.
Result<fs::path> oneTargetPath(const ConversionRequest& request, const fs::path& folder,
    std::string_view defaultStem, std::string_view extension);

// Whether a file's outcome ends its batch: the file was stopped, or it failed and the user chose
// not to go on.
bool endsBatch(const FileOutcome& outcome, Questions& questions);

// Converts the selection, one outcome per file in selection order.
std::vector<FileOutcome> convertSelection(
    const ConversionRequest& request, Questions& questions, Progress& progress);

// The files that one batch has written, each with the identity and size it had then: a later
// file of the batch never replaces one, and a source goes only while what it became is there.
class WrittenFiles
{
public:
    // Notes a file just written, as it is now.
    void add(const fs::path& file);
    // True when an earlier file of the batch wrote `path`, under this name or another.
    bool holds(const fs::path& path) const;
    // True while `path` is still the file that was written: the same identity and size.
    bool unchanged(const fs::path& path) const;

private:
    struct Stamp
    {
        FileIdentity identity;
        uintmax_t size = 0;
    };
    std::map<fs::path, Stamp> byName_;
    std::set<FileIdentity> identities_;
};

// Settles the name that a file of the batch is written under, changing `target` in place: what
// is no regular file is refused; a name that an earlier file of the batch wrote gives way to the
// next free one; an existing file is asked about when the request says so, and so is each name
// typed in its place. Gives the outcome that ends the file there, or none to go on.
std::optional<FileOutcome> settleTarget(fs::path& target, const fs::path& source,
    const ConversionRequest& request, Questions& questions, const WrittenFiles& written);

// Removes each source whose conversion succeeded, that is none of the files written, and whose
// targets are all still the files the batch wrote; one that cannot be removed or is kept says
// so in its outcome. (A batch of pictures also keeps a source that a later file of it replaced.)
void removeConvertedSources(std::vector<FileOutcome>& outcomes, const WrittenFiles& written);

// Makes the chosen target folder, with the folders above it, when it is not there; a folder that
// is there is left as it is. Fails, saying why, when it cannot be made (no permission, a file of
// that name in the way).
Status makeTargetFolder(const fs::path& folder);

// The folder that a source's targets go to: the request's (the source's own when it names none),
// with the source's folder path rebuilt below it, and made, when `recreatePath` is set.
Result<fs::path> targetFolderFor(const fs::path& source, const ConversionRequest& request);

// The target path of one source: the folder, the source's name without its last extension, the
// row's extension.
fs::path targetPathFor(const fs::path& source, const core::TargetRow& row, const fs::path& folder);

} // namespace zel::convert
