/*
 * Takes the entries that begin in a cabinet and pass a name filter, and writes them out folder by
 * folder. The entries are first grouped by the folder that holds their data, with names decoded
 * and output paths prepared; trouble with a single path is noted and passed over. Each group is
 * then read in offset order through a folder reader, which can only move forward. An error while
 * unpacking ends the extraction.
 */
#include "archive/cab/Cab.h"

#include "archive/cab/Cabinet.h"
#include "archive/cab/Codec.h"
#include "archive/shared/KnownImageName.h"

#include <algorithm>
#include <map>
#include <optional>

namespace zel::archive {

namespace {

using namespace cab;

constexpr uint16_t utf8NameAttribute = 0x80;

struct Wanted
{
    // Points into the Cabinet's own file list, which must stay alive and unchanged until
    // extractFolder is done.
    const CabFile* file;
    fs::path target;
};

Status writeEntry(FolderReader& reader, const CabFile& file, const fs::path& target)
{
    auto output = OutputFile::create(target);
    if (!output)
        return fail(output.error());
    ByteBuffer piece(largestBlock);
    uint64_t left = file.size;
    while (left > 0) {
        const std::span<std::byte> part
            = std::span(piece).first(size_t(std::min<uint64_t>(left, piece.size())));
        if (auto read = reader.read(part); !read)
            return read;
        if (auto written = output->write(part); !written)
            return written;
        left -= part.size();
    }
    if (auto committed = output->commit(); !committed)
        return committed;
    setDosTime(target, file.date, file.time);
    // The attributes go on last, as a read-only mark could keep the time from being set.
    applyDosAttributes(target, file.attributes);
    return ok();
}

// The entries of one folder in the order of their data; a reader is opened again for an entry
// whose data lies before the reader's position.
Status extractFolder(
    const Cabinet& cabinet, size_t folder, std::vector<Wanted>& entries, Extraction& extraction)
{
    // This order lets one pass serve entries that don't overlap; those with the same offset keep
    // the order of the cabinet's list.
    std::stable_sort(entries.begin(), entries.end(), [](const Wanted& first, const Wanted& second) {
        return first.file->offset < second.file->offset;
    });
    std::optional<FolderReader> reader;
    for (const Wanted& entry : entries) {
        const CabFile& file = *entry.file;
        if (file.size > 0) {
            // An entry at offset 50 after one that ended at 100 needs a fresh reader, which then
            // skips 50 bytes from the start. The test also keeps the subtraction below from
            // wrapping under zero.
            if (!reader || reader->position() > file.offset) {
                auto opened = FolderReader::open(cabinet, folder);
                if (!opened)
                    return fail(opened.error());
                reader.emplace(std::move(*opened));
            }
            if (auto skipped = reader->skip(file.offset - reader->position()); !skipped)
                return skipped;
        }
        // An empty entry has no data to read, so it becomes an empty file without a reader being
        // opened for it.
        FolderReader* source = file.size > 0 ? &*reader : nullptr;
        Status written = source ? writeEntry(*source, file, entry.target) : ok();
        if (!source) {
            auto output = OutputFile::create(entry.target);
            written = output ? output->commit() : Status(fail(output.error()));
            if (written)
                setDosTime(entry.target, file.date, file.time);
        }
        if (!written)
            return written;
        extraction.files.push_back(entry.target);
    }
    return ok();
}

} // namespace

Result<Extraction> extractCab(const fs::path& archive, const fs::path& folder,
    const std::function<bool(const std::string&)>& wanted)
{
    const std::string where = archive.filename().string();
    auto cabinet = readCabinet(archive);
    if (!cabinet)
        return failIn(where, cabinet.error());
    Extraction extraction;
    extraction.folder = folder;
    std::map<size_t, std::vector<Wanted>> byFolder;
    const auto continued = [](const CabFile& file) {
        return file.folder == continuedFromPrevious || file.folder == continuedBothWays;
    };
    // The first folder's data then begins in an earlier cabinet, where its offsets count from.
    const bool firstFolderContinued
        = std::any_of(cabinet->files.begin(), cabinet->files.end(), continued);
    for (const CabFile& file : cabinet->files) {
        // Entries that began in an earlier cabinet belong to the extraction of that one.
        if (continued(file))
            continue;
        // Without this test, size() - 1 below would wrap for an entry that goes on in the next
        // cabinet.
        if (cabinet->folders.empty())
            return failIn(where, Error{"an entry without a folder"});
        const size_t index
            = file.folder == continuedToNext ? cabinet->folders.size() - 1 : file.folder;
        const std::string name
            = decodeEntryName(file.name, (file.attributes & utf8NameAttribute) != 0);
        if (!wanted(name))
            continue;
        // When a cabinet's only folder began earlier and also goes on, an entry marked
        // continuedToNext maps to index 0 as well, and its offset counts from data that this
        // cabinet does not hold.
        if (index == 0 && firstFolderContinued) {
            extraction.problems.push_back(name
                + ": its data begins in an earlier cabinet of the set; open the set's first "
                  "cabinet");
            continue;
        }
        auto target = prepareOutput(folder, name, Folders::Keep);
        if (!target) {
            extraction.problems.push_back(name + ": " + target.message());
            continue;
        }
        byFolder[index].push_back({&file, *target});
    }
    // The map gives the folders by rising index. One that fails ends the call with an error, and
    // the files already written are then not listed for the caller.
    for (auto& [index, entries] : byFolder)
        if (auto done = extractFolder(*cabinet, index, entries, extraction); !done)
            return failIn(where, done.error());
    return extraction;
}

Result<Extraction> unCAB_extract(const fs::path& archive, const fs::path& destination)
{
    auto folder = makeExtractionFolder(archive, destination);
    if (!folder)
        return fail(folder.error());
    auto extraction = extractCab(archive, *folder,
        [](const std::string& name) { return isKnownImageName(name) != NameVerdict::NotKnown; });
    if (extraction)
        dropUnconfirmedPictures(*extraction);
    return extraction;
}

} // namespace zel::archive
