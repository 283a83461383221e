/*
 * Saves and opens pictures through the viewer's functions, dialogs and numbered window commands,
 * then lets outside programs such as ImageMagick, exiftool and `file` judge the results, so that a
 * mistake shared by the viewer's own reader and writer would still show. The window tests go in
 * one order: make a file in a scratch folder, open it, edit it, save it with command 473, and
 * judge it. That command writes over the opened file, so whatever is expected of the old contents
 * has to be worked out first. Message boxes block the command that shows them, so the timer that
 * answers one is queued before the command runs.
 */
#include "ViewerPictures.h"
#include "viewer/ViewerWindow.h"
#include "viewer/canvas/Canvas.h"
#include "viewer/dialogs/GeometryDialogs.h"
#include "viewer/dialogs/MorphDialog.h"
#include "viewer/dialogs/RedEyeDialog.h"
#include "viewer/palette/PaletteFiles.h"
#include "viewer/save/SaveAsDialog.h"
#include "viewer/tools/DrawingTool.h"

#include "base/SafeFile.h"
#include "support/MessageBoxes.h"
#include "support/TestSupport.h"
#include "viewer/Picture.h"
#include "viewer/save/Save.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace zel::viewer {

namespace {

// Returns the judging program's raw text, not a parsed size: callers search it for "48", "Pages:"
// or "PostScript". The coder chooses the program, and an empty one stands for a format that no
// ImageMagick coder writes.
std::string judgedSize(const std::filesystem::path& file, const std::string& coder)
{
    // Netpbm reads its own family and poppler the PDF; ImageMagick's identify the others.
    if (coder == "PBM" || coder == "PGM" || coder == "PPM" || coder == "PNM") {
        const ByteBuffer said = zel::test::judge("pamfile", {file.string()});
        return std::string(asText(asBytes(said)));
    }
    if (coder == "QtPdf") {
        const ByteBuffer said = zel::test::judge("pdfinfo", {file.string()});
        return std::string(asText(asBytes(said)));
    }
    // ImageMagick may not read PostScript here; `file` tells what was written.
    if (coder.empty()) {
        const ByteBuffer said = zel::test::judge("file", {"-b", file.string()});
        return std::string(asText(asBytes(said)));
    }
    // A 48 by 32 picture comes back as the line "48 32".
    std::vector<std::string> arguments{"-format", "%w %h\n"};
    // Raw YUV has no header, so identify must be told the size before it reads the file. The
    // numbers repeat the 48 by 32 picture of the calling test and have to change together with it.
    if (coder == "YUV")
        arguments.insert(arguments.end(), {"-size", "48x32"});
    // The "yuv:" prefix names the reader outright; for the other coders "[0]" limits the answer to
    // the first image of a file that may hold several.
    arguments.push_back(coder == "YUV" ? "yuv:" + file.string() : file.string() + "[0]");
    const ByteBuffer said = zel::test::judge("identify", arguments);
    return std::string(asText(asBytes(said)));
}

// Goes through the whole table of formats rather than a list of its own, so a row added to
// saveFormats() is covered as soon as canWrite accepts it.
TEST(SaveAs, EveryWritableRowIsReadBackByAnotherReader)
{
    const zel::test::ScratchFolder folder;
    const QImage picture = test::patternPicture(48, 32);
    const core::Settings settings;
    int written = 0;
    for (const SaveFormat& format : saveFormats()) {
        if (!canWrite(format))
            continue;
        const auto target = folder / (std::string("picture.") + format.extension);
        const Status saved = writeSaveFormat(picture, format, settings, target);
        // Stops at the first row that fails to save, since the judge would have no proper file to
        // read.
        ASSERT_TRUE(saved) << format.text << ": " << (saved ? "" : saved.message());
        ++written;
        const std::string said = judgedSize(target, format.coder);
        // Fax and Photo CD keep sizes of their own.
        const bool ownSize = std::string("FAX PCD").find(format.coder) != std::string::npos;
        // An empty coder is found at position 0 of any string, so ownSize is true for such rows
        // too. The branch for the empty coder must therefore stay ahead of the one that tests
        // ownSize.
        if (std::strcmp(format.coder, "QtPdf") == 0) {
            EXPECT_NE(said.find("Pages:"), std::string::npos) << said;
        } else if (*format.coder == '\0') {
            const bool postScript = std::string(format.extension).find("ps") != std::string::npos;
            EXPECT_NE(said.find(postScript ? "PostScript" : ""), std::string::npos)
                << format.text << ": " << said;
            // The file type alone says little about the contents, so these rows must at least have
            // written some bytes.
            EXPECT_GT(std::filesystem::file_size(target), 0u) << format.text;
        } else if (!ownSize) {
            EXPECT_NE(said.find("48"), std::string::npos) << format.text << ": " << said;
        }
    }
    // Rows that cannot be written are skipped silently; without this lower bound the loop would
    // also pass if canWrite refused them all.
    EXPECT_GE(written, 25);
    // Lossless rows give back the very pixels.
    for (const char* extension : {"png", "bmp", "tif", "ppm", "tga"}) {
        const auto target = folder / (std::string("again.") + extension);
        // The begin and the end come from two separate calls, which works only while saveFormats()
        // gives a view of one lasting table. Containers returned by value would yield iterators of
        // two different objects. Where an extension occurs more than once, the first row is taken.
        const auto row = std::find_if(
            saveFormats().begin(), saveFormats().end(), [&](const SaveFormat& format) {
                return std::strcmp(format.extension, extension) == 0;
            });
        // Writes by coder name alone, without the settings that writeSaveFormat takes in the loop
        // above.
        ASSERT_TRUE(writePicture(picture, target, row->coder));
        EXPECT_EQ(test::differingPixels(test::decodedByMagick(target), picture), 0) << extension;
    }
}

// Follows the settings into the written bytes: the JPEG quality and the PostScript level are read
// back from the files, and the table's rows are matched with the conversion's rows that own the
// option dialogs.
TEST(SaveAs, FormatsWithOptionsAreWrittenWithTheConversionsOptions)
{
    const zel::test::ScratchFolder folder;
    const auto formats = saveFormats();
    // Gives a copy of the first row with this extension. The result of the search is dereferenced
    // at once, so the extension must be one that the table holds.
    const auto row = [&](const char* extension) {
        return *std::find_if(formats.begin(), formats.end(), [&](const SaveFormat& format) {
            return std::strcmp(format.extension, extension) == 0;
        });
    };
    core::Settings settings;
    // Two values far apart show that the setting is followed: a fixed default could match one of
    // them but not both. ImageMagick works out %Q from the file's quantization tables, so a
    // quality of 20 must come back as "20".
    for (const int quality : {20, 90}) {
        settings.jpeg.quality = quality;
        const auto target = folder / ("q" + std::to_string(quality) + ".jpg");
        ASSERT_TRUE(writeSaveFormat(test::patternPicture(48, 32), row("jpg"), settings, target));
        const ByteBuffer said = zel::test::judge("identify", {"-format", "%Q", target.string()});
        EXPECT_EQ(std::string(asText(asBytes(said))), std::to_string(quality));
    }
    // Every row with options finds the conversion's row that opens them; the others open none.
    for (const char* extension : {"bmp", "eps", "gif", "jp2", "jpg", "pdf", "tga", "tif"}) {
        const core::TargetRow* target = conversionRowOf(row(extension));
        // Has to stop the test on null, because the next line reads through the pointer.
        ASSERT_NE(target, nullptr) << extension;
        EXPECT_NE(target->dialog, core::OptionsDialog::None) << extension;
    }
    // EPS has no coder here: the conversion's own writer makes it, and so the levels of
    // PostScript.
    EXPECT_TRUE(canWrite(row("eps")));
    // The extension and the level go in pairs: "ps2" must declare level 2 and "ps3" level 3.
    for (const auto& [extension, level] : {std::pair{"ps2", "2"}, std::pair{"ps3", "3"}}) {
        ASSERT_TRUE(canWrite(row(extension))) << extension;
        const auto target = folder / (std::string("level.") + extension);
        ASSERT_TRUE(
            writeSaveFormat(test::patternPicture(48, 32), row(extension), settings, target));
        // The DSC version that `file` reports is 3.0 for both levels, so it proves only that
        // PostScript was written. The level itself is looked for in the file's %%LanguageLevel
        // line.
        const std::string said(asText(asBytes(zel::test::judge("file", {"-b", target.string()}))));
        EXPECT_NE(said.find(std::string("PostScript document text conforming DSC level 3.0")),
            std::string::npos)
            << said;
        const ByteBuffer bytes = readFile(target).value();
        EXPECT_NE(asText(asBytes(bytes)).find("%%LanguageLevel: " + std::string(level)),
            std::string::npos)
            << extension;
    }
    EXPECT_TRUE(row("eps").options);
    EXPECT_FALSE(row("png").options);
}

TEST(Save, AFailedWriteLeavesTheFileAsItWas)
{
    const zel::test::ScratchFolder folder;
    const std::string before = "the only copy of a photograph";
    const auto target = folder.write("photo.jpg", before);
    // JPEG cannot hold a picture wider than 65,500 pixels: the encoder fails.
    QImage tooWide(70000, 1, QImage::Format_RGBA8888);
    tooWide.fill(Qt::red);
    EXPECT_FALSE(writePicture(tooWide, target, "JPEG"));
    // A second way to fail, this time through a coder name that does not exist. The file is read
    // back once after both attempts, so damage done by either would show.
    EXPECT_FALSE(writePicture(test::patternPicture(8, 8), target, "NOSUCHCODER"));
    auto after = readFile(target);
    ASSERT_TRUE(after);
    EXPECT_EQ(std::string(asText(asBytes(*after))), before);
    // Counting from a directory iterator to the end iterator gives the number of entries. Only
    // photo.jpg may be there; a temporary file left by a failed write would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                  std::filesystem::directory_iterator()),
        1)
        << "no partial file is left beside it";
}

// A picture whose folder has become a file cannot be saved: the box says so in Chinese under the
// error icon, with the system's reason after it.
TEST(Save, AFailureIsSaidInChineseUnderTheErrorIcon)
{
    const zel::test::ScratchFolder folder;
    std::filesystem::create_directory(folder / "album");
    const auto source = test::writePng(test::patternPicture(12, 9), folder / "album" / "photo.png");
    core::Settings settings;
    ViewerOptions options;
    ViewerWindow window(settings, options);
    ASSERT_TRUE(window.open(QString::fromStdString(source.string())));
    // The picture must be open before its folder goes. With a plain file in the folder's place,
    // nothing can be created below that path, whatever permissions the user has.
    std::filesystem::remove_all(folder / "album");
    folder.write("album", "a file where the folder was");
    // Has to exist before the command, so that it is there to record the text and icon of the box.
    zel::test::BoxAnswers answers;
    // The command is expected to return true although the save fails. In the other tests, too, a
    // true result from 473 does not prove that anything was written; the file has to be judged.
    ASSERT_TRUE(window.command(473));
    ASSERT_EQ(answers.texts.size(), 1);
    const QStringList lines = answers.texts[0].split(QLatin1Char('\n'));
    // Guards the reading of lines[1] below, which needs the system's reason on a line of its own.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(
        lines[0], QStringLiteral("无法保存 %1。").arg(QString::fromStdString(source.string())));
    EXPECT_EQ(lines[1], QStringLiteral("无法写入此位置。"));
    // Catches a system reason that was passed on in English instead of being translated.
    EXPECT_FALSE(answers.texts[0].contains(QStringLiteral("cannot")));
    EXPECT_EQ(answers.icons[0], QMessageBox::Critical);
}

// Makes a JPEG with a known profile, loads it and saves it over itself with the loaded metadata,
// then asks exiftool which colour space the remaining profile describes.
TEST(Save, KeepsOnlyAColourProfileThatStillDescribesThePixels)
{
    const zel::test::ScratchFolder folder;
    const std::string profiles = "/usr/share/color/icc/ghostscript/";
    struct Case
    {
        const char* name;
        std::vector<std::string> profiles;
        const char* written; // the colour space of the saved file's profile, "" for none
    };
    const Case cases[] = {
        {"rgb.jpg", {profiles + "srgb.icc"}, "RGB\n"},
        {"cmyk.jpg", {profiles + "srgb.icc", profiles + "default_cmyk.icc"}, ""},
    };
    for (const Case& row : cases) {
        const auto file = folder / row.name;
        std::vector<std::string> arguments{"-size", "8x6", "xc:orange"};
        // ImageMagick attaches the first profile and converts the pixels to the second. The rgb
        // row is thus merely tagged as sRGB, while the cmyk row ends as a CMYK file with a CMYK
        // profile, which must be gone once the picture has been loaded and saved again.
        for (const std::string& profile : row.profiles)
            arguments.insert(arguments.end(), {"-profile", profile});
        arguments.push_back(file.string());
        zel::test::judge(zel::test::convertProgram(), arguments);
        auto loaded = loadPicture(file);
        ASSERT_TRUE(loaded) << row.name;
        // The metadata from loading is handed back to the writer, which gives it the chance to
        // carry the old profile over. Without that argument the cmyk row would prove nothing.
        ASSERT_TRUE(writePicture(loaded->picture, file, "JPEG", 0, loaded->metadata));
        const ByteBuffer said
            = zel::test::judge("exiftool", {"-s3", "-ColorSpaceData", file.string()});
        EXPECT_EQ(std::string(asText(asBytes(said))), row.written) << row.name;
    }
}

// Every sample of a file at 16 bits, as ImageMagick reads it after `options`.
std::string samplesOf(const std::filesystem::path& file, std::vector<std::string> options = {})
{
    // The order matters to ImageMagick: it reads the file, applies the caller's operations, and
    // then brings the result to sRGB at 16 bits and prints one line of text for each pixel. The
    // shared colour space and depth make two dumps comparable as strings.
    options.insert(options.begin(), file.string());
    options.insert(options.end(), {"-colorspace", "sRGB", "-depth", "16", "txt:-"});
    const std::string said
        = zel::test::textOf(zel::test::judge(zel::test::convertProgram(), options));
    // If there is no newline, find gives npos and adding 1 wraps round to 0, so the whole text is
    // returned.
    return said.substr(said.find('\n') + 1); // without the line that names the file
}

// The answer has no newline, as the format asks for none, so it can be compared with "16"
// directly.
std::string depthOf(const std::filesystem::path& file)
{
    return zel::test::textOf(zel::test::judge("identify", {"-format", "%z", file.string()}));
}

// Lets ImageMagick and the viewer make the same edit from the same file and compares the samples.
// An edit that passed through 8 bits would lose the fine steps of the gradient even if the saved
// file still claimed a depth of 16.
TEST(Save, AnEditedSixteenBitPictureKeepsItsDepthAndSamples)
{
    const zel::test::ScratchFolder folder;
    struct Case
    {
        const char* name;
        int command; // the edit
        std::vector<std::string> judged; // what ImageMagick does for it, or the centre pixel
    };
    const Case cases[] = {
        {"negated.png", 449, {"-negate"}},
        {"flipped.tif", 438, {"-flip"}},
        // Drawn with Qt: the corners are black and the rest keeps its samples.
        {"rounded.png", 601, {"-crop", "1x1+40+30"}},
    };
    core::Settings settings;
    ViewerOptions options;
    ViewerWindow window(settings, options);
    for (const Case& row : cases) {
        const auto file = folder / row.name;
        zel::test::judge(zel::test::convertProgram(),
            {"-size", "80x60", "gradient:red-blue", "-depth", "16", file.string()});
        // Command 601 changes the corners, which ImageMagick is not asked to imitate, so that row
        // is judged on the pixel at (40, 30) alone, the centre of the 80 by 60 picture. For the
        // other rows the whole picture counts.
        const bool whole = row.command != 601;
        // Taken from the untouched file; after command 473 the original samples are gone.
        const std::string expected = samplesOf(file, row.judged);
        ASSERT_TRUE(window.open(QString::fromStdString(file.string()))) << row.name;
        ASSERT_TRUE(window.command(row.command)) << row.name;
        // The timer fires inside the event loop of the box that the save opens, and accepting the
        // box lets the command return. Queued after the command, it would come too late. It does
        // nothing if the active modal widget is not a message box.
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->accept();
        });
        ASSERT_TRUE(window.command(473)) << row.name;
        EXPECT_EQ(depthOf(file), "16") << row.name;
        // The saved file already contains the edit, so whole pictures are dumped without options,
        // while the rounded one gets the same crop as the expected text. Comparing inside
        // EXPECT_TRUE keeps a failure from printing two dumps of 4800 pixels.
        EXPECT_TRUE(samplesOf(file, whole ? std::vector<std::string>{} : row.judged) == expected)
            << row.name << ": the samples are not those of the edit";
    }
    // Saved as other files, through the writers of the conversion and the coder of the format.
    for (const char* extension : {"png", "tif", "ppm"}) {
        const auto formats = saveFormats();
        const auto format = std::find_if(formats.begin(), formats.end(),
            [&](const SaveFormat& entry) { return std::string(entry.extension) == extension; });
        ASSERT_NE(format, formats.end());
        const auto copy = folder / (std::string("copy.") + extension);
        // The window still holds the last case's picture, the rounded one, so the copies also show
        // that a picture drawn on with Qt reaches these writers at 16 bits.
        ASSERT_TRUE(writeSaveFormat(window.document()->current(), *format, settings, copy));
        EXPECT_EQ(depthOf(copy), "16") << extension;
    }
}

// A colour of 16 bits a sample as ImageMagick names it.
std::string sixteenBitName(QRgba64 colour)
{
    // The text takes 14 bytes: the sign, three times four digits and the terminator. Red 1000,
    // green 2000 and blue 3000 give "#03E807D00BB8". Alpha is left out.
    char name[16];
    std::snprintf(name, sizeof name, "#%04X%04X%04X", colour.red(), colour.green(), colour.blue());
    return name;
}

// ImageMagick's operation for a pencil line from (10, 20) to (60, 20) in a raster mode: the
// bitwise operation with each of the colour's samples.
std::vector<std::string> pencilLine(const char* operation, QRgba64 colour)
{
    // Both ends of the line belong to it, so x from 10 to 60 makes 51 pixels. The operations in
    // parentheses work on a cropped copy, and +repage drops its offset so that -geometry alone
    // decides where it goes back.
    std::vector<std::string> options{"(", "+clone", "-crop", "51x1+10+20", "+repage"};
    const char* channels[] = {"R", "G", "B"};
    const quint16 samples[] = {colour.red(), colour.green(), colour.blue()};
    // A colour's samples differ, so each channel is selected and evaluated by itself. The operands
    // are plain numbers from 0 to 65535, the range of an ImageMagick with 16-bit quanta.
    for (int channel = 0; channel < 3; ++channel)
        options.insert(options.end(),
            {"-channel", channels[channel], "-evaluate", operation,
                std::to_string(samples[channel])});
    // +channel ends the restriction to blue; otherwise it would still be in force when the strip
    // is laid back over the picture.
    options.insert(options.end(), {"+channel", ")", "-geometry", "+10+20", "-composite"});
    return options;
}

// Puts the viewer's own pixel routines beside an ImageMagick operation that should give identical
// samples. Each case supplies both halves: the edit run on the window and the options run on the
// untouched file.
TEST(Save, SixteenBitEditsOfOurOwnPixelWorkKeepTheirDepthAndSamples)
{
    const zel::test::ScratchFolder folder;
    // The gradient runs from top to bottom: each row is one colour, none of them of 8 bits.
    const auto rowColour = [](const QImage& picture, int y) { return picture.pixelColor(40, y); };
    const QColor pencil(200, 30, 60);
    // The operator ~ works on an int, so the result is cut back to 16 bits. Red 200 is 51400 as a
    // 16-bit sample; its complement is -51401 as an int and 14135 after the cast, which is 65535 -
    // 51400. Alpha stays opaque.
    const QRgba64 inverse = QRgba64::fromRgba64(quint16(~pencil.rgba64().red()),
        quint16(~pencil.rgba64().green()), quint16(~pencil.rgba64().blue()), 65535);
    // None of these samples is a multiple of 257, so none would survive a trip through 8 bits
    // unchanged.
    const QColor replacement = QColor::fromRgba64(1000, 2000, 3000);
    // Drives the tool directly through the canvas's tool host, without mouse events: press,
    // release, then finish. The two points must agree with the strip that pencilLine crops, and
    // the stroke must come out one pixel high.
    const auto draw = [](ViewerWindow& window, PencilMode mode, QColor colour) {
        DrawingOptions options;
        options.mode = mode;
        options.colour = colour;
        DrawingTool tool(window.canvas()->toolHost(), DrawingKind::Pencil, options);
        tool.press({10, 20}, {});
        tool.release({60, 20});
        tool.finish();
    };
    struct Case
    {
        const char* name;
        std::function<void(ViewerWindow&)> edit;
        // ImageMagick's same operation; it is judged on the pixel at (15, 12) when `pixel` is set,
        // on every pixel otherwise.
        std::function<std::vector<std::string>(const QImage&)> judged;
        // Set for an edit that the ImageMagick operation matches only in part of the picture.
        bool pixel = false;
    };
    const Case cases[] = {
        // The first copy, inverted, covers the pixel; the smaller ones lie inside it.
        {"inverted-steps", [](ViewerWindow& window) { ASSERT_TRUE(window.command(813)); },
            [](const QImage&) { return std::vector<std::string>{"-negate"}; }, true},
        {"red-eye",
            [&](ViewerWindow& window) {
                const QImage& picture = window.document()->current();
                window.canvas()->toolHost().commitPicture(
                    withoutRedEye(picture, picture.rect(), rowColour(picture, 30), replacement, 0));
            },
            [&](const QImage& picture) {
                // Without -fuzz, -opaque recolours just the pixels that have exactly this colour.
                // In this gradient that is row 30, the row whose colour the edit is given.
                return std::vector<std::string>{"-fill", sixteenBitName(replacement.rgba64()),
                    "-opaque", sixteenBitName(rowColour(picture, 30).rgba64())};
            }},
        {"palette",
            [&](ViewerWindow& window) {
                const QImage& picture = window.document()->current();
                const auto colours = paletteOf(picture);
                // An ASSERT that fails in here leaves only the lambda, not the test. As nothing
                // has been committed by then, the check of the history position after the edit
                // stops the test instead.
                ASSERT_TRUE(colours);
                // One colour for each of the 60 rows. A palette that rounded to 8 bits could merge
                // neighbouring rows or shift their colours.
                ASSERT_EQ(colours->size(), 60u);
                Palette changed = *colours;
                // Entry 30 has to be the colour of row 30, because ImageMagick replaces that row's
                // colour. The new colour is the #0AC81E of its options: 10, 200, 30.
                changed[30] = QColor(10, 200, 30);
                window.canvas()->toolHost().commitPicture(recoloured(picture, *colours, changed));
            },
            [&](const QImage& picture) {
                return std::vector<std::string>{
                    "-fill", "#0AC81E", "-opaque", sixteenBitName(rowColour(picture, 30).rgba64())};
            }},
        // Not source xor destination is destination xor the source's complement.
        {"pencil-xor", [&](ViewerWindow& window) { draw(window, PencilMode::Xor, pencil); },
            [&](const QImage&) { return pencilLine("Xor", inverse); }},
        {"pencil-merge", [&](ViewerWindow& window) { draw(window, PencilMode::Merge, pencil); },
            [&](const QImage&) { return pencilLine("Or", pencil.rgba64()); }},
    };
    core::Settings settings;
    ViewerOptions options;
    ViewerWindow window(settings, options);
    for (const Case& row : cases) {
        const auto file = folder / (std::string(row.name) + ".png");
        zel::test::judge(zel::test::convertProgram(),
            {"-size", "80x60", "gradient:#FFFF00001234-#00001234FFFF", "-depth", "16",
                file.string()});
        ASSERT_TRUE(window.open(QString::fromStdString(file.string()))) << row.name;
        // Asked before the edit: the red-eye and palette cases read the colour of row 30 from the
        // picture as opened, and that colour is gone afterwards.
        std::vector<std::string> judged = row.judged(window.document()->current());
        // The crop follows the operation, so the expected pixel is taken from the edited result.
        if (row.pixel)
            judged.insert(judged.end(), {"-crop", "1x1+15+12"});
        const std::string expected = samplesOf(file, judged);
        row.edit(window);
        // A newly opened picture starts its history at position 0, so one edit must bring it to 1.
        // An edit that did nothing is caught here, before the samples are compared.
        ASSERT_EQ(window.document()->history().position(), 1u) << row.name << ": no step was made";
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->accept();
        });
        ASSERT_TRUE(window.command(473)) << row.name;
        EXPECT_EQ(depthOf(file), "16") << row.name;
        const std::string saved = samplesOf(file,
            row.pixel ? std::vector<std::string>{"-crop", "1x1+15+12"}
                      : std::vector<std::string>{});
        EXPECT_TRUE(saved == expected) << row.name << ": the samples are not those of the edit";
    }
}

// The documents are built in memory with a path, a frame count and a format name; no file is made
// at these paths. An empty coder means that the picture cannot be written back where it came from.
TEST(Save, InPlaceOnlyForOnePictureInAFormatWeWrite)
{
    const QImage picture = test::patternPicture(8, 8);
    EXPECT_EQ(inPlaceCoder(Document("/x/a.png", picture, 1, "PNG")), "PNG");
    // The coder may differ from the format's name: ImageMagick writes the version 3 kind of BMP
    // under "BMP3".
    EXPECT_EQ(inPlaceCoder(Document("/x/a.bmp", picture, 1, "BMP")), "BMP3");
    EXPECT_EQ(inPlaceCoder(Document("/x/a.gif", picture, 3, "GIF")), "") << "several frames";
    EXPECT_EQ(inPlaceCoder(Document("/x/a.pdf", picture, 1, "PDF")), "") << "a document";
    EXPECT_EQ(inPlaceCoder(Document("/x/a.pdf", picture, 1, "")), "") << "a page rendered";
    EXPECT_EQ(inPlaceCoder(Document("/x/a.fpx", picture, 1, "FPX")), "") << "not written here";
    EXPECT_EQ(inPlaceCoder(Document(picture, "CLIPBOARD")), "") << "no file";
}

// Builds a history of three versions, steps back to the middle one and saves them all. The files
// are numbered from 1 while history positions start at 0, so photo_1 is the picture at position 0.
TEST(SaveAll, WritesEveryVersionAndKeepsTheCurrentOne)
{
    const zel::test::ScratchFolder folder;
    const QImage loaded = test::patternPicture(12, 9);
    const auto source = test::writePng(loaded, folder / "photo.png");
    std::filesystem::create_directory(folder / "out");
    core::Settings settings;
    settings.main.pathSaveImages = (folder / "out").string();
    ViewerOptions options;
    ViewerWindow window(settings, options);
    ASSERT_TRUE(window.open(QString::fromStdString(source.string())));
    ASSERT_TRUE(window.command(449));
    ASSERT_TRUE(window.command(438));
    // Moves from position 2 back to 1. The current version is then not the newest, and photo_3.png
    // shows that versions after the current one are written as well.
    ASSERT_TRUE(window.command(420));
    // The report of success is a box: close it when it shows.
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    ASSERT_TRUE(window.command(670));
    const QImage first = test::decodedByMagick(folder / "out" / "photo_1.png");
    EXPECT_EQ(test::differingPixels(first, loaded), 0) << "the first is the picture as loaded";
    EXPECT_TRUE(std::filesystem::exists(folder / "out" / "photo_3.png"));
    EXPECT_EQ(window.document()->history().position(), 1u) << "the current version stays";
}

TEST(Density, ANewResolutionIsOneStepAndReachesTheFile)
{
    const zel::test::ScratchFolder folder;
    core::Settings settings;
    ViewerOptions options;
    ViewerWindow window(settings, options);
    window.showDocument(std::make_unique<Document>(test::patternPicture(10, 10), "p.png"));
    DensityDialog dialog(window.editTarget(), &window);
    const auto fields = dialog.findChildren<QSpinBox*>();
    // The fields are told apart by their order alone, horizontal first and vertical second, so
    // another spin box in the dialog would upset the indices below.
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0]->value(), 72) << "a picture without a resolution shows 72";
    fields[0]->setValue(300);
    fields[1]->setValue(150);
    dialog.accept();
    // The loaded picture and one new version: changing both fields and accepting once must not
    // make two steps.
    EXPECT_EQ(window.document()->history().size(), 2u);
    for (const auto& [extension, coder] : {std::pair{"png", "PNG"}, std::pair{"jpg", "JPEG"}}) {
        const auto target = folder / (std::string("dense.") + extension);
        ASSERT_TRUE(writePicture(window.document()->current(), target, coder));
        // The formats may store the density in other units, so identify is asked to give it per
        // inch.
        const ByteBuffer said = zel::test::judge(
            "identify", {"-units", "PixelsPerInch", "-format", "%x %y", target.string()});
        std::istringstream words{std::string(asText(asBytes(said)))};
        // Both stay 0 if the text cannot be parsed, which then fails the checks below.
        double x = 0;
        double y = 0;
        words >> x >> y;
        // The tolerance allows for whole numbers in other units. PNG counts pixels per metre: 300
        // per inch is 11811.02, stored as 11811, and reads back as 299.9994.
        EXPECT_NEAR(x, 300, 0.6) << extension;
        EXPECT_NEAR(y, 150, 0.6) << extension;
    }
}

TEST(Morph, WritesAnAnimationFromThePictureToTheOther)
{
    const zel::test::ScratchFolder folder;
    QImage black(30, 20, QImage::Format_RGBA8888);
    black.fill(Qt::black);
    // Twice the size of the first picture, so frames of 30 by 20 show that the other picture was
    // scaled to fit.
    QImage white(60, 40, QImage::Format_RGBA8888);
    white.fill(Qt::white);
    const auto target = test::writePng(white, folder / "white.png");
    MorphDialog dialog(black, QString::fromStdString(folder.path().string()), nullptr);
    dialog.name()->setText(QStringLiteral("渐变"));
    dialog.target()->setText(QString::fromStdString(target.string()));
    dialog.between()->setValue(3);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Identify prints one line for each frame, so the text checks the number of frames along with
    // their size: 1 + 3 + 1 = 5 lines.
    const ByteBuffer said
        = zel::test::judge("identify", {"-format", "%w %h\n", (folder / "渐变.gif").string()});
    EXPECT_EQ(std::string(asText(asBytes(said))), "30 20\n30 20\n30 20\n30 20\n30 20\n")
        << "the picture, three between and the other, at the picture's size";
}

TEST(Opening, TheClipboardOnlyByItsOwnNames)
{
    const zel::test::ScratchFolder folder;
    const auto file = test::writePng(test::patternPicture(7, 5), folder / "CLIPBOARD.png");
    // The picture on the clipboard is 3 by 2 and the file 7 by 5, so the size tells which of them
    // was opened.
    QImage pasted(3, 2, QImage::Format_RGBA8888);
    pasted.fill(Qt::blue);
    QApplication::clipboard()->setImage(pasted);
    core::Settings settings;
    ViewerOptions options;
    ViewerWindow window(settings, options);
    // The part after the bar becomes the title. The file's full path also contains the word
    // CLIPBOARD, and must still be opened as a file.
    ASSERT_TRUE(window.open(QStringLiteral("CLIPBOARD|mask.png")));
    EXPECT_EQ(window.document()->title(), "mask.png");
    EXPECT_EQ(window.document()->current().size(), QSize(3, 2));
    ASSERT_TRUE(window.open(QString::fromStdString(file.string())));
    EXPECT_EQ(window.document()->current().size(), QSize(7, 5)) << "a file named CLIPBOARD...";
    EXPECT_TRUE(window.document()->hasFile());
}

// A cut-off file shows what could be read, and the status bar says the file is damaged.
TEST(Opening, ACutOffFileShowsWhatWasReadAndSaysItIsDamaged)
{
    const zel::test::ScratchFolder folder;
    const auto whole = folder / "whole.jpg";
    // Plasma is busy all over, so the compressed data is long and half of the bytes ends within
    // it, well after the header that gives the size.
    zel::test::judge("convert", {"-size", "320x240", "plasma:fractal", whole.string()});
    const ByteBuffer bytes = readFile(whole).value();
    const auto cut = folder.write("cut.jpg", Bytes(bytes).first(bytes.size() / 2));
    core::Settings settings;
    ViewerOptions options;
    ViewerWindow window(settings, options);
    ASSERT_TRUE(window.open(QString::fromStdString(cut.string())));
    // The full size is expected, even though only part of the pixels could be read.
    EXPECT_EQ(window.document()->current().size(), QSize(320, 240));
    EXPECT_FALSE(window.document()->damage().empty());
    bool said = false;
    // Looks through all the window's labels, so the test does not depend on which one carries the
    // warning.
    for (const QLabel* label : window.findChildren<QLabel*>())
        said = said || label->text().contains(QStringLiteral("已损坏"));
    EXPECT_TRUE(said);
    // Opening an intact file must leave nothing of the earlier damage behind in the document.
    ASSERT_TRUE(window.open(QString::fromStdString(whole.string())));
    EXPECT_TRUE(window.document()->damage().empty());
}

// Stored at 12 by 8 with orientation 6, the photograph must show at 8 by 12 and be saved with its
// pixels turned and its orientation set to 1. If just one of the two were changed, it would open
// on its side or be turned twice.
TEST(Opening, APhotographTakenOnItsSideIsTurnedOnceAndStaysTurnedWhenSaved)
{
    const zel::test::ScratchFolder folder;
    const auto photo = folder / "side.jpg";
    // ImageMagick treats a percent sign as the start of an escape in such text, so this comment
    // also shows whether the saving path hands it on unchanged.
    zel::test::judge(
        "convert", {"-size", "12x8", "xc:orange", "-set", "comment", "月光 100%", photo.string()});
    const auto small = folder / "small.jpg";
    zel::test::judge("convert", {"-size", "6x4", "xc:blue", small.string()});
    // With -n the orientation is written as the plain number 6, and "<=" embeds the contents of
    // the small file as the thumbnail.
    zel::test::judge("exiftool",
        {"-q", "-n", "-Orientation=6", "-Artist=Li Wei", "-XMP-dc:Creator=Li Wei",
            "-ThumbnailImage<=" + small.string(), "-overwrite_original", photo.string()});
    // Exiftool prints the values alone, one to a line in the order asked, and leaves out tags that
    // the file lacks. Five tags that give four lines thus prove that the thumbnail is gone.
    const auto tagsOf = [](const std::filesystem::path& file) {
        const ByteBuffer said = zel::test::judge("exiftool",
            {"-s3", "-n", "-EXIF:Orientation", "-Artist", "-Creator", "-ThumbnailLength",
                "-Comment", file.string()});
        return std::string(asText(asBytes(said)));
    };
    core::Settings settings;
    settings.main.exif_rotate = 1;
    ViewerOptions options;
    ViewerWindow window(settings, options);
    ASSERT_TRUE(window.open(QString::fromStdString(photo.string())));
    EXPECT_EQ(window.document()->current().size(), QSize(8, 12));
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    ASSERT_TRUE(window.command(473));
    EXPECT_EQ(tagsOf(photo), "1\nLi Wei\nLi Wei\n月光 100%\n")
        << "the saved file says it is upright, keeps the rest of its metadata and no longer "
           "the camera's small picture of it";
    ASSERT_TRUE(window.open(QString::fromStdString(photo.string())));
    EXPECT_EQ(window.document()->current().size(), QSize(8, 12)) << "not turned a second time";
    // Saved as another file through the conversion's JPEG writer, it keeps them too.
    const auto copy = folder / "copy.jpg";
    // The row is taken by its fixed place in the table; the check after it stops the test if the
    // rows have been reordered.
    const SaveFormat& jpeg = saveFormats()[9];
    ASSERT_EQ(std::string(jpeg.extension), "jpg");
    // The pixels are already upright and the metadata is passed separately, so orientation 1 in
    // the copy shows that the two still agree after the first save.
    ASSERT_TRUE(writeSaveFormat(
        window.document()->current(), jpeg, settings, copy, window.document()->metadata()));
    EXPECT_EQ(tagsOf(copy), "1\nLi Wei\nLi Wei\n月光 100%\n");

    // Only a photograph turned to the right is turned upright.
    const auto left = folder / "left.jpg";
    zel::test::judge("convert", {"-size", "12x8", "xc:orange", left.string()});
    zel::test::judge(
        "exiftool", {"-q", "-n", "-Orientation=8", "-overwrite_original", left.string()});
    ASSERT_TRUE(window.open(QString::fromStdString(left.string())));
    EXPECT_EQ(window.document()->current().size(), QSize(12, 8));
    // Saved as it is stored, it keeps saying how it is to be turned.
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    ASSERT_TRUE(window.command(473));
    // Just the orientation was set on this file, so a single line comes back. It must still be 8,
    // as the pixels were neither turned on opening nor on saving.
    EXPECT_EQ(tagsOf(left), "8\n");
}

TEST(SaveAs, AsksBeforeReplacingAFileAndKeepsItWhenTheAnswerIsNo)
{
    const zel::test::ScratchFolder folder;
    const std::string before = "an older picture";
    const auto target = folder.write("harbour.png", before);
    const QImage picture = test::patternPicture(9, 6);
    SaveAsDialog dialog(picture, QStringLiteral("harbour"),
        QString::fromStdString(folder.path().string()), nullptr);
    const auto formats = saveFormats();
    const auto png = std::find_if(formats.begin(), formats.end(),
        [](const SaveFormat& format) { return std::string(format.extension) == "png"; });
    ASSERT_NE(png, formats.end());
    // The list has to show the formats in the order of the table, since a row's index is used as
    // the index of its entry.
    dialog.findChild<QComboBox*>()->setCurrentIndex(int(png - formats.begin()));
    // No comes first, while the old file is still there to be kept. The same dialog is then
    // accepted again, which shows that a refusal leaves it usable.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        QStringList asked;
        // Fires while accept() waits in the box, so the local list it captures is still alive. The
        // question is noted before the click, because the click closes the box.
        QTimer::singleShot(0, [&asked, answer] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked.push_back(box->text());
                box->button(answer)->click();
            }
        });
        dialog.accept();
        // Exactly one question each time; none would mean that the file was replaced without
        // asking.
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].contains(QStringLiteral("已存在"))) << asked[0].toStdString();
        if (answer == QMessageBox::No) {
            EXPECT_EQ(std::string(asText(asBytes(readFile(target).value()))), before);
            EXPECT_TRUE(dialog.written().empty());
        }
    }
    EXPECT_EQ(dialog.written(), target);
    EXPECT_EQ(test::differingPixels(test::decodedByMagick(target), picture), 0);
}

// Covers the button both before and after the dialog has been given settings and a function that
// opens options, and with formats that have options and one that has none.
TEST(SaveAs, TheOptionsButtonOpensTheOptionsOfTheChosenFormat)
{
    const QImage picture = test::patternPicture(9, 6);
    SaveAsDialog dialog(picture, QStringLiteral("harbour"), QStringLiteral("/tmp"), nullptr);
    QPushButton* options = nullptr;
    for (auto* button : dialog.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("..."))
            options = button;
    ASSERT_NE(options, nullptr);
    auto* list = dialog.findChild<QComboBox*>();
    // Gives the row's index in the table, which is also its index in the dialog's list.
    const auto rowOf = [](const char* extension) {
        const auto formats = saveFormats();
        return int(std::find_if(formats.begin(), formats.end(), [&](const SaveFormat& format) {
            return std::strcmp(format.extension, extension) == 0;
        }) - formats.begin());
    };
    list->setCurrentIndex(rowOf("jpg"));
    EXPECT_FALSE(options->isEnabled()) << "without a way to open them";
    const core::Settings settings;
    std::vector<core::OptionsDialog> opened;
    // Stands in for the real options dialogs and notes which one was asked for.
    dialog.useSettings(settings, [&opened](core::OptionsDialog which, QWidget*) {
        opened.push_back(which);
        return true;
    });
    // The list still stands at JPEG, so useSettings itself must refresh the button, without
    // waiting for another choice.
    ASSERT_TRUE(options->isEnabled());
    options->click();
    list->setCurrentIndex(rowOf("tif"));
    options->click();
    list->setCurrentIndex(rowOf("png"));
    EXPECT_FALSE(options->isEnabled());
    // The whole list is compared, so an extra call, a missing one or a wrong order would fail.
    EXPECT_EQ(opened,
        (std::vector<core::OptionsDialog>{core::OptionsDialog::Jpeg, core::OptionsDialog::Tiff}));
}

} // namespace

} // namespace zel::viewer
