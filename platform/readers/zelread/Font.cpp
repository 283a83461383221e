/*
 * Draws a sample sheet of a font with FreeType and gives it as PNG: its name, the alphabet, signs,
 * and one sentence in rising sizes. drawFontSample first lists the lines and adds up their
 * heights, then draws them through setSize, drawLine and blend. The size is state kept in the
 * face, so setSize has to come before the drawLine it is meant for.
 */
#include "zelread/Font.h"

#include "zelread/Png.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <QImage>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace zelread {

namespace {

constexpr int sheetWidth = 800;
constexpr int margin = 10;

struct Library
{
    FT_Library handle = nullptr;
    ~Library()
    {
        if (handle)
            FT_Done_FreeType(handle);
    }
};

struct Face
{
    FT_Face handle = nullptr;
    ~Face()
    {
        if (handle)
            FT_Done_Face(handle);
    }
};

// Decodes UTF-8 text into code points.
std::u32string codePoints(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size())).toStdU32String();
}

// Glyph index 0 means that the font lacks the letter. Spaces are not looked up, and an empty text
// gives true.
bool hasAll(FT_Face face, std::u32string_view text)
{
    return std::all_of(text.begin(), text.end(),
        [face](char32_t letter) { return letter == U' ' || FT_Get_Char_Index(face, letter) != 0; });
}

// Chooses a pixel size: any for an outline font, the nearest fixed size for a bitmap font.
bool setSize(FT_Face face, int pixels)
{
    if (FT_IS_SCALABLE(face))
        return FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels)) == 0;
    if (face->num_fixed_sizes <= 0)
        return false;
    // With fixed heights 12, 16 and 24, a wanted 22 selects 24; on a tie the earlier one stays. A
    // bitmap font may thus be drawn at another size than asked.
    int best = 0;
    for (int index = 1; index < face->num_fixed_sizes; ++index)
        if (std::abs(face->available_sizes[index].height - pixels)
            < std::abs(face->available_sizes[best].height - pixels))
            best = index;
    return FT_Select_Size(face, best) == 0;
}

// Darkens the sheet with one rendered glyph whose origin is at (x, baseline).
void blend(QImage& sheet, const FT_Bitmap& bitmap, int left, int top)
{
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const int y = top + int(row);
        if (y < 0 || y >= sheet.height())
            continue;
        const unsigned char* source = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
        uchar* target = sheet.scanLine(y);
        for (unsigned column = 0; column < bitmap.width; ++column) {
            const int x = left + int(column);
            if (x < 0 || x >= sheet.width())
                continue;
            int coverage = 0;
            // One bit a pixel, highest bit first: column 10 is bit 5 of byte 1. Pixel modes other
            // than these two leave the coverage at 0 and draw nothing.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                coverage = (source[column / 8] >> (7 - column % 8)) & 1 ? 255 : 0;
            else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                coverage = source[column] * 255 / std::max(bitmap.num_grays - 1, 1);
            // The darker value wins, so a glyph's empty edge does not wipe out its neighbour where
            // they overlap.
            target[x] = uchar(std::min<int>(target[x], 255 - coverage));
        }
    }
}

// Draws a line of text from `x`; returns the pen's place after it.
int drawLine(QImage& sheet, FT_Face face, std::u32string_view text, int x, int baseline)
{
    for (char32_t letter : text) {
        if (FT_Load_Char(face, letter, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot glyph = face->glyph;
        blend(sheet, glyph->bitmap, x + glyph->bitmap_left, baseline - glyph->bitmap_top);
        // The advance counts 64ths of a pixel: 704 moves the pen by 11.
        x += int(glyph->advance.x >> 6);
        if (x >= sheet.width())
            break;
    }
    return x;
}

struct Line
{
    std::string text;
    int pixels;
    bool sized; // shown with its size before it
};

} // namespace

Output drawFontSample(const char* path)
{
    Library library;
    if (FT_Init_FreeType(&library.handle) != 0)
        return failure("FreeType cannot start");
    // Declared after the library so that it is destroyed first. FT_Done_FreeType also frees the
    // library's faces, so the other order would free this one twice.
    Face face;
    if (FT_New_Face(library.handle, path, 0, &face.handle) != 0)
        return failure("FreeType does not know this font file");
    // Without a Unicode table, the font's first table is used and letters are looked up by its
    // codes.
    if (FT_Select_Charmap(face.handle, FT_ENCODING_UNICODE) != 0 && face.handle->num_charmaps > 0)
        FT_Set_Charmap(face.handle, face.handle->charmaps[0]);
    std::string name = face.handle->family_name ? face.handle->family_name : "";
    if (face.handle->style_name)
        name += std::string(name.empty() ? "" : " ") + face.handle->style_name;
    std::vector<Line> lines{{name, 28, false}, {"abcdefghijklmnopqrstuvwxyz", 22, false},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 22, false}, {"0123456789 .,;:!?()[]{}&@#%*+-=/", 22, false}};
    // A line of Chinese for fonts that hold it.
    const std::string chinese = "字体示例：中文汉字显示";
    if (hasAll(face.handle, codePoints(chinese)))
        lines.push_back({chinese, 22, false});
    for (int pixels : {12, 18, 24, 36, 48, 64})
        lines.push_back({"Zelmorand shows this typeface 0123456789", pixels, true});
    int height = margin;
    // One and a half times the size is room enough for the steps below: a line of 28 takes 42
    // here, then 35 down to its baseline and 7 after it.
    for (const Line& line : lines)
        height += line.pixels * 3 / 2;
    QImage sheet(sheetWidth, height + margin, QImage::Format_Grayscale8);
    if (sheet.isNull())
        return failure("not enough memory for the font's sample sheet");
    sheet.fill(255);
    int baseline = margin;
    bool drewAny = false;
    for (const Line& line : lines) {
        baseline += line.pixels * 5 / 4;
        int x = margin;
        // The size stands small before its line, which starts in a column of its own.
        if (line.sized && setSize(face.handle, 14)) {
            drawLine(sheet, face.handle, codePoints(std::to_string(line.pixels)), x, baseline);
            x = margin + 40;
        }
        // Needed even after the label, which has set the face to 14. A size that cannot be set
        // leaves its line blank.
        if (!setSize(face.handle, line.pixels))
            continue;
        drawLine(sheet, face.handle, codePoints(line.text), x, baseline);
        baseline += line.pixels / 4;
        drewAny = true;
    }
    if (!drewAny)
        return failure("the font has no size that can be drawn");
    return pngOf(sheet);
}

} // namespace zelread
