/*
 * Holds the format options dialogs to three rules: OK without changes keeps valid settings, Cancel
 * keeps everything, and a refused OK stores nothing and puts the focus on the field at fault. The
 * settings and the global run options are flattened into one map of names and texts before and
 * after, so a stray change anywhere in them shows up. The first two rules run for each dialog in
 * allOptionsDialogs(), the third over a table of cases.
 */
#include "formats/OptionsDialogs.h"
#include "core/settings/SettingsStore.h"
#include "formats/RunOptions.h"
#include "support/TestSupport.h"
#include "widgets/FormDialog.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace zel::formats {

namespace {

using core::OptionsDialog;

std::map<std::string, std::string> flatten(const core::Settings& settings)
{
    std::map<std::string, std::string> values;
    core::forEachGroup(settings, [&](const auto& group) {
        using Group = std::decay_t<decltype(group)>;
        // Each field holds a pointer to an int or a string member. Walking the groups' own field
        // lists means that a setting added there is compared without a change here.
        for (const auto& field : Group::fields()) {
            const std::string name = std::string(Group::key) + "/" + std::string(field.name);
            if (auto number = std::get_if<int Group::*>(&field.member))
                values[name] = std::to_string(group.*(*number));
            else
                values[name] = group.*std::get<std::string Group::*>(field.member);
        }
    });
    // The run options live outside Settings, in one object shared by the whole program, so they
    // have to be added by hand; a new one needs its line here.
    values["run/aviFileName"] = runOptions().aviFileName;
    values["run/logoFormat"] = std::to_string(runOptions().logoFormat);
    values["run/gifTolerance"] = std::to_string(runOptions().gifTolerance);
    return values;
}

// Settings that every dialog can show as they are: those of a new user, with the numbers whose
// fallback of 0 names no row or is outside its range set to a value in range.
core::Settings validSettings()
{
    const test::ScratchFolder folder;
    // Nothing has written registry.ini in the fresh folder, so the load gives the defaults.
    core::Settings settings
        = core::SettingsStore(folder / "registry.ini", folder.path()).load().value();
    // A number that its dialog can't show would be replaced by what the control shows instead, and
    // OK would store that, failing the test for unchanged settings.
    settings.jpeg.colorspace = 102;
    settings.jpeg2000.quality = -1;
    settings.jpeg2000.rate = 20;
    settings.jpeg2000.file_size = -1;
    settings.tiff.compression = 5;
    settings.tiff.nbcolors = 255;
    settings.tiff.dpi_horizontal = 72;
    settings.tiff.dpi_vertical = 72;
    settings.pdf.compression = 3;
    settings.pdf.dpi = 72;
    settings.eps.eps_type = 17;
    settings.eps.compression_type = 3;
    settings.gif.type = 26;
    settings.gif.nbcolors = 256;
    settings.png.png_type = 2;
    settings.png.nbcolors = 256;
    settings.png.transparency = 0;
    settings.jpm.compression = 5;
    settings.jpm.downsampling_background = 1;
    settings.jpm.downsampling_foreground = 1;
    settings.jpm.downsampling_preview = 2;
    settings.jpm.downsampling_thumbnail = 4;
    settings.jpm.background_coder = 1;
    settings.avi.fit = 2;
    settings.mpeg.nb_seconds = 3;
    settings.mpegAvi.layer = 2;
    settings.mpegAvi.audio_bitrate = 128;
    settings.mpegAvi.system_byterate_parm = 1150;
    settings.mpegAvi.vbv_buffer = 20;
    settings.mpegAvi.frame_rate = 3;
    settings.swf.width = -1;
    settings.swf.height = -1;
    settings.mp3.samplesPerSec = 44100;
    settings.mp3.bitsPerSample = 128;
    settings.wav.samplesPerSec = 44100;
    settings.wav.bitsPerSample = 160000;
    settings.wav.stereo = 1;
    settings.bmp.nbcolors = 255;
    settings.fpx.factor = 75;
    settings.ico.size = 32;
    settings.ico.nbcolors = 8;
    settings.targa.nbcolors = 255;
    settings.txt.buffer = "@%#*+=-:. ";
    settings.lame.bitrate = 128;
    settings.lame.max_vbr = 256;
    // Set on each call because the run options outlive a test: the AVI case below clears this
    // name, and the next call puts it back.
    runOptions().aviFileName = "film";
    return settings;
}

QString refusalOf(QDialog* dialog)
{
    if (auto* form = qobject_cast<widgets::FormDialog*>(dialog))
        return form->refusal();
    if (auto* sheet = qobject_cast<widgets::FormSheet*>(dialog))
        return sheet->refusal();
    // A dialog of neither class gives a null string, which compares equal to "no refusal"; its
    // result code must then tell whether OK went through.
    return {};
}

// Changes every control the user can reach.
void touchEverything(QWidget* dialog)
{
    // Check boxes come first, since ticking one may enable other controls.
    for (auto* box : dialog->findChildren<QCheckBox*>())
        if (box->isEnabled())
            box->toggle();
    // No selection is -1, and -1 % 2 is -1 in C++, which would lead to the index count(), one past
    // the end. With max() a list of 5 without a selection goes to row 4, and an empty list stays
    // at -1.
    for (auto* list : dialog->findChildren<QComboBox*>())
        list->setCurrentIndex(list->count() - 1 - std::max(list->currentIndex(), 0) % 2);
    // setValue() clamps, so adding 1 at the maximum would change nothing; there the number goes to
    // the minimum instead.
    for (auto* number : dialog->findChildren<QSpinBox*>())
        number->setValue(
            number->value() == number->maximum() ? number->minimum() : number->value() + 1);
    for (auto* slider : dialog->findChildren<QSlider*>())
        slider->setValue(slider->minimum());
    // A spin box has a line edit of its own as a child. Adding a letter to it would spoil the
    // number just set, so it is left out.
    for (auto* edit : dialog->findChildren<QLineEdit*>())
        if (!qobject_cast<QAbstractSpinBox*>(edit->parent()))
            edit->setText(edit->text() + QStringLiteral("改"));
    // Checking one button unchecks the others in its group: with A checked out of A, B and C, the
    // walk checks B, then C, and ends on C.
    for (auto* button : dialog->findChildren<QRadioButton*>())
        if (button->isEnabled() && !button->isChecked())
            button->setChecked(true);
}

class EveryDialog : public ::testing::TestWithParam<OptionsDialog>
{
};

} // namespace

TEST_P(EveryDialog, OkWithoutChangesKeepsEveryValidSetting)
{
    core::Settings settings = validSettings();
    const auto before = flatten(settings);
    auto dialog = makeOptionsDialog(GetParam(), settings, nullptr);
    dialog->show();
    dialog->accept();
    // Compared as text so that a failure prints the reason for the refusal.
    EXPECT_EQ(refusalOf(dialog.get()), QString());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const auto after = flatten(settings);
    // Compared one by one, so a failure names the setting that changed.
    for (const auto& [name, value] : before)
        EXPECT_EQ(after.at(name), value) << name;
}

TEST_P(EveryDialog, CancelAfterChangingEverythingKeepsEverything)
{
    core::Settings settings = validSettings();
    const auto before = flatten(settings);
    auto dialog = makeOptionsDialog(GetParam(), settings, nullptr);
    dialog->show();
    touchEverything(dialog.get());
    dialog->reject();
    // Also catches a dialog that writes to the settings while its controls change, before any OK.
    EXPECT_EQ(flatten(settings), before);
}

// Each TEST_P above runs once for each dialog in the list.
INSTANTIATE_TEST_SUITE_P(Formats, EveryDialog, ::testing::ValuesIn(allOptionsDialogs()));

TEST(OptionsDialogs, ARefusalNamesTheFieldAndFocusesIt)
{
    struct Case
    {
        OptionsDialog which;
        std::function<void(core::Settings&)> prepare;
        QString refusal;
        // Runs after the dialog is shown, for a fault that has to be entered through a control.
        // Left empty in most cases, and an empty std::function throws when called, so it is tested
        // first.
        std::function<void(QDialog*)> act = {};
    };
    const std::vector<Case> cases{
        {OptionsDialog::Jpeg,
            [](core::Settings& s) {
                s.jpeg.comment = 1;
                s.jpeg.commentTxt.clear();
            },
            QStringLiteral("请输入注释...")},
        {OptionsDialog::Tiff,
            [](core::Settings& s) {
                s.tiff.author = 1;
                s.tiff.authorTxt.clear();
            },
            QStringLiteral("“添加作者名”选项被选中但未输入内容...")},
        {OptionsDialog::Gif,
            [](core::Settings& s) {
                s.gif.comment = 1;
                s.gif.commentTxt.clear();
            },
            QStringLiteral("请输入注释。")},
        {OptionsDialog::Png,
            [](core::Settings& s) {
                s.png.comment = 1;
                s.png.commentTxt.clear();
            },
            QStringLiteral("别把注释给忘了...")},
        {OptionsDialog::Avi, [](core::Settings&) { runOptions().aviFileName.clear(); },
            QStringLiteral("请输入 AVI 文件名。")},
        {OptionsDialog::Mpeg,
            [](core::Settings& s) {
                s.mpeg.texture = 1;
                s.mpeg.texture_name.clear();
            },
            QStringLiteral("请输入纹理名称。")},
        {OptionsDialog::AsciiArt,
            [](core::Settings& s) {
                // The settings are complete as prepared; the 0 is entered later in the second spin
                // box that findChildren() returns. A spin box added ahead of it would shift that
                // index.
                s.txt.width = 80;
                s.txt.height = 40;
                s.txt.buffer = "#";
            },
            QStringLiteral("请输入宽度和高度值。"),
            [](QDialog* dialog) { dialog->findChildren<QSpinBox*>().at(1)->setValue(0); }},
        {OptionsDialog::AsciiArt, [](core::Settings& s) { s.txt.buffer.clear(); },
            QStringLiteral("请输入用于创建 ASCII 文件的文本。")},
        {OptionsDialog::Jpm,
            [](core::Settings& s) {
                // Here no field is empty: the combination of coders is refused, so the focus
                // belongs on a radio button.
                s.jpm.bitonal_coder = 0;
                s.jpm.background_coder = 0;
                s.jpm.foreground_coder = 1;
            },
            QStringLiteral("无法在没有双调层的情况下压缩前景")},
    };
    for (const Case& c : cases) {
        core::Settings settings = validSettings();
        c.prepare(settings);
        // Taken after prepare(), so the faulty values themselves must survive the refusal.
        const auto before = flatten(settings);
        auto dialog = makeOptionsDialog(c.which, settings, nullptr);
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        dialog->show();
        if (c.act)
            c.act(dialog.get());
        dialog->accept();
        EXPECT_EQ(refusalOf(dialog.get()), c.refusal);
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        // A dialog's focusWidget() is the child that last asked for the focus, even if the window
        // is not active, so no real window focus is needed.
        QWidget* focused = dialog->focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(focused->isEnabled());
        // A field on a hidden page would fail here: the dialog must bring the page to the front as
        // well.
        EXPECT_TRUE(focused->isVisible());
        // The focus is on the empty field, or on the choice that was refused.
        if (auto* edit = qobject_cast<QLineEdit*>(focused))
            EXPECT_TRUE(edit->text().isEmpty());
        else if (auto* number = qobject_cast<QSpinBox*>(focused))
            EXPECT_EQ(number->value(), 0);
        else
            EXPECT_TRUE(qobject_cast<QRadioButton*>(focused)) << focused->metaObject()->className();
        EXPECT_EQ(flatten(settings), before) << "a refused OK stores nothing";
        // accept() comes back with the refusal box still open, so it is closed before its dialog
        // is destroyed and the next case begins.
        for (auto* box : dialog->findChildren<QMessageBox*>())
            box->close();
    }
}

} // namespace zel::formats
