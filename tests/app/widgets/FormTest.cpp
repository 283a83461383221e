/*
 * Drives dialogs the way a user would, through the widgets found inside them, and then looks at
 * the bound variables or the visible text. The form tests show that edits reach the bound
 * variables on accept and are dropped on reject or when a chooser is cancelled. The help test
 * opens topics and reads the page from the browser widget.
 */
#include "core/settings/JpegOptions.h"
#include "widgets/FormDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

namespace zel::widgets {

namespace {

// The controls are bound to the fields of the caller's options, so those must outlive the dialog.
class SmallDialog : public FormDialog
{
public:
    SmallDialog(core::JpegOptions& options, QWidget* parent)
        : FormDialog(QStringLiteral("test"), parent)
    {
        form().slider(QStringLiteral("质量"), options.quality, {1, 100});
        auto& comment = form().check(QStringLiteral("添加注释"), options.comment);
        // Ties the text field to the check box: it starts disabled when the comment flag is 0 and
        // opens once the box is checked.
        form().text(options.commentTxt, 511).enabledBy(comment);
    }
};

} // namespace

TEST(FormDialog, OkStoresTheControlsAndCancelStoresNothing)
{
    core::JpegOptions options;
    options.quality = 40;
    options.comment = 0;
    options.commentTxt = "old";
    {
        SmallDialog dialog(options, nullptr);
        dialog.show();
        auto* slider = dialog.findChild<QSlider*>();
        auto* edit = dialog.findChild<QLineEdit*>();
        ASSERT_TRUE(slider && edit);
        EXPECT_EQ(slider->value(), 40);
        EXPECT_FALSE(edit->isEnabled()) << "the comment text follows its check box";
        slider->setValue(90);
        dialog.reject();
    }
    EXPECT_EQ(options.quality, 40);
    {
        // A fresh dialog starts again from the stored values, so the rejected 90 of the first one
        // plays no part here.
        SmallDialog dialog(options, nullptr);
        dialog.show();
        dialog.findChild<QSlider*>()->setValue(90);
        // The box is picked by its caption, so the test does not depend on how many check boxes
        // the dialog has.
        for (auto* box : dialog.findChildren<QCheckBox*>())
            if (box->text().contains(QStringLiteral("注释")))
                box->setChecked(true);
        auto* edit = dialog.findChild<QLineEdit*>();
        EXPECT_TRUE(edit->isEnabled());
        edit->setText(QStringLiteral("转换"));
        dialog.accept();
    }
    EXPECT_EQ(options.quality, 90);
    EXPECT_EQ(options.comment, 1);
    EXPECT_EQ(options.commentTxt, "转换");
}

TEST(FormDialog, APathFieldOpensItsChooserUnderItsOwnTitle)
{
    std::string folder = "/tmp";
    FormDialog dialog(QStringLiteral("test"), nullptr);
    dialog.form()
        .path(QStringLiteral("文件夹:"), folder, Form::PathKind::Folder)
        .browseTitle(QStringLiteral("网页相册文件夹:"));
    dialog.show();
    QPushButton* browse = nullptr;
    for (auto* button : dialog.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("浏览..."))
            browse = button;
    ASSERT_NE(browse, nullptr);
    QString shownTitle;
    QTimer closer;
    // The click below opens a modal chooser and returns when that closes, so the chooser must be
    // dismissed from inside its own event loop. The timer fires every 20 ms and does nothing until
    // a file dialog is the active modal widget; without it the click would wait for a user.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            shownTitle = chooser->windowTitle();
            chooser->reject();
        }
    });
    closer.start(20);
    browse->click();
    EXPECT_EQ(shownTitle, QStringLiteral("网页相册文件夹:"));
    EXPECT_EQ(folder, "/tmp") << "a cancelled chooser changes nothing";
}

} // namespace zel::widgets

#include "widgets/Help.h"

#include <QApplication>
#include <QTextBrowser>

namespace zel::widgets {

TEST(Help, TopicsOpenTheirPageAndUnknownOnesTheContents)
{
    showHelp(nullptr, help::conversion);
    QTextBrowser* browser = nullptr;
    // The help window is looked up among the application's top-level widgets; hidden windows are
    // skipped so that a leftover one is not taken.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* found = window->findChild<QTextBrowser*>(); found && window->isVisible())
            browser = found;
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("批量转换")));
    showHelp(nullptr, QStringLiteral("no-such-topic"));
    // This reads the browser found after the first call, so the second call must show its page in
    // the same window.
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Zelmorand 帮助")));
    browser->window()->close();
}

} // namespace zel::widgets
