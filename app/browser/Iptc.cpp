/*
 * Reads the IPTC block of an image into a table with fixed rows and writes such a table out as
 * text. readIptc() fetches the block, iptcTable() lays out the empty rows, and fillIptcTable()
 * puts each value into the row whose id equals the dataset number. Numbers without a row are
 * dropped, and the order of the rows is also the order of the export.
 */
#include "browser/Iptc.h"

#include "base/ByteReader.h"
#include "base/Text.h"
#include "magick/Profiles.h"

namespace zel::browser {

namespace {

struct IptcRow
{
    int id;
    const char* name;
};

constexpr IptcRow iptcRows[] = {
    {5, "图像名称"},
    {7, "编辑状态"},
    {10, "优先权"},
    {15, "范畴"},
    {20, "追加范畴"},
    {22, "预定标识符"},
    {25, "关键词"},
    {30, "发布日期"},
    {35, "发布时间"},
    {40, "特别指示"},
    {45, "参考服务"},
    {47, "参考日期"},
    {50, "参考数字"},
    {55, "已创建的日期"},
    {60, "已创建的时间"},
    {65, "源程序"},
    {70, "程序版本"},
    {75, "对象循环"},
    {80, "署名行"},
    {85, "署名行标题"},
    {90, "城市"},
    {95, "省 (州)"},
    {100, "国家代码"},
    {101, "国家"},
    {103, "原始传送参考"},
    {105, "大字标题"},
    {110, "信任"},
    {115, "源"},
    {116, "版权字串"},
    {120, "标题"},
    {121, "本地标题"},
    {122, "标题写入器"},
};

constexpr int applicationRecord = 2;

QString fieldText(Bytes data)
{
    // Bytes that are not valid UTF-8 are read as Latin-1, in which every byte is a character, so
    // no value is rejected.
    const std::string text(asText(data));
    return QString::fromStdString(isValidUtf8(text) ? text : latin1ToUtf8(text));
}

QString quoted(QString text)
{
    // Quotes inside are doubled, as CSV needs: a "b" becomes "a ""b""".
    return QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\""))
        + QLatin1Char('"');
}

} // namespace

std::vector<IptcField> iptcTable()
{
    std::vector<IptcField> table;
    for (const IptcRow& row : iptcRows)
        table.push_back({row.id, QString::fromUtf8(row.name), {}});
    // Twenty rows with the ids 200 to 219.
    for (int area = 1; area <= 20; ++area)
        table.push_back({199 + area, QStringLiteral("用户区 %1").arg(area), {}});
    return table;
}

void fillIptcTable(std::vector<IptcField>& table, Bytes block)
{
    ByteReader in(block);
    // Five bytes are the shortest header: marker, record, dataset and a two-byte length.
    while (in.remaining() >= 5) {
        if (in.u8() != 0x1C)
            break; // every dataset begins with its tag marker
        const int record = in.u8();
        const int dataset = in.u8();
        uint32_t length = in.u16be();
        // An extended dataset gives the size of its length field instead.
        if (length & 0x8000) {
            const uint32_t digits = length & 0x7FFF;
            // More than four bytes would overflow the 32-bit length. For example, 0x8004 announces
            // four bytes, and 00 01 00 00 then give 65536.
            if (digits == 0 || digits > 4)
                break;
            length = 0;
            for (uint32_t n = 0; n < digits; ++n)
                length = length << 8 | in.u8();
        }
        // A dataset cut short ends the reading; the values before it are kept.
        if (!in.ok() || length > in.remaining())
            break;
        const Bytes data = in.bytes(length);
        // Tested only after the data is consumed, so that the reader stands at the next dataset.
        if (record != applicationRecord)
            continue;
        for (IptcField& field : table)
            if (field.id == dataset) {
                const QString text = fieldText(data);
                // A repeated dataset is joined to the earlier value: "sea" and "sun" give "sea,
                // sun".
                field.value
                    = field.value.isEmpty() ? text : field.value + QStringLiteral(", ") + text;
            }
    }
}

Result<std::vector<IptcField>> readIptc(const std::filesystem::path& file)
{
    auto block = magick::readProfile(file, "iptc");
    if (!block)
        return fail(block.error());
    std::vector<IptcField> table = iptcTable();
    // An image without the profile is no error: its table comes back with empty values.
    if (*block)
        fillIptcTable(table, asBytes(**block));
    return table;
}

std::string iptcExportText(
    const std::filesystem::path& file, const std::vector<IptcField>& rows, IptcTextExport form)
{
    QString text;
    if (form == IptcTextExport::Ascii)
        text = QStringLiteral("FILE:\t%1\r\n").arg(QString::fromStdString(file.string()));
    for (const IptcField& row : rows) {
        if (row.value.isEmpty())
            continue;
        // Name and value are filled in by one call, so a "%3" inside the name is not taken for a
        // placeholder.
        if (form == IptcTextExport::Ascii)
            text += QStringLiteral("%1\t%2\t\t%3\r\n").arg(row.id).arg(row.name, row.value);
        else
            text += quoted(QString::number(row.id)) + QLatin1Char(',') + quoted(row.name)
                + QLatin1Char(',') + quoted(row.value) + QStringLiteral("\r\n");
    }
    return text.toStdString();
}

} // namespace zel::browser
