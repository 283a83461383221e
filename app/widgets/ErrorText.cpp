#include "widgets/ErrorText.h"

namespace zel::widgets {

namespace {

struct KindText
{
    ErrorKind kind;
    const char* sentence;
};

constexpr KindText kindTexts[] = {
    {ErrorKind::Missing, "文件不存在或不是文件。"},
    {ErrorKind::NotWritable, "无法写入此位置。"},
    {ErrorKind::Unreadable, "无法读取此图像。"},
    {ErrorKind::CannotRun, "这是 Windows 插件，其代码无法在本系统上运行。"},
    {ErrorKind::DamagedArchive, "压缩文件已损坏，或不是其扩展名所示的格式。"},
    {ErrorKind::Damaged, "文件已损坏或被截断。"},
    {ErrorKind::TooLarge, "文件太大。"},
    {ErrorKind::OutOfMemory, "内存不足，无法容纳此图像。"},
};

} // namespace

QString reasonText(const Error& error)
{
    for (const KindText& text : kindTexts) {
        if (text.kind != error.kind)
            continue;
        const QString sentence = QString::fromUtf8(text.sentence);
        return error.detail.empty()
            ? sentence
            : sentence + QLatin1Char('\n') + QString::fromStdString(error.detail);
    }
    return QString::fromStdString(error.message);
}

QString failureText(const QString& sentence, const Error& error)
{
    return sentence + QLatin1Char('\n') + reasonText(error);
}

} // namespace zel::widgets
