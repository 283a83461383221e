/*
 * Loads a picture through DevIL, converts it to RGBA bytes, copies these into a QImage and encodes
 * that as PNG. DevIL works on whichever image is bound, which is global state, so the order of
 * bind, load, convert and copy matters, and two calls must not overlap.
 */
#include "zelread/Devil.h"

#include "zelread/Png.h"

#include <IL/il.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace zelread {

namespace {

// The formats that DevIL reads and that the program sends to it, by extension; other names are
// left to DevIL's own guess from the content.
ILenum typeOf(std::string_view path)
{
    // Without a dot rfind gives npos, which min turns into the path's length, so the extension is
    // empty and the type unknown.
    std::string extension(path.substr(std::min(path.rfind('.'), path.size())));
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return char(std::tolower(c)); });
    constexpr std::array<std::pair<std::string_view, ILenum>, 7> types{{
        {".dds", IL_DDS},
        {".lif", IL_LIF},
        {".mdl", IL_MDL},
        {".pxr", IL_PXR},
        {".wal", IL_WAL},
        {".psp", IL_PSP},
        {".pspimage", IL_PSP},
    }};
    for (const auto& [name, type] : types)
        if (name == extension)
            return type;
    return IL_TYPE_UNKNOWN;
}

} // namespace

Output readWithDevil(const char* path)
{
    ilInit();
    // Must be set before loading: DevIL then turns pictures stored bottom up, and row 0 below is
    // the top row.
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
    const ILuint name = ilGenImage();
    ilBindImage(name);
    const ILenum type = typeOf(path);
    const bool loaded = type == IL_TYPE_UNKNOWN ? ilLoadImage(path) : ilLoad(type, path);
    if (!loaded || !ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE)) {
        ilDeleteImage(name);
        return failure(
            "DevIL cannot read the picture (error " + std::to_string(ilGetError()) + ")");
    }
    const int width = ilGetInteger(IL_IMAGE_WIDTH);
    const int height = ilGetInteger(IL_IMAGE_HEIGHT);
    QImage picture(width, height, QImage::Format_RGBA8888);
    const ILubyte* samples = ilGetData();
    if (picture.isNull() || samples == nullptr) {
        ilDeleteImage(name);
        return failure("the picture is too large");
    }
    // DevIL's rows are packed at four bytes a pixel. The size_t products keep the offset of a
    // large picture from overflowing an int.
    for (int y = 0; y < height; ++y)
        std::memcpy(
            picture.scanLine(y), samples + size_t(y) * size_t(width) * 4, size_t(width) * 4);
    // The samples belong to the DevIL image, so it is deleted only after the copy.
    ilDeleteImage(name);
    return pngOf(picture);
}

} // namespace zelread
