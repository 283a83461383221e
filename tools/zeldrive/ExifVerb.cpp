// zeldrive exif FILE [0xTAG=VALUE...]: the EXIF lines of a JPEG file, one a line, as the properties
// sheet shows them; with edits, the values are first written as the sheet writes them, each into
// IFD0 or, when IFD0 lacks the tag, the Exif IFD.
#include "Verbs.h"

#include "imaging/exif/Exif.h"

#include <charconv>
#include <cstdio>

namespace zel::drive {

namespace {

// "0xTAG=VALUE" as the edit of the sheet's row of that tag.
Result<exif::ExifEdit> editOf(const std::string& assignment, const std::vector<exif::ExifRow>& rows)
{
    const size_t equals = assignment.find('=');
    unsigned tag = 0;
    const char* first = assignment.data() + 2;
    const char* last = assignment.data() + (equals == std::string::npos ? 0 : equals);
    const bool hex = assignment.starts_with("0x") && equals != std::string::npos;
    if (!hex || std::from_chars(first, last, tag, 16).ptr != last || tag == 0 || tag > 0xFFFF)
        return fail("an edit is 0xTAG=VALUE, not \"" + assignment + "\"");
    for (const exif::ExifIfd ifd : {exif::ExifIfd::Image, exif::ExifIfd::Exif})
        for (const exif::ExifRow& row : rows)
            if (row.tag == tag && row.ifd == ifd)
                return exif::ExifEdit{uint16_t(tag), ifd, row.label, assignment.substr(equals + 1)};
    return fail("the file has no tag " + assignment.substr(0, equals) + " in IFD0 or the Exif IFD");
}

Status writeEdits(const Arguments& arguments)
{
    const auto rows = exif::readEXIFRows(arguments[0]);
    if (!rows)
        return fail(rows.error());
    std::vector<exif::ExifEdit> edits;
    for (size_t i = 1; i < arguments.size(); ++i) {
        auto edit = editOf(arguments[i], *rows);
        if (!edit)
            return fail(edit.error());
        edits.push_back(std::move(*edit));
    }
    return exif::modifyEXIF(edits, arguments[0]);
}

} // namespace

int exifVerb(const Arguments& arguments, const core::Settings&)
{
    if (arguments.size() > 1) {
        if (const Status written = writeEdits(arguments); !written) {
            std::fprintf(stderr, "%s\n", written.message().c_str());
            return 1;
        }
    }
    const auto lines = exif::readEXIF(arguments[0]);
    if (!lines) {
        std::fprintf(stderr, "%s\n", lines.message().c_str());
        return 1;
    }
    for (const std::string& line : *lines)
        std::printf("%s\n", line.c_str());
    return 0;
}

} // namespace zel::drive
