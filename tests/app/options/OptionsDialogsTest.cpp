/*
 * Drives the options dialogs, reading settings, preference sheets and format lists as a user
 * would, then judges what they leave in the settings and what the conversion makes of it. Most
 * tests follow one path: settings are prepared, a dialog is built on them and shown, its controls
 * are worked, OK or Cancel is called, and the settings are compared as flat name-to-text maps
 * taken before and after. The choice tests go further and turn the stored settings into writer
 * options, or into a converted file that an outside program reads back. The run options live
 * outside the settings and are shared by the tests in a process, so the helper that makes valid
 * settings also puts the AVI file name back.
 */
#include "options/OptionsDialogs.h"
#include "convert/Conversion.h"
#include "convert/OptionsFromSettings.h"
#include "core/formats/SupportedFormats.h"
#include "core/settings/SettingsStore.h"
#include "magick/Image.h"
#include "options/RunOptions.h"
#include "options/audio/AudioOptionsDialogs.h"
#include "options/lists/OptionalModulesDialog.h"
#include "options/lists/SupportedFormatsDialog.h"
#include "options/preferences/FtpPassword.h"
#include "options/preferences/PreferenceSheets.h"
#include "options/reading/ReadingSettingsDialog.h"
#include "support/TestSupport.h"
#include "widgets/FormDialog.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace zel::options {

namespace {

using core::OptionsDialog;

// Turns the settings into one map from "KEY/name" to text, so that a single comparison covers all
// groups, including those a dialog has no business touching. A field is seen here only if its
// group lists it in fields().
std::map<std::string, std::string> flatten(const core::Settings& settings)
{
    std::map<std::string, std::string> values;
    core::forEachGroup(settings, [&](const auto& group) {
        using Group = std::decay_t<decltype(group)>;
        for (const auto& field : Group::fields()) {
            // The group's key is part of the name because field names repeat between groups:
            // "ICO/nbcolors" and "TIFF/nbcolors" would otherwise fall on one entry.
            const std::string name = std::string(Group::key) + "/" + std::string(field.name);
            // The member is a variant of two member pointers. get_if returns a pointer to the int
            // one or null, hence the double dereference, and std::get in the other branch throws
            // if a third kind of field is ever added.
            if (auto number = std::get_if<int Group::*>(&field.member))
                values[name] = std::to_string(group.*(*number));
            else
                values[name] = group.*std::get<std::string Group::*>(field.member);
        }
    });
    // These three belong to the run and not to the settings. Without them a dialog that writes to
    // the run options on Cancel, or loses them on OK, would pass unnoticed.
    values["run/aviFileName"] = runOptions().aviFileName;
    values["run/logoFormat"] = std::to_string(runOptions().logoFormat);
    values["run/gifTolerance"] = std::to_string(runOptions().gifTolerance);
    return values;
}

// Settings that every dialog can show as they are: those of a new user, with the numbers whose
// fallback of 0 names no row or is outside its range set to a value in range.
core::Settings validSettings()
{
    // Nothing has written a registry.ini into the scratch folder, so load() gives what a new user
    // has. The settings are returned by value and do not need the folder afterwards.
    const test::ScratchFolder folder;
    core::Settings settings
        = core::SettingsStore(folder / "registry.ini", folder.path()).load().value();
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
    // The colour -1 has to come back from an untouched dialog as -1, and not as a real colour such
    // as 0, which is black.
    settings.gif.color = -1; // no transparency is the colour -1
    settings.png.color = -1;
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
    // In spite of its name this field holds the rate that the WAV dialog's byte-rate list shows in
    // thousands: 128000 is shown as "128" in the WAV test at the end. The MP3 field of the same
    // name above holds 128 itself.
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
    // The AVI dialog refuses an empty name, and an earlier test may have cleared this one, since
    // the run options outlast a test's settings. Each call here puts it back.
    runOptions().aviFileName = "film";
    return settings;
}

// The names whose values differ, with both values.
std::string changes(const std::map<std::string, std::string>& before,
    const std::map<std::string, std::string>& after)
{
    // Both maps come from flatten() and so have the same names; at() would throw for a name
    // missing from `after`. Equal maps give an empty text, and a difference gives a line such as
    // "ICO/nbcolors: 8 -> 24", so a failed comparison with "" prints all the changes at once.
    std::string changed;
    for (const auto& [name, value] : before)
        if (after.at(name) != value)
            changed += name + ": " + value + " -> " + after.at(name) + "\n";
    return changed;
}

// Reads the refusal from either of the two form bases. A dialog that is neither also gives an
// empty text, so an empty answer alone does not prove that OK was taken; the callers look at
// result() or at the stored settings too.
QString refusalOf(QDialog* dialog)
{
    if (auto* form = qobject_cast<widgets::FormDialog*>(dialog))
        return form->refusal();
    if (auto* sheet = qobject_cast<widgets::FormSheet*>(dialog))
        return sheet->refusal();
    return {};
}

// Changes every control the user can reach.
void touchEverything(QWidget* dialog)
{
    for (auto* box : dialog->findChildren<QCheckBox*>())
        if (box->isEnabled())
            box->toggle();
    for (auto* list : dialog->findChildren<QComboBox*>())
        list->setCurrentIndex(list->count() - 1 - std::max(list->currentIndex(), 0) % 2);
    // setValue() clamps to the range, so adding 1 at the maximum would change nothing. A box that
    // stands there goes to its minimum instead: in a range of 0 to 10, a 10 becomes 0 and a 4
    // becomes 5.
    for (auto* number : dialog->findChildren<QSpinBox*>())
        number->setValue(
            number->value() == number->maximum() ? number->minimum() : number->value() + 1);
    for (auto* slider : dialog->findChildren<QSlider*>())
        slider->setValue(slider->minimum());
    // A spin box has a line edit of its own as a child, which findChildren() returns as well. It
    // is passed over here because the loop above has already changed its box, and text typed into
    // it would bypass the box's value.
    for (auto* edit : dialog->findChildren<QLineEdit*>())
        if (!qobject_cast<QAbstractSpinBox*>(edit->parent()))
            edit->setText(edit->text() + QStringLiteral("改"));
    for (auto* button : dialog->findChildren<QRadioButton*>())
        if (button->isEnabled() && !button->isChecked())
            button->setChecked(true);
}

// Runs each of its tests once for each dialog kind. It holds no state: a test builds its own
// settings, so the order of the tests and a failure in one do not change the settings of another.
class EveryDialog : public ::testing::TestWithParam<OptionsDialog>
{
};

// A dialog's case is named after the first target row that opens it.
std::string dialogName(OptionsDialog dialog)
{
    // The order of this table decides the name when rows of more than one category open the same
    // dialog: the first category listed here wins, and in it the first row. Its word keeps apart
    // an extension that two categories share.
    const std::pair<core::Category, std::string_view> categories[] = {
        {core::Category::Images, "Images"},
        {core::Category::Audio, "Audio"},
        {core::Category::Video, "Video"},
        {core::Category::Text, "Text"},
    };
    // For a picture row with the extension ".jpg" the text handed to caseName() is "Images.jpg".
    // GoogleTest takes only letters, digits and underscores in a case name, so the raw text with
    // its dot would not do.
    for (const auto& [category, word] : categories)
        for (const core::TargetRow& row : core::targetRows(category))
            if (row.dialog == dialog)
                return test::caseName(std::string(word) + std::string(row.extension));
    // A dialog that no row opens still needs a name of its own, because GoogleTest demands that
    // the names in a suite differ. The number of the enum value provides that.
    return "Dialog" + std::to_string(int(dialog));
}

} // namespace

// The round trip of an untouched dialog: what it reads on opening must be what it stores on OK.
// Values outside a control's range would be clamped on the way, which is why this starts from
// validSettings() and not from the plain settings of a new user.
TEST_P(EveryDialog, OkWithoutChangesKeepsEveryValidSetting)
{
    core::Settings settings = validSettings();
    const auto before = flatten(settings);
    auto dialog = makeOptionsDialog(GetParam(), settings, nullptr);
    dialog->show();
    dialog->accept();
    // The refusal is compared before the result, so that a refused OK prints its own words and not
    // just a wrong result code.
    EXPECT_EQ(refusalOf(dialog.get()), QString());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const auto after = flatten(settings);
    // All groups are compared, not only the one the dialog shows, so that a value stored into a
    // neighbouring group is found too. Each name is its own expectation, and one failure does not
    // hide the next.
    for (const auto& [name, value] : before)
        EXPECT_EQ(after.at(name), value) << name;
}

// Working the controls also runs their signal handlers. A handler that wrote straight into the
// settings, without waiting for OK, would show up here as a change that Cancel did not take back.
TEST_P(EveryDialog, CancelAfterChangingEverythingKeepsEverything)
{
    core::Settings settings = validSettings();
    const auto before = flatten(settings);
    auto dialog = makeOptionsDialog(GetParam(), settings, nullptr);
    dialog->show();
    touchEverything(dialog.get());
    dialog->reject();
    EXPECT_EQ(changes(before, flatten(settings)), "");
}

namespace {

// A settings group handed to a writer whole, as "name=value" words.
template <typename Group> std::string wholeGroup(const Group& group)
{
    // Going through fields() means that a field added to the group joins the text without an edit
    // here. An empty string still leaves its "name=", so a missing value and a missing field do
    // not look alike.
    std::string words;
    for (const auto& field : Group::fields()) {
        words += std::string(field.name) + "=";
        if (auto number = std::get_if<int Group::*>(&field.member))
            words += std::to_string(group.*(*number));
        else
            words += group.*std::get<std::string Group::*>(field.member);
        words += " ";
    }
    return words;
}

// Everything a target row's writer is handed, as one line.
std::string writerOptions(const convert::TargetOptions& o)
{
    // The line serves as a fingerprint: two choices count as the same when their lines are equal.
    // A member of the target options that a dialog can set must therefore be printed here, or
    // choices that differ only in it are reported as writing alike.
    std::ostringstream line;
    // The labels do more than help the reader: without them neighbouring numbers could run
    // together, 25 and 6 giving the same digits as 2 and 56.
    line << "quality=" << o.quality << " colours=" << o.colours << " depth=" << o.depth
         << " ofSource=" << o.depthOfSource << " size=" << o.width << "x" << o.height
         << " filter=" << o.filter << " compression=" << o.compression << " delay=" << o.gifDelay
         << " loop=" << o.gifLoop << " icon=" << o.iconSize << "/" << o.iconBits
         << " paper=" << o.pdf.paper << " landscape=" << o.pdf.landscape
         << " centre=" << o.pdf.centre << " at=" << o.pdf.x << "," << o.pdf.y
         << " density=" << o.pdf.density << " pdfCompression=" << int(o.pdf.compression)
         << " coder=" << o.coder << " zipped=" << o.compressProperties << " dpi=" << o.densityX
         << "," << o.densityY << " units=" << o.units << " interlace=" << o.interlace
         << " transparent=" << o.transparentColour << "/" << o.transparentFuzz
         << " jp2=" << o.jp2Kilobytes << "/" << o.jp2Ratio << " logo=" << o.logoKind
         << " fps=" << o.framesPerSecond << " eps=" << o.epsType << "/" << o.epsCompression
         << " refusal=" << o.refusal;
    for (const auto& [name, value] : o.properties)
        line << " " << name << "=" << value;
    // A minus marks a profile to be removed and a plus, below, one to be added, so that the same
    // kind of profile in the two lists gives two different lines.
    for (const auto& word : o.removeProfiles)
        line << " -" << word;
    for (const auto& [kind, file] : o.addProfiles)
        line << " +" << kind << "=" << file.string();
    for (const auto& word : o.pictureOptions)
        line << " " << word;
    for (const auto& word : o.programWords)
        line << " " << word;
    line << " " << wholeGroup(o.jpm) << wholeGroup(o.asciiArt) << wholeGroup(o.ecw);
    return line.str();
}

// The picture, film and text rows that a dialog's options go to.
std::vector<const core::TargetRow*> rowsOpening(OptionsDialog dialog)
{
    // Audio is left out on purpose: a sound dialog gives an empty list here, and the choice test
    // takes that as its sign to skip. The pointers refer to the rows themselves, so they rely on
    // targetRows() handing out rows that outlive the loop.
    std::vector<const core::TargetRow*> rows;
    for (const core::Category category :
        {core::Category::Images, core::Category::Video, core::Category::Text})
        for (const core::TargetRow& row : core::targetRows(category))
            if (row.dialog == dialog)
                rows.push_back(&row);
    return rows;
}

// The dialogs whose choices reach the conversion by another way than the writer options.
std::string_view handedOtherwise(OptionsDialog dialog)
{
    // The text returned is the reason printed for a skipped test, and an empty one means that the
    // dialog is tested. A new dialog falls to the default and is tested until it is given a case
    // here.
    switch (dialog) {
    case OptionsDialog::Avi:
        return "the batch asks for the film's frame size and fit before it writes one film";
    case OptionsDialog::MpegEncoder:
        return "the film route reads the encoder's frame rate and size itself";
    case OptionsDialog::WindowsLogo:
        return "the logo kind lives for the run and is handed to the conversion by the program";
    case OptionsDialog::FlashPix:
        return "no FlashPix writer is packaged, and the row says so";
    default:
        return {};
    }
}

// The dialog opened afresh on valid settings, its control `index` of that kind chosen by `choose`,
// confirmed; what the target row's writer is then handed, or empty when OK was refused.
// What the rows that the dialog's options go to are handed with these settings.
std::string writerOptionsOf(OptionsDialog which, const core::Settings& settings)
{
    // One dialog can serve several rows, and a choice may matter to just one of them. Joining the
    // lines of all the rows, each led by its extension, lets a difference in any one of them tell
    // two choices apart.
    std::string options;
    for (const core::TargetRow* row : rowsOpening(which))
        options += std::string(row->extension) + ": "
            + writerOptions(convert::targetOptionsFrom(settings, *row)) + "\n";
    return options;
}

// The settings after the dialog, opened afresh, had its control `index` of that kind chosen by
// `choose` and was confirmed; nothing when OK was refused.
template <typename Control>
std::optional<core::Settings> settingsAfter(
    OptionsDialog which, qsizetype index, const std::function<void(Control*)>& choose)
{
    // Each call starts from new valid settings and a new dialog, so choices do not pile up: what
    // differs between two results comes from the one control that was worked.
    core::Settings settings = validSettings();
    // A transparency chosen with its colour, so that the switch has something to make clear.
    settings.gif.color = settings.png.color = 0xFFFFFF;
    auto dialog = makeOptionsDialog(which, settings, nullptr);
    dialog->show();
    // The index counts controls in the order findChildren() gives them. The caller took it from
    // another dialog of the same kind, so it names the same control only while a dialog builds its
    // controls in the same order each time.
    choose(dialog->findChildren<Control*>().at(index));
    dialog->accept();
    // accept() can return with a refusal's box still open as a child of the dialog. It is closed
    // here so that no window is left over when the next choice opens its own dialog.
    for (auto* box : dialog->findChildren<QMessageBox*>())
        box->close();
    // A refused choice has stored nothing, so handing back the settings would make it look like
    // the untouched state. The empty result tells the caller to leave this choice out of the
    // comparison.
    if (dialog->result() != QDialog::Accepted)
        return std::nullopt;
    return settings;
}

// The numbers of the settings that hold `code`, as "KEY/name", set to a code that no row has.
std::vector<std::string> numbersHolding(const core::Settings& settings, int code)
{
    // The comparison is by text over all groups, so a small code such as 2 usually brings in
    // fields that have nothing to do with the list. The caller narrows the names down over several
    // rows.
    std::vector<std::string> names;
    for (const auto& [name, value] : flatten(settings))
        if (value == std::to_string(code))
            names.push_back(name);
    return names;
}

// The lists whose codes that no row has are written as one of their rows, by design: the row
// that asks for what the writer does when left alone.
std::string writesUnknownCodesAs(std::string_view number)
{
    const std::pair<std::string_view, std::string_view> rows[] = {
        {"PDF/compression", "无压缩"}, // the pixels as they stand
        {"ICO/nbcolors", "256"}, // the icon writer's own 8 bits a pixel
        {"JPEG/colorspace", "RGB"}, // the colours as read
        {"TARGA/nbcolors", "1600 万"}, // every colour kept
        {"TIFF/nbcolors", "1600 万"},
    };
    // The answer is compared with the text the list shows, so the words in the table must match
    // the row exactly. For "ICO/nbcolors" it is "256"; an empty answer means that no row may write
    // as an unknown code does.
    for (const auto& [name, row] : rows)
        if (name == number)
            return std::string(row);
    return {};
}

// The way back from a name that flatten() made: the same "KEY/name" is built for each field until
// one fits. Only int fields are written; the name of a string field or of a run option changes
// nothing and gives no error.
void setNumber(core::Settings& settings, const std::string& name, int value)
{
    core::forEachGroup(settings, [&](auto& group) {
        using Group = std::decay_t<decltype(group)>;
        for (const auto& field : Group::fields())
            if (std::string(Group::key) + "/" + std::string(field.name) == name)
                if (auto number = std::get_if<int Group::*>(&field.member))
                    group.*(*number) = value;
    });
}

} // namespace

// Each row of every list and each radio button of a dialog hands the writer options of its own: a
// stored code that the conversion has no case for would write as another row does.
TEST_P(EveryDialog, EveryOfferedChoiceReachesTheWriterAsItsOwn)
{
    // The two skips come before any dialog is opened. Sound dialogs end here because rowsOpening()
    // does not look at audio rows.
    if (rowsOpening(GetParam()).empty())
        GTEST_SKIP() << "a sound's options, which reach its encoder as the numbers they show";
    if (const std::string_view why = handedOtherwise(GetParam()); !why.empty())
        GTEST_SKIP() << why;
    // This dialog is only read, for its controls, their texts and their codes; the choices are
    // made in new dialogs inside settingsAfter(). Its settings are declared first so that they
    // outlive it, since a dialog stores into the settings it was opened on.
    core::Settings shownSettings = validSettings();
    const auto shown = makeOptionsDialog(GetParam(), shownSettings, nullptr);
    shown->show();
    const auto before = flatten(validSettings());
    const auto lists = shown->findChildren<QComboBox*>();
    for (qsizetype index = 0; index < lists.size(); ++index) {
        // A list greyed on opening offers the user no choice, so its rows need not write
        // differently.
        if (!lists[index]->isEnabled())
            continue;
        // Maps what the writers are handed to the row that first led to it. It starts empty for
        // each list, because rows of two different lists may well leave the same options: the row
        // already chosen in each does.
        std::map<std::string, QString> written;
        // The settings that each row stores, and the numbers that hold each row's code: the
        // list's own number.
        std::vector<std::pair<int, std::string>> stored; // row, what the writers are handed
        std::optional<std::vector<std::string>> holders;
        std::vector<core::Settings> rowSettings;
        for (int choice = 0; choice < lists[index]->count(); ++choice) {
            const auto settings = settingsAfter<QComboBox>(
                GetParam(), index, [choice](QComboBox* list) { list->setCurrentIndex(choice); });
            if (!settings)
                continue;
            const std::string options = writerOptionsOf(GetParam(), *settings);
            const std::string text = lists[index]->itemText(choice).toStdString();
            // emplace() leaves an existing entry alone and reports it, so `earlier` is the first
            // row with these options and the message can name both rows of a clash.
            const auto [earlier, fresh] = written.emplace(options, QString::fromStdString(text));
            EXPECT_TRUE(fresh) << "\"" << text << "\" writes as \"" << earlier->second.toStdString()
                               << "\" does: " << options;
            // Only a row whose data reads as a number has a code to look up. A row that stores a
            // word, or has no data, has been checked for a clash above and takes no part in what
            // follows.
            bool isCode = false;
            const int code = lists[index]->itemData(choice).toInt(&isCode);
            if (!isCode)
                continue;
            // Finds the list's own number by elimination. The valid settings hold 5 both for the
            // TIFF and for the JPM compression, so a TIFF row with code 5 matches at least those
            // two; the next row stores another code, JPM still holds 5 and drops out, and the TIFF
            // number stays.
            std::vector<std::string> names = numbersHolding(*settings, code);
            if (holders)
                std::erase_if(names, [&](const std::string& name) {
                    return std::find(holders->begin(), holders->end(), name) == holders->end();
                });
            // Set on the first row as it is and on later rows as the names common to all so far.
            // It can only shrink, and it ends empty when no single number follows the list.
            holders = names;
            stored.emplace_back(choice, options);
            rowSettings.push_back(*settings);
        }
        // Each stored code has a case of its own: a code that no row has writes otherwise.
        if (!holders || holders->size() != 1 || stored.size() < 2)
            continue;
        // Exactly one number has followed the list through at least two rows, so it is taken as
        // the one the list stores. With a single row, a number that merely happened to hold the
        // same value could not be told from it.
        const std::string& number = holders->front();
        for (size_t at = 0; at < stored.size(); ++at) {
            // Starts from the settings of this very row and replaces the one number, so any
            // difference in the options is due to that number and to nothing else.
            core::Settings unknown = rowSettings[at];
            setNumber(unknown, number, -7777);
            const std::string text = lists[index]->itemText(stored[at].first).toStdString();
            if (writesUnknownCodesAs(number) == text)
                continue;
            // If the options stay the same, the conversion does not tell this row's code from an
            // unknown one. That can hide behind the first check, since a single row without a case
            // of its own still differs from all the others.
            EXPECT_NE(writerOptionsOf(GetParam(), unknown), stored[at].second)
                << "\"" << text << "\" (" << number << ") writes as a code that no row has";
        }
    }
    const auto buttons = shown->findChildren<QRadioButton*>();
    // The parent widget is part of the key because a dialog can hold several groups of buttons.
    // Choosing the button that is already set in each of two groups leaves the same options twice,
    // and that is no clash; within one parent it is.
    std::map<std::pair<QWidget*, std::string>, QString> written;
    for (qsizetype index = 0; index < buttons.size(); ++index) {
        if (!buttons[index]->isEnabled())
            continue;
        // Checking one button unchecks the others of its exclusive group, so one call is enough to
        // make the choice.
        const auto settings = settingsAfter<QRadioButton>(
            GetParam(), index, [](QRadioButton* button) { button->setChecked(true); });
        if (!settings)
            continue;
        const std::string options = writerOptionsOf(GetParam(), *settings);
        const QString text = buttons[index]->text();
        const auto [earlier, fresh]
            = written.emplace(std::pair{buttons[index]->parentWidget(), options}, text);
        EXPECT_TRUE(fresh) << "\"" << text.toStdString() << "\" writes as \""
                           << earlier->second.toStdString() << "\" does: " << options;
    }
}

// Gives each test of the suite one run for each entry of allOptionsDialogs(), so a dialog added to
// that list is covered without an edit here. The names must differ, which dialogName() has to
// ensure.
INSTANTIATE_TEST_SUITE_P(Formats, EveryDialog, ::testing::ValuesIn(allOptionsDialogs()),
    [](const auto& info) { return dialogName(info.param); });

TEST(OptionsDialogs, ARefusalNamesTheFieldAndFocusesIt)
{
    // One refusal to bring about. `prepare` changes the settings before the dialog opens, and
    // `act` works the open dialog, for a state that has to come from the controls. The last two
    // members have defaults, so that a short case may leave them out.
    struct Case
    {
        OptionsDialog which;
        std::function<void(core::Settings&)> prepare;
        QString refusal;
        std::function<void(QDialog*)> act = {};
        // The icon of the refusal's box, where the dialog's description names one.
        std::optional<QMessageBox::Icon> icon = {};
    };
    const std::vector<Case> cases{
        {OptionsDialog::Jpeg,
            [](core::Settings& s) {
                // The pattern of the text cases: the option is on and its text is empty, so the
                // dialog opens in a state that OK must refuse, with nothing touched.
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
            QStringLiteral("请输入 AVI 文件名。"), {}, QMessageBox::Critical},
        {OptionsDialog::Mpeg,
            [](core::Settings& s) {
                s.mpeg.texture = 1;
                s.mpeg.texture_name.clear();
            },
            QStringLiteral("请输入纹理名称。"), {}, QMessageBox::Warning},
        {OptionsDialog::AsciiArt,
            [](core::Settings& s) {
                // The text and both sizes are given values, so that the 0 which `act` puts into
                // the second spin box is the only ground for the refusal.
                s.txt.width = 80;
                s.txt.height = 40;
                s.txt.buffer = "#";
            },
            QStringLiteral("请输入宽度和高度值。"),
            [](QDialog* dialog) { dialog->findChildren<QSpinBox*>().at(1)->setValue(0); },
            QMessageBox::Warning},
        {OptionsDialog::AsciiArt, [](core::Settings& s) { s.txt.buffer.clear(); },
            QStringLiteral("请输入用于创建 ASCII 文件的文本。"), {}, QMessageBox::Warning},
        {OptionsDialog::Jpm,
            [](core::Settings& s) {
                // Here a combination of choices is refused and not an empty field, so the focus
                // belongs on a radio button. That is the last branch of the focus check below.
                s.jpm.bitonal_coder = 0;
                s.jpm.background_coder = 0;
                s.jpm.foreground_coder = 1;
            },
            QStringLiteral("无法在没有双调层的情况下压缩前景")},
    };
    for (const Case& c : cases) {
        core::Settings settings = validSettings();
        c.prepare(settings);
        // Taken after `prepare`, so that the case's own changes do not count as something the
        // dialog stored. It includes the run options, which the AVI case changes.
        const auto before = flatten(settings);
        auto dialog = makeOptionsDialog(c.which, settings, nullptr);
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        dialog->show();
        if (c.act)
            c.act(dialog.get());
        dialog->accept();
        EXPECT_EQ(refusalOf(dialog.get()), c.refusal);
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        // The dialog is asked for its own focus widget, because the application-wide one is null
        // while none of its windows is active, as can happen when tests run without a window
        // manager.
        QWidget* focused = dialog->focusWidget();
        ASSERT_NE(focused, nullptr);
        // Focus on a greyed control, or on one that sits on a page not shown, would tell the user
        // nothing about where the trouble is.
        EXPECT_TRUE(focused->isEnabled());
        EXPECT_TRUE(focused->isVisible());
        // The focus is on the empty field, or on the choice that was refused.
        if (auto* edit = qobject_cast<QLineEdit*>(focused))
            EXPECT_TRUE(edit->text().isEmpty());
        else if (auto* number = qobject_cast<QSpinBox*>(focused))
            EXPECT_EQ(number->value(), 0);
        else
            EXPECT_TRUE(qobject_cast<QRadioButton*>(focused)) << focused->metaObject()->className();
        EXPECT_EQ(changes(before, flatten(settings)), "") << "a refused OK stores nothing";
        // Children are listed in the order they were added, so back() is the newest box. There
        // must be at least one: a refusal has to be shown and not only recorded.
        const auto boxes = dialog->findChildren<QMessageBox*>();
        ASSERT_FALSE(boxes.empty());
        if (c.icon) {
            EXPECT_EQ(boxes.back()->icon(), *c.icon) << c.refusal.toStdString();
        }
        for (auto* box : boxes)
            box->close();
    }
}

} // namespace zel::options

namespace zel::options {

TEST(ReadingSettings, OkKeepsTheValuesAndCancelAfterChangesKeepsThemToo)
{
    core::Settings settings = validSettings();
    // Numbers that the controls can show as they are, so that the untouched OK below has nothing
    // to clamp.
    settings.pdf.from_page = 1;
    settings.pdf.to_page = 1;
    settings.hpgl.dpi = 300;
    // A new user's films read every frame (the range of 0 to 0 that stands for it is tested below).
    settings.fromAsf.extract_all = 0;
    settings.fromAvi.extract_all = 0;
    // With every frame chosen, OK stores the ends of an AVI range as 0 and 0, as a later test
    // shows. Other ends here would come back changed and spoil the comparison.
    settings.fromAsf.from_page = settings.fromAsf.to_page = 0;
    settings.fromAvi.from_page = settings.fromAvi.to_page = 0;
    const auto before = flatten(settings);
    {
        // The block ends the cancelled dialog before the second one is opened on the same
        // settings.
        ReadingSettingsDialog dialog(settings, nullptr);
        dialog.show();
        touchEverything(&dialog);
        dialog.reject();
    }
    EXPECT_EQ(changes(before, flatten(settings)), "");
    ReadingSettingsDialog dialog(settings, nullptr);
    dialog.show();
    dialog.accept();
    EXPECT_EQ(dialog.refusal(), QString());
    EXPECT_EQ(changes(before, flatten(settings)), "");
}

TEST(ReadingSettings, AnEmptyRangeReadsAsAllFramesAndABackwardRangeIsRefused)
{
    core::Settings settings = validSettings();
    // In spite of its name, extract_all is 1 for a range and 0 for every frame. A range of 0 to 0
    // is thus stored as a range that holds nothing, which OK is expected to turn into 0.
    settings.fromAvi.extract_all = 1;
    settings.fromAvi.from_page = 0;
    settings.fromAvi.to_page = 0;
    // The TIFF flag goes by its name: 0 means that the range counts. From 5 to 2 runs backward,
    // while the AVI range above must not be what is refused.
    settings.tiff.all_pages = 0;
    settings.tiff.from_page = 5;
    settings.tiff.to_page = 2;
    {
        ReadingSettingsDialog dialog(settings, nullptr);
        dialog.show();
        dialog.accept();
        EXPECT_EQ(dialog.refusal(), QStringLiteral("请检查“起始页”和“终止页”的数值。"));
        // The refusal's words are the same for whichever range is wrong, so the value in the
        // focused box shows which one was meant.
        auto* focused = qobject_cast<QSpinBox*>(dialog.focusWidget());
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->value(), 5) << "the start of the TIFF range";
        EXPECT_EQ(settings.fromAvi.extract_all, 1) << "a refused OK stores nothing";
        for (auto* box : dialog.findChildren<QMessageBox*>())
            box->close();
    }
    // Only the end is mended, and 5 to 7 is a proper range. The second dialog then shows that the
    // same AVI range of 0 to 0 goes through and is rewritten.
    settings.tiff.to_page = 7;
    ReadingSettingsDialog dialog(settings, nullptr);
    dialog.show();
    dialog.accept();
    EXPECT_EQ(dialog.refusal(), QString());
    EXPECT_EQ(settings.fromAvi.extract_all, 0) << "ends of 0 and 0 are all frames";
    EXPECT_EQ(settings.tiff.all_pages, 0);
    EXPECT_EQ(settings.tiff.to_page, 7);
}

TEST(ReadingSettings, AllFramesOfAFilmKeepNoRangeAndTheFontButtonFillsTheTextGroup)
{
    core::Settings settings = validSettings();
    // Both films start alike, with every frame chosen and ends of 4 and 9 left from before, so
    // that the difference in what OK stores for them is the dialog's own doing.
    settings.fromAvi.extract_all = settings.fromMpeg.extract_all = 0;
    settings.fromAvi.from_page = settings.fromMpeg.from_page = 4;
    settings.fromAvi.to_page = settings.fromMpeg.to_page = 9;
    ReadingSettingsDialog dialog(settings, nullptr);
    dialog.show();
    // The captions are gathered by their common beginning and then counted by their full text,
    // which shows that films and animations speak of frames and documents of pages.
    QStringList ends;
    for (auto* label : dialog.findChildren<QLabel*>())
        if (label->text().startsWith(QStringLiteral("终止")))
            ends.push_back(label->text());
    EXPECT_EQ(ends.count(QStringLiteral("终止帧:")), 5) << "ASF, AVI, GIF, MPG and XIF";
    EXPECT_EQ(ends.count(QStringLiteral("终止页:")), 3) << "PDF, PS and TIFF";
    QPushButton* chooseFont = nullptr;
    for (auto* button : dialog.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("..."))
            chooseFont = button;
    ASSERT_NE(chooseFont, nullptr);
    // The first family installed is used, so the test does not depend on a certain font being
    // present.
    const QString family = QFontDatabase::families().value(0);
    // The font dialog is modal and runs its own event loop, so click() does not return while it is
    // open. The timer has to be set before the click: it fires inside that loop, picks the font
    // and accepts, and without it the test would wait for ever.
    QTimer::singleShot(0, [family] {
        if (auto* fonts = qobject_cast<QFontDialog*>(QApplication::activeModalWidget())) {
            fonts->setCurrentFont(QFont(family, 12));
            fonts->accept();
        }
    });
    chooseFont->click();
    dialog.accept();
    ASSERT_EQ(dialog.refusal(), QString());
    EXPECT_EQ(settings.fromTxt.font, family.toStdString());
    EXPECT_EQ(settings.fromTxt.font_size, 12);
    // AVI's all frames store no range; MPG's keep the stored ends.
    EXPECT_EQ(settings.fromAvi.from_page, 0);
    EXPECT_EQ(settings.fromAvi.to_page, 0);
    EXPECT_EQ(settings.fromMpeg.from_page, 4);
    EXPECT_EQ(settings.fromMpeg.to_page, 9);
}

} // namespace zel::options

namespace zel::options {

namespace {

// Finds a control as the user does, by its caption. A label leads to its control through its
// buddy, and a check box carries its own text. The caption must match in full, colon included; a
// label whose buddy is of another type is passed over, and nullptr means that nothing fitted.
template <class Widget> Widget* controlLabelled(QDialog* dialog, const QString& label)
{
    for (auto* caption : dialog->findChildren<QLabel*>())
        if (caption->text() == label)
            if (auto* found = qobject_cast<Widget*>(caption->buddy()))
                return found;
    for (auto* box : dialog->findChildren<QCheckBox*>())
        if (box->text() == label)
            return qobject_cast<Widget*>(box);
    return nullptr;
}

} // namespace

// What is chosen in a dialog is found in the file that the conversion then writes.
TEST(OptionsDialogs, AChoiceReachesTheConvertedFile)
{
    const test::ScratchFolder folder;
    const auto source = folder / "photo.png";
    // One small picture serves all the cases, so what differs between the files comes from the
    // choice made in the dialog.
    ASSERT_TRUE(magick::Image::fromRaster(test::testPicture(64, 48, PixelKind::Rgb8))
                    ->writeFile(source, {.coder = "PNG"}));
    // `choose` works one open dialog, `judge` is the program with its arguments that reads the
    // converted file, and `expected` is a piece of text that must occur in what the program says.
    struct Case
    {
        OptionsDialog which;
        std::string extension;
        std::function<void(QDialog*)> choose;
        std::vector<std::string> judge; // the file's path is added at the end
        std::string expected;
    };
    const std::vector<Case> cases{
        {OptionsDialog::Jpeg, ".jpg",
            [](QDialog* d) { controlLabelled<QSpinBox>(d, QStringLiteral("压缩:"))->setValue(37); },
            {test::convertProgram(), "-format", "%Q"}, "37"},
        {OptionsDialog::Tiff, ".tif",
            [](QDialog* d) {
                auto* list = controlLabelled<QComboBox>(d, QStringLiteral("压缩类型:"));
                list->setCurrentIndex(list->findText(QStringLiteral("Zip")));
            },
            {test::convertProgram(), "-format", "%C"}, "Zip"},
        {OptionsDialog::Gif, ".gif",
            [](QDialog* d) {
                // The dialog's delay is in milliseconds and a GIF stores hundredths of a second,
                // so 250 becomes 25, which is what ImageMagick's %T reports.
                controlLabelled<QSpinBox>(d, QStringLiteral("转帧延时:"))->setValue(250);
            },
            {test::convertProgram(), "-format", "%T"}, "25"},
        {OptionsDialog::Pdf, ".pdf",
            [](QDialog* d) {
                // A4 is 210 by 297 mm, and 210 / 25.4 * 72 gives about 595 points and 297 about
                // 842. The expected "842 x 595" is that page lying on its side, which the check
                // box below brings about.
                auto* list = controlLabelled<QComboBox>(d, QStringLiteral("页面格式:"));
                list->setCurrentIndex(list->findText(QStringLiteral("A4 210x297")));
                controlLabelled<QCheckBox>(d, QStringLiteral("美化"))->setChecked(true);
            },
            {"pdfinfo"}, "842 x 595"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        core::Settings settings = validSettings();
        auto dialog = makeOptionsDialog(c.which, settings, nullptr);
        dialog->show();
        c.choose(dialog.get());
        dialog->accept();
        // An assertion and not an expectation: after a refused OK the settings hold nothing of the
        // choice, and converting with them would only give a misleading second failure.
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
        const int row = convert::targetRowFor(core::Category::Images, c.extension);
        const test::ScratchFolder out;
        convert::ConversionRequest request{
            .targetRow = row, .folder = out.path(), .files = {source}};
        request.settings = settings;
        // The options are worked out from the settings at this moment, so this must come after
        // accept() has stored the choice.
        request.options
            = convert::targetOptionsFrom(settings, *core::targetRow(core::Category::Images, row));
        convert::DefaultAnswers answers;
        const auto outcomes = convert::convertSelection(request, answers, answers);
        ASSERT_EQ(outcomes[0].state, convert::FileState::Converted) << outcomes[0].reason;
        // Builds one of two command lines. pdfinfo takes the file last, while ImageMagick must
        // read the picture before it can format it: program, "-format", "%Q" becomes program,
        // file, "-format", "%Q", "info:".
        auto arguments = c.judge;
        if (arguments[0] == "pdfinfo")
            arguments.push_back(outcomes[0].written[0].string());
        else
            arguments.insert(arguments.begin() + 1, outcomes[0].written[0].string());
        // "info:" as the output makes ImageMagick print the formatted text in place of writing a
        // picture.
        if (arguments[0] != "pdfinfo")
            arguments.push_back("info:");
        const std::string said(asText(asBytes(test::judge(
            arguments[0], std::vector<std::string>(arguments.begin() + 1, arguments.end())))));
        EXPECT_NE(said.find(c.expected), std::string::npos) << said;
    }
}

} // namespace zel::options

namespace zel::options {

TEST(PreferenceSheets, OkKeepsTheSettingsAndCancelAfterChangesKeepsThemToo)
{
    // Functions and not finished sheets, because each sheet is needed twice, once to cancel and
    // once to confirm, and each time on settings that exist only inside the loop.
    const auto makers = std::vector<std::function<std::unique_ptr<QDialog>(core::Settings&)>>{
        [](core::Settings& s) { return std::make_unique<MainSettingsSheet>(s, nullptr); },
        [](core::Settings& s) { return std::make_unique<ViewerSettingsSheet>(s, nullptr); },
        [](core::Settings& s) { return std::make_unique<AudioSettingsSheet>(s, nullptr); },
    };
    for (const auto& make : makers) {
        core::Settings settings = validSettings();
        settings.main.thumbnail_size = 80;
        settings.main.pathTemp = "/tmp";
        const auto before = flatten(settings);
        {
            auto sheet = make(settings);
            sheet->show();
            touchEverything(sheet.get());
            // The cancelled sheet is gone at the end of this block, so the comparison also covers
            // anything it might store while it is being destroyed.
            sheet->reject();
        }
        EXPECT_EQ(changes(before, flatten(settings)), "");
        auto sheet = make(settings);
        sheet->show();
        sheet->accept();
        EXPECT_EQ(refusalOf(sheet.get()), QString());
        EXPECT_EQ(changes(before, flatten(settings)), "");
    }
}

// A page refuses as it is left, with the icon its refusal is meant to have, and stays shown;
// Cancel then keeps nothing of the pages left before.
TEST(PreferenceSheets, APageRefusesAsItIsLeftAndCancelKeepsNothing)
{
    core::Settings settings = validSettings();
    // The image folder starts out filled, so that the refusal further down comes from clearing the
    // field and not from the way the page opened.
    settings.main.pathLaunchImages = "/pictures";
    settings.main.do_not_display_if_greater_than = 0;
    const auto before = flatten(settings);
    MainSettingsSheet sheet(settings, nullptr);
    sheet.show();
    QTabWidget* tabs = sheet.tabs();
    // Pages are looked up by the title the user sees, so moving a tab does not break the test. A
    // missing title gives -1, which the two assertions catch before it is used as an index.
    const auto pageNamed = [tabs](const QString& title) {
        for (int page = 0; page < tabs->count(); ++page)
            if (tabs->tabText(page) == title)
                return page;
        return -1;
    };
    const int folders = pageNamed(QStringLiteral("路径"));
    const int other = pageNamed(QStringLiteral("其他"));
    ASSERT_GE(folders, 0);
    ASSERT_GE(other, 0);
    // A page left with a change: the change is taken only by OK.
    tabs->setCurrentIndex(other);
    for (auto* box : tabs->widget(other)->findChildren<QCheckBox*>())
        box->setChecked(!box->isChecked());
    bool labelled = false;
    for (auto* box : tabs->widget(other)->findChildren<QCheckBox*>())
        labelled = labelled || box->text() == QStringLiteral("转换后禁用源文件");
    EXPECT_TRUE(labelled);
    // This leaves the page whose boxes were just changed, and that page has no objection. Its
    // changes are now pending in the sheet, which is what Cancel must throw away at the end.
    tabs->setCurrentIndex(folders);
    QLineEdit* images = tabs->widget(folders)->findChildren<QLineEdit*>().front();
    images->clear();
    // The switch itself sets off the check: the folder page, left with an empty path, refuses, and
    // the sheet goes back to it.
    tabs->setCurrentIndex(other);
    EXPECT_EQ(tabs->currentIndex(), folders) << "the refusing page stays";
    // A message box is a window even when it has a parent, so it is found among the top-level
    // widgets. Only a visible one counts, since a box that was closed may still exist.
    QMessageBox* box = nullptr;
    for (QWidget* open : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<QMessageBox*>(open); shown && shown->isVisible())
            box = shown;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("请指定图像输入路径。"));
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    box->close();
    sheet.reject();
    EXPECT_EQ(changes(before, flatten(settings)), "");
}

// The password of an older file is shown, with a note that it is stored in the clear; one typed
// over it goes to the keyring, or, where none takes it, stays in the settings in its place.
TEST(PreferenceSheets, TheFtpPasswordIsKeptInTheKeyringOrWhereItWas)
{
    core::Settings settings = validSettings();
    settings.ftp.server = "ftp.example.org";
    settings.ftp.user = "anne";
    settings.ftp.password = "from an older file";
    {
        ViewerSettingsSheet sheet(settings, nullptr);
        sheet.show();
        // The password field is recognised by its hidden echo mode, so its caption and its place
        // on the page may change.
        QLineEdit* secret = nullptr;
        for (auto* edit : sheet.findChildren<QLineEdit*>())
            if (edit->echoMode() == QLineEdit::Password)
                secret = edit;
        ASSERT_NE(secret, nullptr);
        EXPECT_EQ(secret->text(), QStringLiteral("from an older file"));
        bool noted = false;
        for (auto* label : sheet.findChildren<QLabel*>())
            noted = noted || label->text() == inTheClearNotice();
        EXPECT_TRUE(noted) << "the page says that the password is stored in the clear";
        // The text holds Chinese characters and a space, so a loss on the way through UTF-8 or a
        // cut at the space would show when it is read back.
        secret->setText(QStringLiteral("秘密 s3cret"));
        sheet.accept();
    }
    // Empty only where a keyring took it.
    if (!settings.ftp.password.empty()) {
        EXPECT_EQ(settings.ftp.password, "秘密 s3cret");
    }
    // Holds whichever place the password ended up in: ftpPassword() looks after the difference,
    // and its callers need not know whether there was a keyring.
    EXPECT_EQ(ftpPassword(settings.ftp), QStringLiteral("秘密 s3cret"));
}

} // namespace zel::options

namespace zel::options {

// Dialogs open on what is stored, and OK stores what they show.
TEST(OptionsDialogs, OpenOnTheStoredValuesAndStoreWhatTheyShow)
{
    // One round trip: `prepare` sets what is stored before the dialog opens, `act` works the open
    // dialog, and `check` looks at what OK stored. `what` names the case in a failure.
    struct Case
    {
        const char* what;
        OptionsDialog which;
        std::function<void(core::Settings&)> prepare;
        std::function<void(QDialog*)> act;
        std::function<void(const core::Settings&)> check;
    };
    // Makes the step that picks a row by its text. The inner function keeps copies of both texts,
    // because it runs long after this call has returned. ASSERT_NE leaves only that inner
    // function, and it needs one that returns nothing.
    const auto chooseRow = [](const QString& label, const QString& row) {
        return [label, row](QDialog* d) {
            auto* list = controlLabelled<QComboBox>(d, label);
            ASSERT_NE(list, nullptr);
            list->setCurrentIndex(list->findText(row));
        };
    };
    // For cases where opening and OK alone are the test: the stored value has to survive, or be
    // corrected, with no control touched.
    const auto nothing = [](QDialog*) {};
    const std::vector<Case> cases{
        {"23.976 frames a second is code 1", OptionsDialog::MpegEncoder, [](core::Settings&) {},
            chooseRow(QStringLiteral("标准视频:"), QStringLiteral("FILM 23.976")),
            [](const core::Settings& s) { EXPECT_EQ(s.mpegAvi.frame_rate, 1); }},
        {"24 frames a second is code 2", OptionsDialog::MpegEncoder, [](core::Settings&) {},
            chooseRow(QStringLiteral("标准视频:"), QStringLiteral("FILM 24")),
            [](const core::Settings& s) { EXPECT_EQ(s.mpegAvi.frame_rate, 2); }},
        {"a film size is kept", OptionsDialog::MpegEncoder,
            [](core::Settings& s) {
                s.mpegAvi.width = 320;
                s.mpegAvi.height = 240;
            },
            nothing,
            [](const core::Settings& s) {
                EXPECT_EQ(s.mpegAvi.width, 320);
                EXPECT_EQ(s.mpegAvi.height, 240);
            }},
        {"a page name without a row is kept", OptionsDialog::Pdf,
            [](core::Settings& s) { s.pdf.formatPage = "tabloid"; }, nothing,
            [](const core::Settings& s) { EXPECT_EQ(s.pdf.formatPage, "tabloid"); }},
        {"from the top is y", OptionsDialog::Pdf,
            [](core::Settings& s) {
                // Centring is off, so the position counts. With x at 5 and only the distance from
                // the top set to 30, the check would notice if the two were swapped.
                s.pdf.centre = 0;
                s.pdf.x = 5;
            },
            [](QDialog* d) {
                controlLabelled<QSpinBox>(d, QStringLiteral("距顶部:"))->setValue(30);
            },
            [](const core::Settings& s) {
                EXPECT_EQ(s.pdf.y, 30);
                EXPECT_EQ(s.pdf.x, 5);
            }},
        {"a row outside the list stays", OptionsDialog::Bmp,
            [](core::Settings& s) { s.bmp.depth = 7; }, nothing,
            [](const core::Settings& s) { EXPECT_EQ(s.bmp.depth, 7); }},
        {"the icon size and depth", OptionsDialog::Icon,
            [](core::Settings& s) {
                // In the icon group nbcolors is a depth in bits a pixel and not a count of
                // colours: 24 here, and 8 for the 256 colours of the valid settings.
                s.ico.size = 48;
                s.ico.nbcolors = 24;
            },
            nothing,
            [](const core::Settings& s) {
                EXPECT_EQ(s.ico.size, 48);
                EXPECT_EQ(s.ico.nbcolors, 24);
            }},
        {"an icon size never chosen opens at 32", OptionsDialog::Icon,
            [](core::Settings& s) { s.ico.size = 0; }, nothing,
            [](const core::Settings& s) { EXPECT_EQ(s.ico.size, 32); }},
        {"MP3 mono", OptionsDialog::Mp3, [](core::Settings& s) { s.mp3.mono = 1; }, nothing,
            [](const core::Settings& s) { EXPECT_EQ(s.mp3.mono, 1); }},
        {"WAV mono", OptionsDialog::Wav, [](core::Settings& s) { s.wav.stereo = 0; }, nothing,
            [](const core::Settings& s) { EXPECT_EQ(s.wav.stereo, 0); }},
        {"IFF depth", OptionsDialog::Lbm, [](core::Settings& s) { s.iff.type_iff = 2; }, nothing,
            [](const core::Settings& s) { EXPECT_EQ(s.iff.type_iff, 2); }},
        {"the ASCII size", OptionsDialog::AsciiArt,
            [](core::Settings& s) {
                s.txt.width = 80;
                s.txt.height = 40;
            },
            nothing,
            [](const core::Settings& s) {
                EXPECT_EQ(s.txt.width, 80);
                EXPECT_EQ(s.txt.height, 40);
            }},
        {"no transparent colour is kept as none", OptionsDialog::Gif,
            [](core::Settings& s) {
                s.gif.transparency = 0;
                s.gif.color = -1;
            },
            nothing, [](const core::Settings& s) { EXPECT_EQ(s.gif.color, -1); }},
        {"two colours make the two-colour type without a visit", OptionsDialog::Gif,
            [](core::Settings& s) {
                // Type 25 does not go with two colours. OK works the type out again from the
                // colour count, although the user never went to those controls, and stores 28.
                s.gif.type = 25;
                s.gif.interlace = 1;
                s.gif.nbcolors = 2;
            },
            nothing, [](const core::Settings& s) { EXPECT_EQ(s.gif.type, 28); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::Settings settings = validSettings();
        // Comes before the dialog is made, because the controls take their values from the
        // settings when it opens.
        c.prepare(settings);
        auto dialog = makeOptionsDialog(c.which, settings, nullptr);
        dialog->show();
        c.act(dialog.get());
        dialog->accept();
        ASSERT_EQ(dialog->result(), QDialog::Accepted) << refusalOf(dialog.get()).toStdString();
        c.check(settings);
    }
    core::Settings settings = validSettings();
    // The LAME dialog is built directly on its own group and so stands outside the table. The
    // bitrate of 320 lies above the variable maximum of 64, and both must be kept as they are,
    // neither swapped nor brought into line.
    settings.lame.bitrate = 320;
    settings.lame.max_vbr = 64;
    LameOptionsDialog lame(settings.lame, nullptr);
    lame.show();
    lame.accept();
    EXPECT_EQ(settings.lame.bitrate, 320);
    EXPECT_EQ(settings.lame.max_vbr, 64);
}

} // namespace zel::options

namespace zel::options {

TEST(FormatLists, EveryKnownFormatIsListedAndSaysWhatThisBuildDoes)
{
    SupportedFormatsDialog dialog(nullptr);
    QTableWidget* table = dialog.table();
    ASSERT_EQ(table->rowCount(), int(core::supportedFormats().size()));
    // The key is column 0 followed directly by column 4, the name and the extensions, which is why
    // the expected keys below run the two together, as in "groupjpg,jpeg,jpe". The pair holds
    // columns 1 and 2.
    std::map<QString, std::pair<QString, QString>> seen;
    for (int row = 0; row < table->rowCount(); ++row)
        seen[table->item(row, 0)->text() + table->item(row, 4)->text()]
            = {table->item(row, 1)->text(), table->item(row, 2)->text()};
    EXPECT_EQ(seen.at(QStringLiteral("Joint Photographic Experts groupjpg,jpeg,jpe")),
        std::pair(QStringLiteral("yes"), QStringLiteral("yes")));
    EXPECT_EQ(seen.at(QStringLiteral("Cisco IP Phonecip")).first, QStringLiteral("no"));
    // The column sorts as text, and "no" comes before "yes". The first and last rows therefore
    // show that the sort took effect and that the table has formats of both kinds.
    table->sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("no"));
    EXPECT_EQ(table->item(table->rowCount() - 1, 1)->text(), QStringLiteral("yes"));
}

TEST(FormatLists, AMissingModuleNamesItsDebianPackage)
{
    // Modules as they stand before any search has filled them in, so the page must offer an
    // installation note and leave the boxes unchecked, whatever is installed on this machine.
    core::OptionalModules none;
    OptionalModulesDialog dialog(none, nullptr);
    QStringList notes;
    for (auto* label : dialog.findChildren<QLabel*>())
        notes << label->text();
    EXPECT_TRUE(notes.contains(QStringLiteral("安装 Debian 软件包 djvulibre-bin")));
    EXPECT_TRUE(notes.contains(QStringLiteral("安装 Debian 软件包 timidity")));
    for (auto* box : dialog.findChildren<QCheckBox*>()) {
        // Ghostscript's box is not judged here; the others must be unchecked when nothing was
        // found.
        if (box->text() != QStringLiteral("Ghostscript")) {
            EXPECT_FALSE(box->isChecked()) << box->text().toStdString();
        }
    }
}

TEST(OptionsDialogs, TiffRowsThatNoWriterHereCanWriteAreGreyedWithTheirReason)
{
    core::Settings settings = validSettings();
    auto dialog = makeOptionsDialog(OptionsDialog::Tiff, settings, nullptr);
    auto* compressions = dialog->findChildren<QComboBox*>().at(0);
    // A combo box that is given no model of its own uses a QStandardItemModel, and there a single
    // row can be greyed through its item's flags. The assertion stops the test if the dialog is
    // moved to another kind of model.
    auto* rows = qobject_cast<QStandardItemModel*>(compressions->model());
    ASSERT_NE(rows, nullptr);
    QStringList greyed;
    for (int row = 0; row < compressions->count(); ++row) {
        const QStandardItem* item = rows->item(row);
        if (!(item->flags() & Qt::ItemIsEnabled)) {
            greyed << item->text();
            EXPECT_FALSE(item->toolTip().isEmpty()) << item->text().toStdString();
        }
    }
    // The whole list is compared, in the order of the rows, so one more greyed row fails just as
    // one fewer does.
    EXPECT_EQ(
        greyed, (QStringList{QStringLiteral("RunLength 编码"), QStringLiteral("CCITT RleW")}));
}

TEST(FormatLists, EveryPackageThePageNamesExists)
{
    if (!test::hasProgram("apt-cache"))
        GTEST_SKIP() << "no apt-cache here";
    core::OptionalModules none;
    OptionalModulesDialog dialog(none, nullptr);
    // The trailing space belongs to the prefix: what follows it is the bare package name, so a
    // note that ends in "timidity" gives exactly that word to apt-cache.
    const QString install = QStringLiteral("安装 Debian 软件包 ");
    int named = 0;
    for (auto* label : dialog.findChildren<QLabel*>()) {
        if (!label->text().startsWith(install))
            continue;
        const std::string package = label->text().mid(install.size()).toStdString();
        // The answer has to pass two checks. For a name that apt does not know there is no
        // "Candidate:" line at all, and for one it knows but cannot install the line says
        // "(none)".
        const std::string policy = test::textOf(test::judge("apt-cache", {"policy", package}));
        EXPECT_NE(policy.find("Candidate: "), std::string::npos) << package;
        EXPECT_EQ(policy.find("Candidate: (none)"), std::string::npos) << package;
        ++named;
    }
    // Without a lower bound the test would pass on an empty loop, for example after the wording of
    // the notes had changed and the prefix no longer matched.
    EXPECT_GE(named, 5);
}

} // namespace zel::options

namespace zel::options {

// The WAV files written here are PCM, whose bytes a second follow from the rate and the
// channels: the byte-rate list is shown greyed with the reason and keeps the stored value.
TEST(WavOptions, TheByteRateListIsGreyedWithItsReason)
{
    core::Settings settings = validSettings();
    // Differs from the 160000 of the valid settings, so the list must really be showing the stored
    // value when it says "128".
    settings.wav.bitsPerSample = 128000;
    WavOptionsDialog dialog(settings.wav, nullptr);
    dialog.show();
    // The list is recognised by one of its rows, "320".
    QComboBox* byteRate = nullptr;
    for (auto* list : dialog.findChildren<QComboBox*>())
        if (list->findText(QStringLiteral("320")) >= 0)
            byteRate = list;
    ASSERT_NE(byteRate, nullptr);
    EXPECT_FALSE(byteRate->isEnabled());
    EXPECT_EQ(byteRate->currentText(), QStringLiteral("128"));
    const QString reason = QStringLiteral("PCM 的每秒字节数由采样率和声道决定。");
    // The label must be visible as well as present, because a reason that exists but stays hidden
    // explains nothing to the user.
    bool shown = false;
    for (auto* label : dialog.findChildren<QLabel*>())
        shown = shown || (label->text() == reason && label->isVisible());
    EXPECT_TRUE(shown);
    // Being greyed must not make the list drop its value: OK writes the stored 128000 back
    // unchanged.
    dialog.accept();
    EXPECT_EQ(settings.wav.bitsPerSample, 128000);
}

} // namespace zel::options
