/*
 * Drives the viewer window's print, mail and self-showing commands from end to end, without a
 * printer, a mail program or a person. Modal dialogs are answered by AcceptingUser, which must be
 * alive before the command starts, since the command blocks until its dialog closes. Mailing and
 * program building go through ViewerServices callbacks, which the tests replace with ones that
 * record their arguments.
 */
#include "ViewerPictures.h"

#include "support/TestSupport.h"
#include "viewer/ViewerWindow.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace zel::viewer {

namespace {

// Accepts every modal dialog and box that opens while it lives, as a user pressing OK would.
class AcceptingUser
{
public:
    // A modal dialog runs its own event loop, in which this timer still fires. Every 20 ms it
    // looks for an active modal widget; with none open both casts give null and nothing happens.
    AcceptingUser()
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // QMessageBox derives from QDialog, so it has to be tested first; otherwise its title
            // would be recorded instead of its text.
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                seen_.push_back(box->text());
                box->accept();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                seen_.push_back(dialog->windowTitle());
                // The system's print dialog is cancelled: without a printer here it prints
                // nowhere (the printing routine's own tests write PDF files).
                if (dialog->inherits("QPrintDialog"))
                    dialog->reject();
                else
                    dialog->accept();
            }
        });
        timer_.start();
    }
    const QStringList& seen() const { return seen_; }

private:
    QTimer timer_;
    QStringList seen_;
};

} // namespace

TEST(ViewerOutput, PrintAsksForTheOptionsFirstWhenTheyAreToBeShown)
{
    core::Settings settings;
    ViewerOptions options;
    ViewerWindow window(settings, options);
    window.showDocument(std::make_unique<Document>(test::patternPicture(60, 40), "harbour.png"));
    for (const int shown : {1, 0}) {
        // The setting changes after the window was built, so the command must read the current
        // value each time it runs.
        settings.print.always_show = shown;
        // A new user for each round starts with an empty list of seen dialogs.
        AcceptingUser user;
        ASSERT_TRUE(window.command(459));
        QStringList expected{QStringLiteral(" Zelmorand 打印")};
        if (shown == 0)
            expected.clear();
        // One more dialog than the expected titles must open: two in all when the options are
        // shown, one when they are not.
        ASSERT_EQ(user.seen().size(), expected.size() + 1) << user.seen().join(u'|').toStdString();
        EXPECT_EQ(user.seen().mid(0, expected.size()), expected);
    }
}

TEST(ViewerOutput, MailAttachesACopyOfTheEditedPicture)
{
    zel::test::ScratchFolder folder;
    core::Settings settings;
    // The test doesn't create this folder; the mail command has to cope with that.
    settings.main.pathTemp = (folder / "temporary").string();
    ViewerOptions options;
    ViewerServices services;
    std::vector<std::filesystem::path> attached;
    services.mail = [&](const std::filesystem::path& file) {
        attached.push_back(file);
        return ok();
    };
    ViewerWindow window(settings, options, nullptr, services);
    window.showDocument(std::make_unique<Document>(test::patternPicture(30, 20), "holiday.png"));
    // QImage shares its pixels until it is written to, so setPixelColor changes this copy and
    // leaves the document's version alone until pushEdit.
    QImage edited = window.document()->current();
    edited.setPixelColor(3, 4, Qt::red);
    window.editTarget().pushEdit(edited);
    ASSERT_TRUE(window.command(282));
    ASSERT_TRUE(window.command(282));

    ASSERT_EQ(attached.size(), 2u);
    EXPECT_EQ(attached[0], folder / "temporary" / "holiday.png");
    EXPECT_EQ(test::differingPixels(test::decodedByMagick(attached[0]), edited), 0);
    // A second mail never overwrites the attachment of the first.
    EXPECT_NE(attached[1], attached[0]);
    EXPECT_TRUE(std::filesystem::exists(attached[0]));
    EXPECT_TRUE(std::filesystem::exists(attached[1]));
}

TEST(ViewerOutput, SelfShowingProgramReducesTheCurrentVersionInPlace)
{
    zel::test::ScratchFolder folder;
    core::Settings settings;
    settings.main.pathSaveImages = folder.path().string();
    ViewerOptions options;
    ViewerServices services;
    int colours = 0;
    std::filesystem::path program;
    // Stands in for the real builder: it notes the colour count and target, and returns an
    // all-black picture that is easy to recognise in the document afterwards.
    services.buildSelfShowing
        = [&](const QImage& picture, int chosen, const std::filesystem::path& target) {
              colours = chosen;
              program = target;
              QImage reduced = picture;
              reduced.fill(Qt::black);
              return Result<QImage>(reduced);
          };
    ViewerWindow window(settings, options, nullptr, services);
    window.showDocument(
        std::make_unique<Document>(folder / "beach.jpg", test::patternPicture(16, 16), 1, "JPEG"));
    {
        AcceptingUser user;
        ASSERT_TRUE(window.command(522));
        // Guards the call to back below, which needs a list that is not empty.
        ASSERT_FALSE(user.seen().isEmpty());
        EXPECT_TRUE(user.seen().back().startsWith(QStringLiteral("Exe ")))
            << user.seen().back().toStdString();
    }
    // The dialogs were accepted as they opened, so 256 is the preset choice.
    EXPECT_EQ(colours, 256);
    // The target is the picture's name without its .jpg extension.
    EXPECT_EQ(program, folder / "beach");
    // No undo step: the reduced picture is the current version itself.
    EXPECT_EQ(window.document()->history().size(), 1u);
    EXPECT_EQ(window.document()->current().pixelColor(5, 5), QColor(Qt::black));
}

} // namespace zel::viewer
