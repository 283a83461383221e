// The extraction folder that every archive extractor writes into, and the one safe way in which a
// name read from an archive becomes a file there: both slashes separate, a leading drive is
// dropped, ".." and absolute names are refused, and no link on the way is followed.
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"
#include "base/SafeFile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zel::archive {

namespace fs = std::filesystem;

// What one extraction did. Problems are entries that went wrong without ending the call (a file
// whose checksum differs is kept and named here); a failure that ends the call is the error of
// the Result instead.
struct Extraction
{
    fs::path folder;
    std::vector<fs::path> files;
    std::vector<std::string> problems;
};

// An error of the archive named `where`: "photos.arj: a damaged header".
inline Failure failIn(const std::string& where, const Error& error)
{
    return fail(where + ": " + error.message);
}

// "<destination>/<archive's file name>", the archive's extension kept as it is: photos.cab in
// /tmp gives /tmp/photos.cab. Made when missing; an existing link or file there is refused.
Result<fs::path> makeExtractionFolder(const fs::path& archive, const fs::path& destination);

// A name as stored in an archive, as UTF-8: kept when the archive flags it as UTF-8 or it is valid
// UTF-8, else read as GB18030.
std::string decodeEntryName(std::string_view stored, bool flaggedUtf8 = false);

enum class Folders
{
    Keep, // the entry's folders are made inside the extraction folder
    Drop // the entry lands directly in the extraction folder
};

// The path for an entry inside `folder`, with its folders made (none of them may be a link or a
// file); with Folders::Drop only the name's last part counts, whatever folders stood before it. An
// existing file there is replaced later, a folder or a link is never written through.
Result<fs::path> prepareOutput(const fs::path& folder, std::string_view name, Folders folders);

// A folder entry: makes the folder and everything above it inside `folder`.
Result<fs::path> prepareFolder(const fs::path& folder, std::string_view name);

// An entry's file, written under a private name beside its target and renamed over it by
// commit(); without commit() nothing of it stays.
class OutputFile
{
public:
    static Result<OutputFile> create(const fs::path& target);
    OutputFile(OutputFile&& other) noexcept = default;
    OutputFile& operator=(OutputFile&&) = delete;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    Status write(Bytes data);
    Status commit();
    const fs::path& target() const { return file_.target(); }

private:
    explicit OutputFile(AtomicFile file);
    Status flush();

    AtomicFile file_;
    ByteBuffer pending_;
};

// Sets a written file's modification time from an MS-DOS date and time (local time); a date that
// is no date leaves the file's time as it is.
void setDosTime(const fs::path& file, uint16_t date, uint16_t time);
void setDosTime(const fs::path& file, uint32_t dateAndTime);
// Sets a written file's modification time from seconds since 1970 (UTC).
void setUnixTime(const fs::path& file, int64_t seconds);
// Makes the file read-only when the stored MS-DOS attributes say so (bit 0).
void applyDosAttributes(const fs::path& file, uint32_t attributes);

} // namespace zel::archive
