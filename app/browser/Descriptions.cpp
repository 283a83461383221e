/*
 * Stores file descriptions in one profile file per folder, with a section for each file name, and
 * searches a folder for text in file contents and in those descriptions. Writing turns line breaks
 * into '|' and reading turns them back, so the two must change together. The search walks the
 * folder, recursing if asked, and sends description files through the profile reader and other
 * files through a block-wise byte search.
 */
#include "browser/Descriptions.h"

#include "base/ProfileFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

namespace zel::browser {

namespace fs = std::filesystem;

fs::path descriptionFileOf(const fs::path& file)
{
    return file.parent_path() / "zeldes.ion";
}

QString readFileDescription(const fs::path& file)
{
    auto profile = ProfileFile::load(descriptionFileOf(file));
    // A store that cannot be loaded looks the same to the caller as a file without a description.
    if (!profile)
        return {};
    QString text = QString::fromStdString(profile->text(file.filename().string(), "desc", ""));
    text.replace(QLatin1Char('|'), QStringLiteral("\n"));
    return text;
}

Status writeFileDescription(const fs::path& file, const QString& text)
{
    const fs::path store = descriptionFileOf(file);
    // The whole store is loaded first so that saving keeps the other files' sections; if loading
    // fails, nothing is written over it.
    auto profile = ProfileFile::load(store);
    if (!profile)
        return fail(profile.message());
    // The cut comes before the carriage returns go, so they count towards the 2047 characters.
    // "a\r\nb" is stored as "a|b" and read back as two lines.
    QString stored = text.left(2047);
    stored.remove(QLatin1Char('\r'));
    stored.replace(QLatin1Char('\n'), QLatin1Char('|'));
    profile->set(file.filename().string(), "desc", stored.toStdString());
    return profile->save(store);
}

namespace {

// Finds `needle` in a stream read in blocks; the end of each block is kept so that a match that
// runs across two blocks is found too.
bool streamHolds(std::istream& in, const std::string& needle, bool caseSensitive, size_t& where,
    std::string& window)
{
    constexpr size_t block = 5000;
    std::string kept;
    size_t consumed = 0;
    std::string buffer(block, '\0');
    // Folding works byte by byte and keeps the length, so a position in the folded text is valid
    // in the original too. tolower needs the unsigned cast, as a negative char is undefined there.
    auto fold = [caseSensitive](char c) {
        return caseSensitive ? c : char(std::tolower(static_cast<unsigned char>(c)));
    };
    std::string wanted = needle;
    std::transform(wanted.begin(), wanted.end(), wanted.begin(), fold);
    while (in) {
        in.read(buffer.data(), std::streamsize(block));
        // The last read usually comes up short and fails the stream, but its bytes still count and
        // are searched before the loop ends.
        const size_t got = size_t(in.gcount());
        if (got == 0)
            break;
        std::string searched = kept + buffer.substr(0, got);
        std::string folded = searched;
        std::transform(folded.begin(), folded.end(), folded.begin(), fold);
        const size_t found = folded.find(wanted);
        if (found != std::string::npos) {
            where = consumed - kept.size() + found;
            window = searched.substr(0, found);
            return true;
        }
        // One byte less than the needle is kept, so a match across the border is found but none
        // fits in the kept part alone. With a 4-byte needle at offset 4998, bytes 4997 to 4999 are
        // kept, the next search finds it at 1, and 5000 - 3 + 1 gives 4998.
        const size_t keep = std::min(searched.size(), wanted.size() > 0 ? wanted.size() - 1 : 0);
        kept = searched.substr(searched.size() - keep);
        consumed += got;
    }
    return false;
}

} // namespace

std::vector<fs::path> searchFolder(const fs::path& folder, const SearchOptions& options,
    const std::function<bool(const fs::path&)>& showing)
{
    std::vector<fs::path> found;
    const std::string needle = options.text.toStdString();
    if (needle.empty())
        return found;
    std::error_code error;
    // The error code form does not throw: a folder that cannot be opened gives an empty list, and
    // a failing step ends its walk.
    for (fs::directory_iterator walk(folder, error), end; !error && walk != end;
         walk.increment(error)) {
        const fs::path path = walk->path();
        const std::string name = path.filename().string();
        if (name.empty() || name.front() == '.')
            continue;
        std::error_code kind;
        if (walk->is_directory(kind)) {
            // is_directory follows links, so linked folders are ruled out separately; a link to a
            // parent folder would otherwise recurse without end.
            if (options.recursive && !walk->is_symlink(kind)) {
                auto below = searchFolder(path, options, showing);
                found.insert(found.end(), below.begin(), below.end());
            }
            continue;
        }
        // The final check relies on file_size having set the code just before, since a failed call
        // returns a huge number and not 0.
        if (!path.has_extension() || walk->file_size(kind) == 0 || kind)
            continue;
        std::string extension = path.extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
            [](unsigned char c) { return char(std::tolower(c)); });
        const bool descriptionFile = extension.starts_with(".ion");
        if (descriptionFile ? !options.descriptions : !options.contents)
            continue;
        // A false answer ends this folder's walk and keeps what was found. A parent folder asks
        // again at its next file, so the callback must go on answering false to end the whole
        // search.
        if (showing && !showing(path))
            break;
        std::ifstream in(path, std::ios::binary);
        if (!in)
            continue;
        if (descriptionFile) {
            // Every described file whose section holds the text.
            auto profile = ProfileFile::load(path);
            if (!profile)
                continue;
            const QString wanted = options.text;
            // The section is the described file's name, so the result is that file and not the
            // store; whether it still exists is not checked.
            for (const std::string& section : profile->sections()) {
                const QString text = QString::fromStdString(profile->text(section, "desc", ""));
                if (text.contains(
                        wanted, options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive))
                    found.push_back(folder / section);
            }
            continue;
        }
        size_t where = 0;
        std::string before;
        if (streamHolds(in, needle, options.caseSensitive, where, before))
            found.push_back(path);
    }
    return found;
}

} // namespace zel::browser
