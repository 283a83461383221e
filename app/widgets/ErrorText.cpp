/*
 * Turns an Error into words for a window: reasonText() looks up the sentence for its kind in
 * kindTexts and joins the detail to it, and failureText() puts the caller's own sentence on the
 * line above.
 */
#include "widgets/ErrorText.h"

namespace zel::widgets {

namespace {

struct KindText
{
    ErrorKind kind;
    const char* sentence;
};

// The first row with a matching kind is used. A %1 in a sentence marks where the detail goes;
// without it the detail follows on its own line.
constexpr KindText kindTexts[] = {
    {ErrorKind::Missing, "文件不存在或不是文件。"},
    {ErrorKind::NotWritable, "无法写入此位置。"},
    {ErrorKind::Unreadable, "无法读取此图像。"},
    {ErrorKind::CannotRun, "这是 Windows 插件，其代码无法在本系统上运行。"},
    {ErrorKind::DamagedArchive, "压缩文件已损坏，或不是其扩展名所示的格式。"},
    {ErrorKind::Damaged, "文件已损坏或被截断。"},
    {ErrorKind::TooLarge, "文件太大。"},
    {ErrorKind::OutOfMemory, "内存不足，无法容纳此图像。"},
    {ErrorKind::PluginFailed, "插件在运行中出错而停止，图像没有改变。"},
    {ErrorKind::PluginNoFilter, "插件中没有第 %1 个滤镜。"},
    {ErrorKind::PluginVersion, "插件的滤镜需要接口版本 %1，本程序只支持 4.0 及更早的版本。"},
};

} // namespace

QString reasonText(const Error& error)
{
    for (const KindText& text : kindTexts) {
        if (text.kind != error.kind)
            continue;
        const QString sentence = QString::fromUtf8(text.sentence);
        // A sentence with a place for the detail holds it there.
        if (sentence.contains(QLatin1String("%1")))
            return sentence.arg(QString::fromStdString(error.detail));
        // An empty detail adds no line break, so the text does not end in a blank line.
        return error.detail.empty()
            ? sentence
            : sentence + QLatin1Char('\n') + QString::fromStdString(error.detail);
    }
    // Reached when the kind has no row in the table.
    return QString::fromStdString(error.message);
}

QString failureText(const QString& sentence, const Error& error)
{
    return sentence + QLatin1Char('\n') + reasonText(error);
}

} // namespace zel::widgets
