/*
 * Checks the path from an error to the Chinese message shown for it. The first test builds errors
 * by hand and looks at their wording; the second provokes real failures in the loader and the file
 * helpers, and checks the kind they report, since the wording is chosen by that kind.
 */
#include "widgets/ErrorText.h"

#include "base/SafeFile.h"
#include "convert/Loader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace zel::widgets {

TEST(ErrorText, EachKindIsAChineseSentenceBeforeItsDetail)
{
    struct Case
    {
        ErrorKind kind;
        const char* starts;
    };
    // Just the beginnings are compared, so some rows stop in the middle of their sentence.
    const Case cases[] = {
        {ErrorKind::Missing, "文件不存在或不是文件。"},
        {ErrorKind::NotWritable, "无法写入此位置。"},
        {ErrorKind::Unreadable, "无法读取此图像。"},
        {ErrorKind::CannotRun, "这是 Windows 插件"},
        {ErrorKind::DamagedArchive, "压缩文件已损坏"},
        {ErrorKind::Damaged, "文件已损坏或被截断。"},
        {ErrorKind::TooLarge, "文件太大。"},
        {ErrorKind::OutOfMemory, "内存不足"},
        {ErrorKind::PluginFailed, "插件在运行中出错而停止"},
    };
    for (const Case& c : cases) {
        const QString text = reasonText(Error{"in English", c.kind, "what the library said"});
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.starts))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("\nwhat the library said")));
        // The English message must give way to the translated sentence once the error has a kind.
        EXPECT_FALSE(text.contains(QStringLiteral("in English")));
    }
    // An error built from a message alone has no sentence of its own, so its message passes
    // through unchanged.
    EXPECT_EQ(reasonText(Error{"said as it is"}), QStringLiteral("said as it is"));
    // The plug-in's words hold their detail in place.
    EXPECT_EQ(reasonText(Error{"in English", ErrorKind::PluginNoFilter, "2"}),
        QString::fromUtf8("插件中没有第 2 个滤镜。"));
    EXPECT_TRUE(reasonText(Error{"in English", ErrorKind::PluginVersion, "4.1"})
                    .startsWith(QString::fromUtf8("插件的滤镜需要接口版本 4.1，")));
}

TEST(ErrorText, TheLowerFloorsGiveTheirErrorsAKind)
{
    test::ScratchFolder folder;
    // The file exists but holds plain text, so loading gets past the missing-file case and fails
    // in decoding.
    folder.write("broken.png", "these bytes are no picture");
    const auto missing = convert::loadPicture(folder / "gone.png", {});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, ErrorKind::Missing);
    const auto unreadable = convert::loadPicture(folder / "broken.png", {});
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.error().kind, ErrorKind::Unreadable);
    EXPECT_TRUE(reasonText(unreadable.error()).contains(QStringLiteral("broken.png")));
    // The parent folder does not exist, so the file cannot be created there.
    const auto refused = AtomicFile::create(folder / "no such folder" / "a.png");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, ErrorKind::NotWritable);
    const auto gone = readFile(folder / "gone.dia");
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().kind, ErrorKind::Missing);
    // Three parts joined by line feeds: the caller's headline, the sentence for the kind, and the
    // detail, here the path with the system's own error text.
    EXPECT_EQ(failureText(QStringLiteral("无法读取幻灯片。"), gone.error()),
        QStringLiteral("无法读取幻灯片。\n文件不存在或不是文件。\n")
            + QString::fromStdString((folder / "gone.dia").string())
            + QStringLiteral(": No such file or directory"));
}

} // namespace zel::widgets
