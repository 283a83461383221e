#include "ViewerPictures.h"

#include "support/TestSupport.h"
#include "viewer/ViewerWindow.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zel::viewer {

namespace {

// Accepts every modal dialog and box that opens while it lives, as a user pressing OK would.
class AcceptingUser
{
public:
    AcceptingUser()
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                seen_.push_back(box->text());
                box->accept();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                seen_.push_back(dialog->windowTitle());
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

// Puts a folder first on PATH for the life of the object.
class PathFirst
{
public:
    explicit PathFirst(const std::filesystem::path& folder)
        : old_(std::getenv("PATH"))
    {
        const std::string path = folder.string() + ":" + old_;
        ::setenv("PATH", path.c_str(), 1);
    }
    ~PathFirst() { ::setenv("PATH", old_.c_str(), 1); }

private:
    std::string old_;
};

} // namespace

TEST(ViewerOutput, MailAttachesACopyOfTheEditedPicture)
{
    zel::test::ScratchFolder folder;
    const auto record = folder / "arguments.txt";
    const auto fake = folder.write("xdg-email",
        "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + record.string() + "'\n");
    std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
    PathFirst path(folder.path());

    core::Settings settings;
    ViewerOptions options;
    ViewerWindow window(settings, options);
    window.showDocument(std::make_unique<Document>(test::patternPicture(30, 20), "holiday.png"));
    QImage edited = window.document()->current();
    edited.setPixelColor(3, 4, Qt::red);
    window.editTarget().pushEdit(edited);
    ASSERT_TRUE(window.command(282));

    std::ifstream in(record);
    std::string flag, attachment;
    std::getline(in, flag);
    std::getline(in, attachment);
    EXPECT_EQ(flag, "--attach");
    EXPECT_EQ(std::filesystem::path(attachment).filename(), "holiday.png");
    EXPECT_EQ(test::differingPixels(test::decodedByMagick(attachment), edited), 0);
    // A second mail never overwrites the attachment of the first.
    ASSERT_TRUE(window.command(282));
    std::ifstream again(record);
    std::getline(again, flag);
    std::getline(again, flag);
    EXPECT_NE(flag, attachment);
    EXPECT_TRUE(std::filesystem::exists(attachment));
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
        ASSERT_FALSE(user.seen().isEmpty());
        EXPECT_TRUE(user.seen().back().startsWith(QStringLiteral("Exe ")))
            << user.seen().back().toStdString();
    }
    EXPECT_EQ(colours, 256);
    EXPECT_EQ(program, folder / "beach");
    // No undo step: the reduced picture is the current version itself.
    EXPECT_EQ(window.document()->history().size(), 1u);
    EXPECT_EQ(window.document()->current().pixelColor(5, 5), QColor(Qt::black));
}

} // namespace zel::viewer
