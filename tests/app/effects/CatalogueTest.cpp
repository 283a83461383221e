#include "effects/catalogue/Catalogue.h"
#include "effects/chooser/Pictures.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <QByteArray>
#include <QColorSpace>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace zel::effects {

namespace {

using magick::Image;

std::string nameOf(const EffectRow& row)
{
    std::string name(row.category);
    if (!row.group.empty())
        name += "/" + std::string(row.group);
    return name + "/" + std::string(row.name);
}

const EffectRow& find(std::string_view category, std::string_view group, std::string_view name)
{
    for (const EffectRow& row : effectCatalogue())
        if (row.category == category && row.group == group && row.name == name)
            return row;
    ADD_FAILURE() << "no effect " << name;
    return effectCatalogue().front();
}

// A picture with soft gradients, hard edges and a few flat areas, as a photograph has.
Raster scene(int width, int height, bool transparent)
{
    Raster picture = Raster::create(width, height, PixelKind::Rgba8).value();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool disc
                = (x - width / 3) * (x - width / 3) + (y - height / 2) * (y - height / 2)
                < width * height / 12;
            const uint8_t alpha
                = transparent ? uint8_t(x < width / 2 ? 255 : 40 + (y * 5) % 200) : 255;
            picture.setPixel(x, y,
                disc ? Rgba{230, 200, 40, alpha}
                     : Rgba{uint8_t(x * 255 / std::max(1, width - 1)),
                         uint8_t(60 + (y * 150) / std::max(1, height)),
                         uint8_t((x / 5 + y / 5) % 2 ? 190 : 60), alpha});
        }
    return picture;
}

struct Fixture
{
    Image overlay = Image::fromRaster(scene(23, 19, false)).value();
    QByteArray srgb = QColorSpace(QColorSpace::SRgb).iccProfile();
    QByteArray target = QColorSpace(QColorSpace::ProPhotoRgb).iccProfile();

    EffectValues values(const EffectRow& row, double fraction, int width) const
    {
        EffectValues v = valuesAt(row, fraction, width);
        v.colour1 = Rgba{200, 30, 60, 255};
        v.colour2 = Rgba{250, 240, 200, 255};
        v.colourA = Rgba{0, 0, 0, 255};
        v.colourB = Rgba{255, 255, 255, 255};
        v.channel = 9;
        v.steps = 2;
        v.overlay = &overlay;
        v.sourceProfile
            = Bytes(reinterpret_cast<const std::byte*>(srgb.data()), size_t(srgb.size()));
        v.targetProfile
            = Bytes(reinterpret_cast<const std::byte*>(target.data()), size_t(target.size()));
        v.seed = 7;
        return v;
    }
};

bool anyTransparent(const Raster& picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y).alpha < 255)
                return true;
    return false;
}

// The viewer's picture of a scene: opaque pictures have no alpha channel, as the viewer's.
QImage viewerPicture(const Raster& source)
{
    const bool opaque = !anyTransparent(source);
    QImage picture(
        source.width(), source.height(), opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const Rgba p = source.pixel(x, y);
            picture.setPixel(x, y, qRgba(p.red, p.green, p.blue, p.alpha));
        }
    return picture;
}

// A 16-bit opaque picture whose samples are not those of an 8-bit one.
QImage deepPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGBX64);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool disc
                = (x - width / 3) * (x - width / 3) + (y - height / 2) * (y - height / 2)
                < width * height / 12;
            picture.setPixelColor(x, y,
                disc ? QColor::fromRgba64(59000, 51001, 10003)
                     : QColor::fromRgba64(quint16(x * 65535 / std::max(1, width - 1)),
                         quint16(15000 + y * 38011 / std::max(1, height)),
                         quint16((x / 5 + y / 5) % 2 ? 48011 : 15001)));
        }
    return picture;
}

bool anyTransparent(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y).alpha() < 255)
                return true;
    return false;
}

} // namespace

TEST(EffectCatalogue, HoldsEveryEffectOnceInItsTree)
{
    const auto rows = effectCatalogue();
    ASSERT_FALSE(rows.empty());
    std::set<std::string> names, groups;
    std::set<int> codes;
    for (const EffectRow& row : rows) {
        // The colour category has two items called "色调" (hue and tint).
        EXPECT_TRUE(names.insert(nameOf(row)).second || nameOf(row) == "颜色/色调") << nameOf(row);
        if (!row.group.empty())
            groups.insert(std::string(row.category) + "/" + std::string(row.group));
        if (row.code != 0) {
            EXPECT_TRUE(codes.insert(row.code).second) << row.code;
        }
        EXPECT_TRUE(row.run) << nameOf(row);
    }
    EXPECT_TRUE(groups.contains("滤镜/添加杂点")) << "a sub-category of its own";
    EXPECT_EQ(effectByCode(306)->name, "边缘");
    EXPECT_EQ(effectByCode(116)->group, "色化");
    EXPECT_EQ(effectByCode(418), nullptr);
    EXPECT_NE(&find("颜色", "色隙", "HSL"), &find("颜色", "色化", "HSL"));
}

// Every effect through the chooser's Apply, at both slider ends and the middle, on a single
// pixel, an odd-sized opaque picture, a transparent one and a 16-bit one: it succeeds (unless it
// waits for its slider), keeps the size unless it is a framing effect, keeps opaque pictures
// opaque and without alpha, transparent ones transparent and 16-bit ones at 16 bits, and changes
// the odd-sized pictures at the middle position.
TEST(EffectCatalogue, ApplyKeepsSizeAlphaAndDepthAndChangesThePicture)
{
    Fixture fixture;
    const QImage pictures[]
        = {viewerPicture(scene(1, 1, false)), viewerPicture(scene(41, 29, false)),
            viewerPicture(scene(24, 18, true)), deepPicture(41, 29)};
    for (const EffectRow& row : effectCatalogue())
        for (const QImage& source : pictures) {
            for (double fraction : {0.0, 0.5, 1.0}) {
                const EffectValues values = fixture.values(row, fraction, source.width());
                auto result = applyEffect(row, source, values);
                const std::string where = nameOf(row) + " at " + std::to_string(fraction) + " on "
                    + std::to_string(source.width()) + "x" + std::to_string(source.height())
                    + (hasDeepSamples(source) ? " at 16 bits" : "");
                if (!result) {
                    EXPECT_TRUE(row.idleAtZero && fraction == 0.0)
                        << where << ": " << result.message();
                    continue;
                }
                if (!row.changesSize) {
                    EXPECT_EQ(result->size(), source.size()) << where;
                }
                EXPECT_EQ(result->hasAlphaChannel(), source.hasAlphaChannel()) << where;
                EXPECT_EQ(hasDeepSamples(*result), hasDeepSamples(source)) << where;
                if (!row.changesSize || !anyTransparent(source)) {
                    EXPECT_EQ(anyTransparent(*result), anyTransparent(source)) << where;
                }
                if (fraction == 0.5 && source.width() == 41) {
                    EXPECT_FALSE(*result == source.convertToFormat(result->format()))
                        << where << " returns its input";
                }
            }
        }
}

namespace {

struct Named
{
    std::string_view category, group, name;
};

std::vector<uint8_t> alphaOf(const Raster& picture)
{
    std::vector<uint8_t> alpha;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            alpha.push_back(picture.pixel(x, y).alpha);
    return alpha;
}

} // namespace

// Effects about colour or relief give the result the source's transparency exactly, whatever
// their filters would do to the alpha channel (an emboss of it is nearly invisible).
TEST(EffectCatalogue, ColourAndReliefEffectsKeepTheSourcesAlpha)
{
    const Named named[] = {
        {"滤镜", "", "浮雕"},
        {"效果", "", "浮雕"},
        {"其他", "", "浮雕"},
        {"其他", "", "雕刻"},
        {"效果", "", "钢印状"},
        {"强调", "", "图章"},
        {"强调", "", "边缘"},
        {"滤镜", "", "补偿"},
        {"滤镜", "", "多色调分色印"},
        {"颜色", "减少颜色", "-> X 色"},
        {"颜色", "", "阴暗"},
    };
    for (const Named& row : named)
        EXPECT_TRUE(find(row.category, row.group, row.name).keepsAlpha) << row.name;
    Fixture fixture;
    const Raster source = scene(40, 30, true);
    const std::vector<uint8_t> alpha = alphaOf(source);
    const Image input = Image::fromRaster(source).value();
    for (const EffectRow& row : effectCatalogue()) {
        if (!row.keepsAlpha)
            continue;
        for (double fraction : {0.0, 0.5, 1.0}) {
            auto result = row.run(input, fixture.values(row, fraction, source.width()));
            if (!result)
                continue; // waits for its slider
            EXPECT_EQ(alphaOf(result->toRaster(PixelKind::Rgba8).value()), alpha)
                << nameOf(row) << " at " << fraction;
        }
    }
}

// A long effect, ImageMagick's or our own, reports how far it is to the watch of its thread and
// gives up once the watch says stop.
TEST(EffectCatalogue, LongEffectsReportProgressAndStop)
{
    const Named rows[] = {
        {"滤镜", "", "切片"},
        {"滤镜", "", "中值"},
        {"滤镜", "", "弱化杂点"},
        {"滤镜", "油画", "平滑油画"},
        {"滤镜", "模糊", "缩放"},
        {"效果", "", "钢印状"},
    };
    Fixture fixture;
    const Raster source = scene(120, 90, false);
    for (const Named& named : rows) {
        const EffectRow& row = find(named.category, named.group, named.name);
        const EffectValues values = fixture.values(row, 0.5, source.width());
        magick::Watch watch;
        {
            const magick::Watching watching(watch);
            const Image input = Image::fromRaster(source).value();
            EXPECT_TRUE(row.run(input, values)) << named.name;
        }
        EXPECT_GE(watch.permille, 900) << named.name;
        magick::Watch stopped;
        stopped.stop = true;
        const magick::Watching watching(stopped);
        const Image input = Image::fromRaster(source).value();
        EXPECT_FALSE(row.run(input, values)) << named.name;
    }
}

TEST(EffectCatalogue, RandomEffectsRepeatForOneSeedAndDifferForAnother)
{
    Fixture fixture;
    const Image input = Image::fromRaster(scene(40, 30, false)).value();
    for (const EffectRow& row : effectCatalogue()) {
        if (!row.random)
            continue;
        EffectValues values = fixture.values(row, 0.5, 40);
        const Raster first = row.run(input, values).value().toRaster().value();
        EXPECT_EQ(row.run(input, values).value().toRaster().value(), first) << nameOf(row);
        values.seed = 99;
        EXPECT_FALSE(row.run(input, values).value().toRaster().value() == first) << nameOf(row);
    }
}

TEST(EffectCatalogue, MendedRowsBehaveAsTheirLabelsSay)
{
    Fixture fixture;
    const Raster source = scene(41, 29, false);
    const Image input = Image::fromRaster(source).value();
    auto run = [&](const EffectRow& row, std::array<int, 4> sliders) {
        EffectValues v = fixture.values(row, 0, 41);
        v.sliders = sliders;
        return row.run(input, v).value().toRaster(PixelKind::Rgba8).value();
    };
    // Colour adjustment at 0 keeps the picture rather than turning it black.
    const Raster kept = run(find("颜色", "", "颜色调整"), {0, 0, 0, 0});
    EXPECT_GT(kept.pixel(20, 14).red + kept.pixel(20, 14).green, 100);
    // Raised and sunken bevels: raising lights the top-left edge.
    const Raster raised = run(find("强调", "", "升起"), {6, 6, 0, 0});
    const Raster sunk = run(find("强调", "", "下沉"), {6, 6, 0, 0});
    EXPECT_GT(raised.pixel(1, 1).red, sunk.pixel(1, 1).red);
    // Pixelate keeps the size; a white simple border stays white.
    EXPECT_EQ(run(find("强调", "", "像素化"), {}).width(), 41);
    const EffectRow& border = find("强调", "边框", "普通");
    EffectValues white = fixture.values(border, 0, 41);
    white.sliders = {10, 0, 0, 0};
    white.colour1 = Rgba{255, 255, 255, 255};
    EXPECT_EQ(border.run(input, white).value().toRaster().value().pixel(0, 0),
        (Rgba{255, 255, 255, 255}));
    // A shear of 90 degrees is held just short of it instead of failing.
    EXPECT_TRUE(find("强调", "", "修剪").run(input, [&] {
        EffectValues v = fixture.values(find("强调", "", "修剪"), 0, 41);
        v.sliders = {90, 0, 0, 0};
        return v;
    }()));
    // The frame from 10, 5, 2: 10 wide, bevels within it, back at the picture's size.
    const Raster framed = run(find("强调", "边框", "画框"), {10, 5, 2, 0});
    EXPECT_EQ(framed.width(), 41);
    EXPECT_EQ(framed.height(), 29);
    // Floyd-Steinberg leaves only the eight corner colours, and does change the picture.
    const Raster dithered = run(find("颜色", "抖动", "Floyd-Steinberg"), {});
    EXPECT_FALSE(dithered == source);
    for (int x = 0; x < 41; ++x) {
        const Rgba c = dithered.pixel(x, 10);
        for (uint8_t channel : {c.red, c.green, c.blue})
            EXPECT_TRUE(channel == 0 || channel == 255);
    }
    // Two-tone with white as the dark colour still gives two colours.
    const EffectRow& twoTone = find("颜色", "", "双色");
    EffectValues swapped = fixture.values(twoTone, 0, 41);
    swapped.colourA = Rgba{255, 255, 255, 255};
    swapped.colourB = Rgba{0, 0, 0, 255};
    const Raster toned = twoTone.run(input, swapped).value().toRaster().value();
    std::set<int> tones;
    for (int x = 0; x < 41; ++x)
        tones.insert(toned.pixel(x, 20).red);
    EXPECT_EQ(tones.size(), 2u);
    // Raising the contrast spreads the values.
    const EffectRow& contrast = find("颜色", "对比度", "对比度");
    EffectValues up = fixture.values(contrast, 0, 41);
    up.steps = 3;
    const Raster higher = contrast.run(input, up).value().toRaster().value();
    EXPECT_LT(higher.pixel(2, 3).red, source.pixel(2, 3).red);
    // The adjustable invert at 100 inverts every channel, black ones too.
    ASSERT_EQ(source.pixel(0, 14).red, 0);
    EXPECT_EQ(run(find("颜色", "反色", "反色 (可调)"), {100, 0, 0, 0}).pixel(0, 14).red, 255);
}

namespace {

void convertWith(const Raster& source, const std::vector<std::string>& options, Raster& result)
{
    test::ScratchFolder folder;
    const auto input = folder / "in.png";
    const auto output = folder / "out.png";
    // The viewer's picture as a file: an opaque one is written without an alpha channel.
    ASSERT_TRUE(viewerPicture(source).save(QString::fromStdString(input.string())));
    std::vector<std::string> arguments{input.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(output.string());
    test::judge(test::convertProgram(), arguments);
    result = test::decodeWithMagick(output);
}

int largestDifference(const QImage& a, const Raster& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const Rgba q = b.pixel(x, y);
            largest = std::max({largest, std::abs(p.red() - q.red), std::abs(p.green() - q.green),
                std::abs(p.blue() - q.blue)});
        }
    return largest;
}

struct MagickCase
{
    std::string_view category, group, name;
    std::array<int, 4> sliders;
    std::vector<std::string> options;
    // The largest difference allowed at 8 bits and at 16 bits, or -1 where the effect does not
    // keep 16 bits.
    int tolerance = 1;
    int deepTolerance = 1;
};

// The samples of two pictures at 16 bits: their largest difference.
int largestDeepDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgba64 p = a.pixelColor(x, y).rgba64(), q = b.pixelColor(x, y).rgba64();
            largest = std::max({largest, std::abs(p.red() - q.red()),
                std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())});
        }
    return largest;
}

// `picture` after `options` of convert, at 16 bits.
QImage deepThroughConvert(const QImage& picture, const std::vector<std::string>& options)
{
    test::ScratchFolder folder;
    const auto input = folder / "in.png";
    const auto output = folder / "out.png";
    EXPECT_TRUE(picture.save(QString::fromStdString(input.string())));
    std::vector<std::string> arguments{input.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {"-depth", "16", "PNG48:" + output.string()});
    test::judge(test::convertProgram(), arguments);
    QImage read(QString::fromStdString(output.string()));
    return read.convertToFormat(QImage::Format_RGBX64);
}

} // namespace

// The effects whose operation is one of ImageMagick's, through the chooser's Apply on an opaque
// picture and on a 16-bit one, against convert's operation. The median, the peak noise removal,
// the sharpening and the edges of the charcoal are our own faster code for the same sums; they
// give ImageMagick's values, but for one unit of rounding.
TEST(EffectCatalogue, ApplyAgreesWithImageMagicksOperations)
{
    const std::vector<MagickCase> cases{
        {"颜色", "反色", "反色", {}, {"-negate"}},
        {"强调", "翻转", "普通", {}, {"-flip"}},
        {"强调", "镜像", "普通", {}, {"-flop"}},
        {"效果", "", "漩涡", {90}, {"-swirl", "90"}},
        {"效果", "", "黑洞", {5}, {"-implode", "0.05"}},
        {"效果", "", "膨胀", {30}, {"-implode", "-0.3"}},
        {"效果", "", "滚动", {10, 5}, {"-roll", "+10+5"}},
        {"效果", "", "Andy", {}, {"-fill", "black", "-colorize", "147/10/124"}},
        {"效果", "", "Despeckle", {}, {"-despeckle"}},
        {"效果", "", "木炭", {3, 2}, {"-charcoal", "3x2"}},
        {"效果", "", "木炭", {30, 10}, {"-charcoal", "30x10"}},
        {"滤镜", "模糊", "普通", {20, 10}, {"-blur", "2x1"}},
        {"滤镜", "模糊", "Gaussian", {20, 10}, {"-gaussian-blur", "2x1"}},
        {"滤镜", "模糊", "运动", {5, 2, 30}, {"-motion-blur", "5x2+30"}},
        {"滤镜", "", "浮雕", {20, 10}, {"-emboss", "2x1"}},
        {"滤镜", "", "增强", {}, {"-enhance"}},
        {"滤镜", "", "补偿", {}, {"-equalize"}},
        {"滤镜", "", "多色调分色印", {4}, {"+dither", "-posterize", "4"}},
        {"滤镜", "", "中值", {3}, {"-median", "3"}},
        {"滤镜", "", "中值", {4}, {"-median", "4"}},
        {"滤镜", "", "中值", {0}, {"-median", "1"}},
        {"滤镜", "", "弱化杂点", {3}, {"-noise", "3"}},
        {"滤镜", "", "弱化杂点", {6}, {"-noise", "6"}},
        {"滤镜", "", "锐化", {3, 2}, {"-sharpen", "3x2"}},
        {"滤镜", "", "锐化", {0, 0}, {"-sharpen", "1x1"}},
        {"强调", "", "边缘", {20}, {"-edge", "2"}},
        {"强调", "", "图章", {}, {"-shade", "36x25"}},
        {"颜色", "", "伽马值修正", {15}, {"-gamma", "1.5"}},
        {"颜色", "", "颜色调整", {20, 40, 10}, {"-modulate", "80,60,90"}},
        {"颜色", "", "阴暗", {300, 40}, {"+shade", "30x40"}},
        {"颜色", "", "规格化", {}, {"-normalize"}},
        {"颜色", "减少颜色", "黑白", {}, {"-monochrome"}},
        {"颜色", "色隙", "YUV", {}, {"-colorspace", "YUV", "-set", "colorspace", "sRGB"}},
    };
    const Raster source = scene(37, 27, false);
    const QImage opaque = viewerPicture(source);
    const QImage deep = deepPicture(37, 27);
    for (const MagickCase& c : cases) {
        const EffectRow& row = find(c.category, c.group, c.name);
        EffectValues values;
        values.sliders = c.sliders;
        const std::string where
            = std::string(c.group) + "/" + std::string(c.name) + " " + std::to_string(c.sliders[0]);
        const QImage ours = applyEffect(row, opaque, values).value();
        Raster theirs;
        convertWith(source, c.options, theirs);
        ASSERT_EQ(ours.width(), theirs.width()) << where;
        EXPECT_LE(largestDifference(ours, theirs), c.tolerance) << where;
        if (c.deepTolerance < 0)
            continue;
        const QImage deepOurs = applyEffect(row, deep, values).value();
        EXPECT_LE(
            largestDeepDifference(deepOurs, deepThroughConvert(deep, c.options)), c.deepTolerance)
            << where << " at 16 bits";
    }
}

// Every sample of a file at 16 bits, as ImageMagick reads it after `options`.
std::string sixteenBitSamples(const std::filesystem::path& file, std::vector<std::string> options)
{
    options.insert(options.begin(), file.string());
    options.insert(options.end(), {"-depth", "16", "txt:-"});
    const std::string said = test::textOf(test::judge(test::convertProgram(), options));
    return said.substr(said.find('\n') + 1); // without the line that names the file
}

TEST(EffectCatalogue, OurOwnEffectsOnASixteenBitPictureKeepItsSamples)
{
    // Through the chooser's own way from the viewer's picture and back, then written at 16 bits.
    // The gradient runs from top to bottom, so that what moves or blurs along rows changes nothing.
    const test::ScratchFolder folder;
    const auto source = folder / "source.png";
    test::judge(test::convertProgram(),
        {"-size", "40x30", "gradient:#FFFF00001234-#00001234FFFF", "-depth", "16",
            source.string()});
    const QImage picture = toQImage(Image::readFile(source).value(), false, true);
    const std::vector<MagickCase> cases{
        {"颜色", "通道", "仅红色", {}, {"-channel", "GB", "-evaluate", "set", "0", "+channel"}},
        {"颜色", "反色", "反色 (可调)", {100}, {"-negate"}},
        {"滤镜", "模糊", "轻微运动模糊", {0, 50}, {}},
        {"其他", "", "搅乱", {20, 5}, {}},
    };
    for (const MagickCase& c : cases) {
        const EffectRow& row = find(c.category, c.group, c.name);
        EffectValues values;
        values.sliders = c.sliders;
        auto result = row.run(toMagick(picture).value(), values);
        ASSERT_TRUE(result) << c.name << ": " << result.message();
        const QImage applied = toQImage(*result, true, hasDeepSamples(picture));
        const auto saved = folder / "saved.png";
        ASSERT_TRUE(toMagick(applied).value().writeFile(saved, {.coder = "PNG", .depth = 16}));
        EXPECT_EQ(test::textOf(test::judge("identify", {"-format", "%z", saved.string()})), "16");
        EXPECT_TRUE(
            sixteenBitSamples(saved, {"-alpha", "off"}) == sixteenBitSamples(source, c.options))
            << c.group << "/" << c.name << ": the samples are not those of the effect";
    }
}

TEST(EffectCatalogue, FixedKernelsAgreeWithPnmconvol)
{
    if (!test::hasProgram("pnmconvol"))
        GTEST_SKIP() << "netpbm is not installed";
    const Raster source = scene(33, 21, false);
    const EffectRow& row = find("滤镜", "", "高斯模糊 3x3");
    EffectValues values;
    values.sliders = {16};
    const Raster ours
        = row.run(Image::fromRaster(source).value(), values).value().toRaster().value();
    test::ScratchFolder folder;
    const auto input = folder / "in.ppm";
    ASSERT_TRUE(writeFileAtomically(input,
        asBytes(Image::fromRaster(source).value().write({.coder = "PPM", .depth = 8}).value())));
    const ByteBuffer convolved = test::judge("pnmconvol",
        {"-matrix=0.0625,0.125,0.0625;0.125,0.25,0.125;0.0625,0.125,0.0625", input.string()});
    const Raster theirs
        = Image::read(asBytes(convolved), {.coder = "PPM"}).value().toRaster().value();
    // pnmconvol leaves the outermost pixels as they were; compare inside them.
    int largest = 0;
    for (int y = 1; y < source.height() - 1; ++y)
        for (int x = 1; x < source.width() - 1; ++x)
            for (int c = 0; c < 3; ++c) {
                const Rgba p = ours.pixel(x, y), q = theirs.pixel(x, y);
                const int d[] = {p.red - q.red, p.green - q.green, p.blue - q.blue};
                largest = std::max(largest, std::abs(d[c]));
            }
    EXPECT_LE(largest, 1);
}

} // namespace zel::effects
