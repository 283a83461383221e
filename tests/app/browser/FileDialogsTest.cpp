/*
 * Drives the batch rename, copy/move and rename dialogs as a user would, by setting their fields
 * and pressing their buttons, and then judges the result by the files left on disk. Each test
 * writes small files whose text tells them apart, so a file that was replaced or lost shows up as
 * wrong content. Where a dialog may open a message box, an answering timer has to be alive before
 * the button is pressed, because the press does not return while a modal box is open.
 */
#include "browser/FileDialogs.h"
#include "browser/FileOperations.h"

#include "base/SafeFile.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace zel::browser {

namespace {

namespace fs = std::filesystem;

// A file that cannot be read gives "(missing)" instead of an empty text, so a lost file is not
// mistaken for an emptied one.
std::string contentOf(const fs::path& file)
{
    auto bytes = readFile(file);
    return bytes ? std::string(asText(asBytes(*bytes))) : std::string("(missing)");
}

// Answers every message box that opens with `answer` while it lives.
class BoxAnswers
{
public:
    explicit BoxAnswers(QMessageBox::StandardButton answer)
    {
        // A modal box runs its own event loop, which still delivers this timer, so the box can be
        // answered while the test waits inside the click. The answer is captured by value, and the
        // connection ends with the timer.
        QObject::connect(&timer_, &QTimer::timeout, [answer] {
            for (QWidget* shown : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(shown); box && box->isVisible()) {
                    // A box without the wanted button gives null here. It is then accepted, so
                    // that it cannot hold up the test for ever.
                    if (QAbstractButton* button = box->button(answer))
                        button->click();
                    else
                        box->accept();
                }
        });
        timer_.start(20);
    }

private:
    QTimer timer_;
};

// Takes the first button of the dialog's button box as OK, so a dialog used here must have such a
// box with OK in front.
void pressOk(QDialog& dialog)
{
    dialog.findChild<QDialogButtonBox*>()->buttons().front()->click();
}

} // namespace

TEST(BatchRename, TemplatesNumberTheRowsAndKeepEachExtension)
{
    const std::vector<std::string> names{"a.png", "b.jpg", "c.gif"};
    struct Case
    {
        std::string pattern;
        bool underscore;
        std::vector<std::string> expected;
    };
    // The marks set the number of digits: two give 00, while seven give only five. In "x#y#" the
    // text from the first mark on is dropped but both marks count, hence "x00". A pattern without
    // a mark would give every row the same name, so the result is an empty list.
    const std::vector<Case> cases{
        {"img##", true, {"img_00.png", "img_01.jpg", "img_02.gif"}},
        {"x#y#", false, {"x00.png", "x01.jpg", "x02.gif"}},
        {"p#######", false, {"p00000.png", "p00001.jpg", "p00002.gif"}},
        {"plain", false, {}},
    };
    for (const Case& each : cases)
        EXPECT_EQ(numberedNames(names, each.pattern, each.underscore), each.expected)
            << each.pattern;
    // Action 1 lowers the name and leaves the extension, 3 lowers both, and 6 raises both.
    EXPECT_EQ(changedCase("Photo.JPG", 1), "photo.JPG");
    EXPECT_EQ(changedCase("Photo.JPG", 3), "photo.jpg");
    EXPECT_EQ(changedCase("Photo.jpg", 6), "PHOTO.JPG");
}

TEST(BatchRename, ANameThatIsTakenLeavesBothFiles)
{
    test::ScratchFolder folder;
    const auto first = folder.write("a.png", std::string("first"));
    const auto second = folder.write("b.png", std::string("second"));
    folder.write("img_01.png", std::string("already there"));
    BatchRenameDialog dialog({first, second});
    dialog.useTemplate()->setChecked(true);
    dialog.pattern()->setText(QStringLiteral("img##"));
    dialog.underscore()->setChecked(true);
    dialog.test();
    // The preview numbers from 0, so the second row gets 01. It shows that name although a file on
    // disk already has it; the clash comes out only in the renaming.
    EXPECT_EQ(dialog.rows()->topLevelItem(1)->text(1), QStringLiteral("img_01.png"));
    dialog.renameAll();
    EXPECT_EQ(contentOf(folder / "img_00.png"), "first");
    EXPECT_EQ(contentOf(folder / "img_01.png"), "already there");
    EXPECT_EQ(contentOf(second), "second");
    // Only the second row fails. The first was renamed to img_00.png and stays so, which means a
    // batch with a clash is not rolled back.
    EXPECT_EQ(dialog.failures().size(), 1);
}

// A name that is no UTF-8 shows with a replacement mark, but the file keeps its own bytes.
TEST(BatchRename, ACaseChangeKeepsTheOtherBytesOfTheName)
{
    struct Case
    {
        const char* before;
        int action;
        const char* after;
    };
    // The byte e9 alone is not valid UTF-8, so a name taken from the shown text would lose it.
    // Action 2 lowers the extension, 4 raises the name and skips the byte it cannot read, and 3
    // lowers both. The "#" in the first name is plain text here, not a number mark.
    for (const Case& c : {Case{"caf\xe9 #2.BMP", 2, "caf\xe9 #2.bmp"},
             Case{"caf\xe9.png", 4, "CAF\xe9.png"}, Case{"猫 咪.JPG", 3, "猫 咪.jpg"}}) {
        test::ScratchFolder folder;
        const auto file = folder.write(c.before, std::string("picture"));
        BatchRenameDialog dialog({file});
        dialog.action()->setCurrentIndex(c.action);
        dialog.renameAll();
        EXPECT_EQ(contentOf(folder / c.after), "picture") << c.after;
        EXPECT_FALSE(fs::exists(file)) << c.before;
        EXPECT_TRUE(dialog.failures().isEmpty());
    }
}

TEST(CopyMoveDialog, ClashesFollowTheChoiceAndNothingIsLost)
{
    test::ScratchFolder source;
    test::ScratchFolder target;
    const auto kept = source.write("kept.png", std::string("new"));
    const auto moved = source.write("moved.png", std::string("moved"));
    target.write("kept.png", std::string("old"));
    BoxAnswers answers(QMessageBox::Ok);
    int choice = 1; // skip
    // With true the files are moved, so a skipped file must stay at its source while moved.png
    // leaves it.
    CopyMoveDialog dialog(true, {kept, moved}, choice);
    dialog.folder()->setText(QString::fromStdString(target.path().string()));
    pressOk(dialog);
    EXPECT_EQ(contentOf(target / "kept.png"), "old") << "skipped";
    EXPECT_EQ(contentOf(kept), "new") << "a skipped source stays";
    EXPECT_EQ(contentOf(target / "moved.png"), "moved");
    EXPECT_FALSE(fs::exists(moved));

    // Onto itself: the file stays whatever the choice.
    int replace = 2;
    // Replace is the harshest choice here: clearing the target first would delete the source
    // itself, since both are one file. The dialog reports a failure instead.
    CopyMoveDialog onto(true, {kept}, replace);
    onto.folder()->setText(QString::fromStdString(source.path().string()));
    pressOk(onto);
    EXPECT_EQ(contentOf(kept), "new");
    EXPECT_FALSE(onto.failures().isEmpty());
}

TEST(RenameDialog, ANewNameWithoutExtensionKeepsTheOldOneAndNoKeepsATakenName)
{
    test::ScratchFolder folder;
    const auto first = folder.write("a.png", std::string("a"));
    const auto second = folder.write("c.png", std::string("c"));
    folder.write("taken.png", std::string("taken"));
    BoxAnswers answers(QMessageBox::No);
    int choice = 0; // ask
    RenameDialog dialog({first, second}, choice);
    dialog.newName()->setText(QStringLiteral("b"));
    // The dialog takes its files one after the other. This press renames a.png to b.png, and the
    // next one already works on c.png.
    pressOk(dialog);
    dialog.newName()->setText(QStringLiteral("taken"));
    // The box about the taken name is answered with No, so c.png keeps its name and taken.png its
    // content. Only one pair is then in renamed(), whose second part is the new path.
    pressOk(dialog);
    EXPECT_EQ(contentOf(folder / "b.png"), "a");
    EXPECT_EQ(contentOf(folder / "taken.png"), "taken");
    EXPECT_EQ(contentOf(second), "c");
    ASSERT_EQ(dialog.renamed().size(), 1u);
    EXPECT_EQ(dialog.renamed().front().second, folder / "b.png");
}

// A folder named in another encoding shows a replacement mark; left as shown, it is the files'
// own folder, not a new one of that text.
TEST(RenameDialog, TheFilesOwnFolderKeepsItsBytes)
{
    test::ScratchFolder scratch;
    fs::create_directories(scratch / "caf\xe9");
    const auto file = scratch.write("caf\xe9/a.png", std::string("a"));
    // Boxes are answered with Yes, so a declined question cannot be what keeps a wrong folder from
    // appearing.
    BoxAnswers answers(QMessageBox::Yes);
    int choice = 0;
    RenameDialog dialog({file}, choice);
    dialog.newName()->setText(QStringLiteral("b"));
    pressOk(dialog);
    EXPECT_EQ(contentOf(scratch / "caf\xe9" / "b.png"), "a");
    EXPECT_FALSE(fs::exists(scratch / "caf\uFFFD"));
}

} // namespace zel::browser
