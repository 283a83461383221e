// IPTC fields of a picture: the 52 rows that the properties sheet and the metadata export show,
// filled from the picture's IPTC block (datasets of the application record).
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"

#include <QString>

#include <filesystem>
#include <vector>

namespace zel::browser {

struct IptcField
{
    int id = 0; // the dataset number within the application record, or 200 to 219
    QString name;
    QString value; // empty when the file lacks the field
};

// The 52 rows, values empty, in their fixed order.
std::vector<IptcField> iptcTable();

// Fills the values from an IPTC block; a repeated dataset (keywords) joins its values with ", ".
// Texts are UTF-8 when valid, else Latin-1.
void fillIptcTable(std::vector<IptcField>& table, Bytes block);

// The table of a picture file; its values stay empty when the file carries no IPTC block.
Result<std::vector<IptcField>> readIptc(const std::filesystem::path& file);

// The rows with a value as an export text: "ASCII" is a FILE line and then id, name and value;
// "CSV" quotes every field, a quote inside doubled.
enum class IptcTextExport
{
    Ascii,
    Csv
};
std::string iptcExportText(
    const std::filesystem::path& file, const std::vector<IptcField>& rows, IptcTextExport form);

} // namespace zel::browser
