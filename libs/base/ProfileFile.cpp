/*
 * Turns profile text into sections and entries kept in file order, and back again. Lookups go
 * through maps from lower-case names to positions in the vectors, so adding appends to both, while
 * removing shifts positions and must rebuild the map. load() reads and hands over to parse(),
 * which stores through the same addSection() and set() that callers use; save() writes what text()
 * builds. The line-break mode given at construction governs the writing, and parse() applies the
 * same mode when it reads, so values survive the round trip in the escaped form.
 */
#include "base/ProfileFile.h"

#include "base/SafeFile.h"
#include "base/Text.h"

#include <algorithm>
#include <charconv>

namespace zel {

namespace {

// Escaped values keep every byte: a byte that is no part of UTF-8 (a file name in another
// encoding, say) is written "\xNN", so the file stays UTF-8 and is never read as a legacy one.
std::string escapeValue(std::string_view value, ProfileFile::LineBreaks lineBreaks)
{
    constexpr std::string_view digits = "0123456789abcdef";
    std::string result;
    for (size_t index = 0; index < value.size(); ++index) {
        const char letter = value[index];
        if (lineBreaks == ProfileFile::LineBreaks::Escaped) {
            if (letter == '\\')
                result += "\\\\";
            else if (letter == '\n')
                result += "\\n";
            else if (letter == '\r')
                result += "\\r";
            else if (const size_t length = utf8SequenceAt(value, index); length == 0) {
                // The shifts and masks need an unsigned byte, since a plain char may be negative.
                // 0xE9 gives digits 14 and 9, written "\xe9".
                const auto byte = static_cast<unsigned char>(letter);
                result += "\\x";
                result += digits[byte >> 4];
                result += digits[byte & 15];
            } else {
                // A valid sequence is copied whole; the loop's own step accounts for its first
                // byte.
                result += value.substr(index, length);
                index += length - 1;
            }
        } else {
            // Backslashes stay single in this mode, and "\r\n" becomes two blanks.
            result += (letter == '\n' || letter == '\r') ? ' ' : letter;
        }
    }
    return result;
}

std::string unescapeValue(std::string_view value, ProfileFile::LineBreaks lineBreaks)
{
    // Flattened text has no escapes, so a path such as "C:\new" must keep its backslash and the n.
    if (lineBreaks == ProfileFile::LineBreaks::Flattened)
        return std::string(value);
    std::string result;
    for (size_t index = 0; index < value.size(); ++index) {
        // A backslash that ends the value has nothing to escape and is kept.
        if (value[index] == '\\' && index + 1 < value.size()) {
            const char next = value[++index];
            // Two hexadecimal digits must follow the x; otherwise the branch below keeps just the
            // letter x.
            if (next == 'x' && index + 2 < value.size() && hexDigit(value[index + 1]) >= 0
                && hexDigit(value[index + 2]) >= 0) {
                result += char(hexDigit(value[index + 1]) * 16 + hexDigit(value[index + 2]));
                index += 2;
            } else {
                // Any other escaped letter stands for itself, which also turns a doubled backslash
                // into one.
                result += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
            }
        } else {
            result += value[index];
        }
    }
    return result;
}

} // namespace

Result<ProfileFile> ProfileFile::load(const std::filesystem::path& path, LineBreaks lineBreaks)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return ProfileFile(lineBreaks);
    auto data = readFile(path, 64 << 20);
    if (!data)
        return fail(data.error());
    return parse(asText(asBytes(*data)), lineBreaks);
}

ProfileFile ProfileFile::parse(std::string_view text, LineBreaks lineBreaks)
{
    // Decoding comes before splitting, because the second byte of a GB18030 character can equal a
    // bracket or a backslash. The string must outlive the views cut from it below.
    const std::string decoded = decodeLegacyText(text);
    std::string_view rest = decoded;
    // A byte order mark left in place would hide the bracket of the first section's line.
    if (rest.starts_with("\xEF\xBB\xBF"))
        rest.remove_prefix(3);
    ProfileFile profile(lineBreaks);
    // Points into the vector of sections, which may move when one is added, so it is looked up
    // anew after each section line. The set() below names a section that exists and so does not
    // move it.
    Section* current = nullptr;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const std::string stripped = trimmed(line);
        // Blank lines and comments are not stored, so text() does not write them back.
        if (stripped.empty() || stripped.front() == ';')
            continue;
        if (stripped.front() == '[' && stripped.back() == ']') {
            // The name between the brackets as it stands: "[PS ]" is the section "PS ".
            const size_t open = line.find('[');
            const size_t close = line.rfind(']');
            const std::string name(line.substr(open + 1, close - open - 1));
            profile.addSection(name);
            // A section that appears twice, in any ASCII case, continues the first one.
            current = profile.find(name);
            continue;
        }
        // A line that opens a bracket is a section's line, broken here: were it read as a name,
        // writing it out again could make a section of it.
        if (stripped.front() == '[')
            continue;
        const size_t equals = line.find('=');
        // Lines without an equals sign, or before the first section, belong to nothing and are
        // dropped.
        if (equals == std::string_view::npos || current == nullptr)
            continue;
        const std::string name = trimmed(line.substr(0, equals));
        // The name is trimmed but the value keeps its blanks, and only the first equals sign
        // divides: "a = b=c" gives "a" and " b=c".
        const std::string value = unescapeValue(line.substr(equals + 1), lineBreaks);
        // A repeated name overwrites the value but keeps its first place and spelling.
        profile.set(current->name, name, value);
    }
    return profile;
}

std::string ProfileFile::text() const
{
    std::string result;
    for (const Section& section : sections_) {
        if (!result.empty())
            result += '\n';
        result += "[" + section.name + "]\n";
        for (const Entry& entry : section.entries)
            result += entry.name + "=" + escapeValue(entry.value, lineBreaks_) + "\n";
    }
    return result;
}

Status ProfileFile::save(const std::filesystem::path& path) const
{
    const std::string written = text();
    // A file that already holds these lines is left as it is: nothing is rewritten or synced.
    if (auto held = readFile(path, written.size() + 1); held && held->size() == written.size()
        && std::equal(held->begin(), held->end(), written.begin(),
            [](std::byte found, char wanted) { return std::to_integer<char>(found) == wanted; }))
        return ok();
    std::error_code error;
    // A bare file name has no parent, so there is no folder to make.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    return writeFileAtomically(path, asBytes(written));
}

const ProfileFile::Section* ProfileFile::find(std::string_view section) const
{
    // The map gives a position rather than a pointer, so it stays right when the vector
    // reallocates.
    const auto found = sectionsByName_.find(asciiLower(section));
    return found == sectionsByName_.end() ? nullptr : &sections_[found->second];
}

ProfileFile::Section* ProfileFile::find(std::string_view section)
{
    // Without as_const the call would choose this overload again and recurse forever. Casting
    // const away is allowed because this object is not const.
    return const_cast<Section*>(std::as_const(*this).find(section));
}

bool ProfileFile::hasSection(std::string_view section) const
{
    return find(section) != nullptr;
}

bool ProfileFile::hasValue(std::string_view section, std::string_view name) const
{
    return value(section, name).has_value();
}

const ProfileFile::Entry* ProfileFile::Section::find(std::string_view name) const
{
    const auto found = byName.find(asciiLower(name));
    return found == byName.end() ? nullptr : &entries[found->second];
}

void ProfileFile::Section::reindex()
{
    byName.clear();
    // emplace() keeps the first of equal names, the same one that set() would have kept.
    for (size_t index = 0; index < entries.size(); ++index)
        byName.emplace(asciiLower(entries[index].name), index);
}

void ProfileFile::reindex()
{
    sectionsByName_.clear();
    for (size_t index = 0; index < sections_.size(); ++index)
        sectionsByName_.emplace(asciiLower(sections_[index].name), index);
}

// Returns a copy, which stays valid after later changes. An entry with an empty value is still a
// value, distinct from a missing one.
std::optional<std::string> ProfileFile::value(std::string_view section, std::string_view name) const
{
    const Section* found = find(section);
    if (!found)
        return std::nullopt;
    if (const Entry* entry = found->find(name))
        return entry->value;
    return std::nullopt;
}

std::string ProfileFile::text(
    std::string_view section, std::string_view name, std::string_view fallback) const
{
    const auto found = value(section, name);
    return found ? *found : std::string(fallback);
}

int ProfileFile::integer(std::string_view section, std::string_view name, int fallback) const
{
    const auto found = value(section, name);
    if (!found)
        return fallback;
    const std::string number = trimmed(*found);
    std::string_view digits = number;
    int base = 10;
    bool negative = false;
    if (digits.starts_with('-')) {
        negative = true;
        digits.remove_prefix(1);
    }
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
        base = 16;
        digits.remove_prefix(2);
    }
    // Wider than the result, so that 0xFFFFFFFF is read in full instead of being out of range for
    // an int.
    long long parsed = 0;
    const auto [end, error]
        = std::from_chars(digits.data(), digits.data() + digits.size(), parsed, base);
    // The whole text must be digits: "12px" stops early and gives the fallback, as do a lone "-"
    // and "0x". "-0x10" gives -16.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return fallback;
    // Stored numbers are 32-bit words: 0xFFFFFFFF reads as -1.
    return static_cast<int>(static_cast<uint32_t>(negative ? -parsed : parsed));
}

void ProfileFile::addSection(std::string_view section)
{
    // The size before the append is the new section's position. When the name is known nothing is
    // inserted, and the old spelling stays.
    if (sectionsByName_.try_emplace(asciiLower(section), sections_.size()).second)
        sections_.push_back({std::string(section), {}, {}});
}

void ProfileFile::set(std::string_view section, std::string_view name, std::string_view value)
{
    addSection(section);
    // Looked up only after addSection(), whose append may have moved the sections.
    Section* found = find(section);
    const auto [place, added] = found->byName.try_emplace(asciiLower(name), found->entries.size());
    if (added)
        found->entries.push_back({std::string(name), std::string(value)});
    else
        found->entries[place->second].value = value;
}

void ProfileFile::setInteger(std::string_view section, std::string_view name, int value)
{
    set(section, name, std::to_string(value));
}

void ProfileFile::remove(std::string_view section, std::string_view name)
{
    Section* found = find(section);
    if (!found)
        return;
    // Erasing shifts the later entries down, so the positions in the map are rebuilt, but only if
    // something went.
    if (std::erase_if(found->entries,
            [&](const Entry& entry) { return equalsIgnoringCase(entry.name, name); }))
        found->reindex();
}

void ProfileFile::removeSection(std::string_view section)
{
    // Each section carries its own map of entries along when it moves; only the map of sections
    // goes stale.
    if (std::erase_if(sections_,
            [&](const Section& candidate) { return equalsIgnoringCase(candidate.name, section); }))
        reindex();
}

std::vector<std::string> ProfileFile::sections() const
{
    std::vector<std::string> result;
    for (const Section& section : sections_)
        result.push_back(section.name);
    return result;
}

std::vector<std::string> ProfileFile::names(std::string_view section) const
{
    // A missing section and an empty one both give an empty list.
    std::vector<std::string> result;
    if (const Section* found = find(section))
        for (const Entry& entry : found->entries)
            result.push_back(entry.name);
    return result;
}

} // namespace zel
