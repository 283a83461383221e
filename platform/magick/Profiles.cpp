#include "magick/Profiles.h"

#include <magick/MagickCore.h>

#include <string>

namespace zel::magick {

std::optional<ByteBuffer> profileOf(const Image& image, std::string_view name)
{
    if (image.empty())
        return std::nullopt;
    const StringInfo* profile = GetImageProfile(image.handle(), std::string(name).c_str());
    if (profile == nullptr)
        return std::nullopt;
    const auto* data = reinterpret_cast<const std::byte*>(GetStringInfoDatum(profile));
    return ByteBuffer(data, data + GetStringInfoLength(profile));
}

Result<std::optional<ByteBuffer>> readProfile(
    const std::filesystem::path& file, std::string_view name)
{
    ReadOptions options;
    options.pingOnly = true;
    auto image = Image::readFile(file, options);
    if (!image)
        return fail(image.error());
    return profileOf(*image, name);
}

} // namespace zel::magick
