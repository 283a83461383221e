// zeldrive formats: the page docs/formats.md, made from the extension table, the picture
// loader's readers and the writer table, so that it says what this build does.
#include "Verbs.h"

#include "convert/Capabilities.h"
#include "convert/WriterJudges.h"
#include "core/formats/ExtensionTable.h"

#include <cstdio>
#include <string>

namespace zel::drive {

namespace {

// Joins the words for one extension in a fixed order: Images with Audio gives "pictures, sound".
std::string listsOf(core::In in)
{
    using core::In;
    std::string lists;
    const auto add = [&lists](const char* name) {
        if (!lists.empty())
            lists += ", ";
        lists += name;
    };
    // Either flag gives the word, and a row with both still says it once.
    if (has(in, In::Images) || has(in, In::ImagesByContent))
        add("pictures");
    if (has(in, In::Audio))
        add("sound");
    if (has(in, In::Video))
        add("films");
    if (has(in, In::Text))
        add("texts");
    if (has(in, In::Resources) || has(in, In::ResourcesByContent))
        add("resources");
    // A row in none of the lists still fills its table cell.
    return lists.empty() ? std::string("-") : lists;
}

std::string readingOf(const convert::FormatSupport& support)
{
    switch (support.reading) {
    case convert::Reading::Reads:
        return "read (" + support.reader + ")";
    case convert::Reading::ThroughPreview:
        return "its embedded picture, when it holds one";
    case convert::Reading::Unproved:
        return "not proved (" + support.reason + ")";
    // No leaves the switch to share the ending with a value outside the enumerators.
    case convert::Reading::No:
        break;
    }
    return support.reason.empty() ? "unavailable" : "unavailable (" + support.reason + ")";
}

} // namespace

int formatsVerb(const Arguments&, const core::Settings&)
{
    // Asked once, then used for each row's lookup.
    const std::set<std::string> writable = convert::writableExtensions();
    int reads = 0;
    int previews = 0;
    int writes = 0;
    std::string rows;
    for (const core::ExtensionRow& row : core::extensionTable()) {
        const convert::FormatSupport support = convert::supportOf(row.extension, writable);
        std::string reading = readingOf(support);
        bool read = support.reading == convert::Reading::Reads;
        // A picture's extension that the sound or film category lists too says both.
        const auto media = convert::mediaSupportOf(row.extension);
        // Without a picture flag the row keeps supportOf's answer alone.
        if (media && (has(row.in, core::In::Images) || has(row.in, core::In::ImagesByContent))) {
            reading += "; sound and films: " + readingOf(*media);
            // Either way of reading makes the row count as read, and once only.
            read = read || media->reading == convert::Reading::Reads;
        }
        reads += read ? 1 : 0;
        // Counted from supportOf's answer alone, so an extension shown by its embedded picture but
        // read as sound or film adds to both totals; the numbers need not sum to the table's size.
        previews += support.reading == convert::Reading::ThroughPreview ? 1 : 0;
        writes += support.written ? 1 : 0;
        std::string judges = convert::writtenPictureJudges(row.extension);
        // Where supportOf does not say that this build reads the extension, our own reader cannot
        // be named as the judge. The test uses support.reading, not read: reading the sound or
        // film side says nothing of the written picture.
        if (judges == convert::ownReaderOnly && support.reading != convert::Reading::Reads)
            judges = "read back by nothing here";
        // The judges are added only when there are some, so the cell never ends in a bare comma.
        const std::string writing
            = support.written ? (judges.empty() ? "written" : "written, " + judges) : "-";
        rows += "| " + std::string(row.extension) + " | " + listsOf(row.in) + " | " + reading
            + " | " + writing + " |\n";
    }
    // The totals stand above the table, so the rows are gathered first and printed last.
    std::printf("# Formats\n\n"
                "Made by `zeldrive formats` from the program's own tables: for every extension "
                "that Zelmorand lists, whether this build reads it (and with which reader), shows "
                "only the picture embedded in it, or cannot read it, and whether a target row "
                "writes it, and for pictures who besides us reads the written file back in the "
                "tests. Files are recognised by their extension first; several readers also "
                "look at the content, so a file may read even under another name.\n\n"
                "%d extensions: %d read, %d through their embedded picture, %d written.\n\n"
                "| Extension | Listed among | Reading | Writing |\n"
                "|---|---|---|---|\n%s",
        int(core::extensionTable().size()), reads, previews, writes, rows.c_str());
    return 0;
}

} // namespace zel::drive
