// Every row of the viewer's operations table against the ImageMagick command that it names, on an
// opaque and on a partly transparent picture, with undo and redo giving back the exact pixels.
#include "ViewerPictures.h"

#include "magick/Operations.h"
#include "support/TestSupport.h"
#include "viewer/Picture.h"
#include "viewer/document/Document.h"
#include "viewer/operations/Operations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace zel::viewer {

namespace {

using Options = std::vector<std::string>;

// How a row's result is compared with the command's: sample by sample (the rows that draw random
// pixels too: noise, spread and plasma draw from ImageMagick's secret key, which both sides set to
// one seed, so they draw the same numbers); for a drawn outline, whose smoothed edge may fall a
// pixel apart, by the pixels in a thousand whose colour differs by more than 8 levels (the rounded
// corners keep the picture's transparency inside the corners, which the command's Bumpmap makes
// opaque: fully clear pixels have no colour to compare).
enum class Measure
{
    Samples,
    Outline,
};

// The seed of ImageMagick's random numbers in the command and in the test's own process.
const Options seed{"-seed", "7"};

struct Row
{
    int command;
    Options convert; // after the source's name; "@" stands for the source again
    int tolerance; // the largest difference of a sample (of 255), or pixels in a thousand
    Measure measure = Measure::Samples;
    QSize size = {61, 41}; // odd, so that a centre lies on a whole pixel
};

Options sized(const char* generator, QSize size)
{
    return {"(", "-size", std::to_string(size.width()) + "x" + std::to_string(size.height()),
        generator, ")", "-compose", "Difference", "-composite"};
}

// The nested copies of the step effects: five copies, each two thirds of the one before, laid
// centred; the inverted kind negates the area of the first, third and fifth instead.
Options stepsCommand(QSize size, bool inverted)
{
    Options list;
    QSize step = size;
    for (int index = 0; index < 5; ++index) {
        step = QSize(step.width() * 2 / 3, step.height() * 2 / 3);
        const std::string area = std::to_string(step.width()) + "x" + std::to_string(step.height())
            + "+" + std::to_string((size.width() - step.width()) / 2) + "+"
            + std::to_string((size.height() - step.height()) / 2);
        if (inverted && index % 2 == 0)
            list.insert(list.end(), {"-region", area, "-negate", "+region"});
        else
            list.insert(list.end(),
                {"(", "@", "-filter", "Lanczos", "-resize", area.substr(0, area.find('+')) + "!",
                    ")", "-geometry", area.substr(area.find('+')), "-compose", "Copy",
                    "-composite"});
    }
    return list;
}

Options gloomyFilm()
{
    Options list;
    for (int run = 0; run < 5; ++run)
        list.insert(
            list.end(), {"-modulate", "110", "-colorspace", "GRAY", "-colorize", "10/30/50"});
    list.push_back("-negate");
    return list;
}

std::vector<Row> rows()
{
    const QSize size{61, 41};
    const QSize large{201, 161}; // room for corners of 75 pixels
    std::vector<Row> table;
    const int reductions[] = {4, 8, 16, 32, 64, 128, 216, 256};
    for (int index = 0; index < 8; ++index)
        table.push_back({313 + index,
            {"-dither", "FloydSteinberg", "-colors", std::to_string(reductions[index])}, 1});
    const int levels[] = {4, 8, 16, 32, 64, 128, 256};
    for (int index = 0; index < 7; ++index) {
        const std::string count = std::to_string(levels[index]);
        table.push_back({633 + index, {"-colorspace", "gray", "+dither", "-colors", count}, 1});
        table.push_back({641 + index,
            {"-colorspace", "gray", "-dither", "FloydSteinberg", "-colors", count}, 1});
    }
    const std::pair<int, const char*> spaces[] = {{537, "cmyk"}, {465, "gray"}, {538, "ohta"},
        {534, "sRGB"}, {539, "xyz"}, {540, "ycbcr"}, {535, "yiq"}, {541, "ypbpr"}, {542, "yuv"}};
    for (const auto& [command, space] : spaces)
        table.push_back({command, {"-colorspace", space, "-colors", "150000"}, 1});
    const Row others[] = {
        {463, {"-colorspace", "gray", "-emboss", "2", "-colorize", "0/0/75"}, 1},
        {467, {"-colorize", "35/0/5", "+noise", "laplacian"}, 1},
        {564, {"-modulate", "110", "-colorspace", "OHTA", "-gamma", "1.25/1/0.66"}, 1},
        {580, {"-monochrome"}, 0},
        {657, {"-sample", "10%", "-sample", "1000%"}, 0, Measure::Samples, {60, 40}},
        {705, gloomyFilm(), 1},
        {406, {"-enhance"}, 1},
        {433, {"-equalize"}, 1},
        {449, {"-negate"}, 0},
        {521, {"-normalize"}, 1},
        {441, {"+contrast"}, 1},
        {442, {"-contrast"}, 1},
        {686, {"-gamma", "1.5"}, 1},
        {687, {"-gamma", "0.5"}, 1},
        {438, {"-flip"}, 0},
        {439, {"-flop"}, 0},
        {546, {"-despeckle"}, 1},
        {464, {"-spread", "50"}, 1},
        {684, {"-fill", "rgb(5,5,5)", "-colorize", "5/0/0"}, 1},
        {685, {"-fill", "rgb(251,251,251)", "-colorize", "5/0/0"}, 1},
        {457, sized("gradient:green-blue", size), 1},
        {466, sized("plasma:", size), 1},
        {601,
            {"(", "+clone", "-threshold", "100%", "-fill", "white", "-draw",
                "roundRectangle 0,0 201,161 75,75", ")", "-compose", "Bumpmap", "-composite"},
            20, Measure::Outline, large},
        {658,
            {"(", "+clone", "-background", "rgb(96,96,96)", "-shadow", "100x4+8+8", ")", "+swap",
                "-background", "white", "-layers", "merge", "+repage"},
            2},
        {812, stepsCommand(size, false), 1},
        {813, stepsCommand(size, true), 1},
    };
    table.insert(table.end(), std::begin(others), std::end(others));
    return table;
}

// The pattern, and the pattern whose alpha falls from opaque at the left to clear at the right,
// with a clear band across the middle.
QImage picture(QSize size, bool transparent)
{
    QImage pattern = test::patternPicture(size.width(), size.height());
    if (!transparent)
        return pattern.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < pattern.height(); ++y)
        for (int x = 0; x < pattern.width(); ++x) {
            QColor colour = pattern.pixelColor(x, y);
            const bool band = std::abs(y - pattern.height() / 2) < 8;
            colour.setAlpha(band ? 0 : 255 - x * 200 / pattern.width());
            pattern.setPixelColor(x, y, colour);
        }
    return pattern;
}

int largestDifference(const QImage& first, const QImage& second, Measure measure)
{
    const QImage a = first.convertToFormat(QImage::Format_RGBA8888);
    const QImage b = second.convertToFormat(QImage::Format_RGBA8888);
    int largest = 0;
    if (measure == Measure::Outline) {
        int apart = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                for (int channel = 0; channel < 3 && a.constScanLine(y)[4 * x + 3] > 0; ++channel)
                    if (std::abs(a.constScanLine(y)[4 * x + channel]
                            - b.constScanLine(y)[4 * x + channel])
                        > 8) {
                        ++apart;
                        break;
                    }
        return apart * 1000 / (a.width() * a.height());
    }
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width() * 4; ++x)
            largest = std::max(largest, std::abs(a.constScanLine(y)[x] - b.constScanLine(y)[x]));
    return largest;
}

class EveryOperation : public testing::TestWithParam<Row>
{
};

TEST_P(EveryOperation, EqualsItsCommandAndUndoesExactly)
{
    const Row& row = GetParam();
    const Operation* operation = findOperation(row.command);
    ASSERT_NE(operation, nullptr);
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        const zel::test::ScratchFolder folder;
        const QImage source = picture(row.size, transparent);
        const auto input = test::writePng(source, folder / "in.png");
        Options arguments{input.string()};
        arguments.insert(arguments.end(), seed.begin(), seed.end());
        for (const std::string& option : row.convert)
            arguments.push_back(option == "@" ? input.string() : option);
        arguments.push_back("PNG32:" + (folder / "out.png").string());
        zel::test::judge(zel::test::convertProgram(), arguments);
        const QImage expected = test::decodedByMagick(folder / "out.png");

        const QImage start = source.convertToFormat(QImage::Format_RGBA8888);
        ASSERT_TRUE(throughMagick(
            start, [](const magick::Image& image) { return magick::withOptions(image, seed); }));
        auto result = operation->apply(start);
        ASSERT_TRUE(result) << result.message();
        ASSERT_EQ(result->size(), expected.size());
        EXPECT_LE(largestDifference(*result, expected, row.measure), row.tolerance);

        // Undo and redo read the versions back from disk, where every one but the shown goes. A
        // result that changes nothing (sRGB of an sRGB picture) makes no step.
        Document document(start, "p.png");
        document.history().setMemoryBudget(0, folder.path());
        if (test::differingPixels(*result, start) == 0) {
            EXPECT_FALSE(document.push(*result));
            EXPECT_EQ(document.history().size(), 1u);
            continue;
        }
        ASSERT_TRUE(document.push(*result));
        ASSERT_TRUE(document.history().keepWithinBudget());
        ASSERT_TRUE(document.history().undo());
        EXPECT_EQ(test::differingPixels(document.current(), start), 0);
        ASSERT_TRUE(document.history().keepWithinBudget());
        ASSERT_TRUE(document.history().redo());
        EXPECT_EQ(test::differingPixels(document.current(), *result), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Viewer, EveryOperation, testing::ValuesIn(rows()),
    [](const testing::TestParamInfo<Row>& info) { return std::to_string(info.param.command); });

TEST(EveryOperation, TheTableHasEveryRow)
{
    std::set<int> judged;
    for (const Row& row : rows())
        judged.insert(row.command);
    std::set<int> table;
    for (const Operation& operation : operations())
        table.insert(operation.command);
    EXPECT_EQ(judged, table);
}

} // namespace

} // namespace zel::viewer
