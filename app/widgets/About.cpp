/*
 * Builds the about box: one column with the product's name, version and build date, the line about
 * the system, and an OK button that closes the box.
 */
#include "widgets/About.h"

#include "base/Version.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

namespace zel::widgets {

QString systemVersionLine()
{
    // Both places are filled in one pass, so a percent sign in the system's name is not taken for
    // a place.
    return QStringLiteral("系统版本: %1 (Linux %2)")
        .arg(QSysInfo::prettyProductName(), QSysInfo::kernelVersion());
}

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral(" Zelmorand"));
    auto* rows = new QVBoxLayout(this);
    // productVersion is read by pointer and length and needs no closing null. ZEL_BUILD_DATE has
    // to be a string literal, since QStringLiteral accepts nothing else.
    auto* text = new QLabel(
        QStringLiteral("Zelmorand %1 (%2)\n\n"
                       "浏览、显示并转换图像、视频、音频与文本文件，"
                       "编辑图像，发布相册与幻灯片。\n运行于 Linux 桌面。")
            .arg(QString::fromUtf8(productVersion.data(), qsizetype(productVersion.size())),
                QStringLiteral(ZEL_BUILD_DATE)));
    text->setWordWrap(true);
    rows->addWidget(text);
    rows->addWidget(new QLabel(systemVersionLine()));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    rows->addWidget(buttons);
}

} // namespace zel::widgets
