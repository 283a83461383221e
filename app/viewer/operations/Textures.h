// The textures of the "纹理化" and "破坏效果" menus. Each is a picture of our own, drawn here from
// a fixed seed; a file of the same name in the install folder's "textures" folder takes its place.
// The texture is stretched to the picture and either dissolved into it at 30% or subtracted.
#pragma once

#include "base/Result.h"

#include <QImage>

#include <filesystem>
#include <string>

namespace zel::viewer {

enum class TextureUse
{
    Blend,
    Overlay,
};

struct TextureCommand
{
    int command;
    const char* file; // "brume.gif" ...
    TextureUse use;
};

// The texture that a command uses, or null.
const TextureCommand* findTextureCommand(int command);

// The texture drawn here, of the given size.
QImage ownTexture(const std::string& file, QSize size);

// The picture with the texture of the command laid over it.
Result<QImage> withTexture(
    const QImage& picture, const TextureCommand& texture, const std::filesystem::path& installPath);

} // namespace zel::viewer
