#include "widgets/Style.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace zel::widgets {

// A box is as wide as its caption needs, and a long line of text is never cut for it.
TEST(Style, MessageBoxesShowTheirWholeCaptionAndText)
{
    installStyle(*qApp);
    const QString longLine
        = QStringLiteral("/home/一位用户/Pictures/一张很长的名字的照片.txt 已被成功保存。");
    for (const QString& text : {QStringLiteral("请先选择区域。"), longLine}) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Zelmorand"), text);
        box.show();
        QApplication::processEvents();
        const QFontMetrics metrics(box.font());
        EXPECT_GE(box.width(), metrics.horizontalAdvance(box.windowTitle()) + 90)
            << text.toStdString();
        const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << text.toStdString();
        EXPECT_GE(label->width() * 2, QFontMetrics(label->font()).horizontalAdvance(text))
            << "the text may wrap once, never be cut";
        box.close();
    }
}

} // namespace zel::widgets
