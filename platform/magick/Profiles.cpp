/*
 * Moves metadata profiles between ImageMagick's StringInfo and plain bytes, copying both ways so
 * that neither side depends on the other's memory. Reading from a file opens it as an Image and
 * then takes the same path as a loaded picture.
 */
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

Status setProfile(Image& image, std::string_view name, Bytes bytes)
{
    if (image.empty())
        return fail("the picture is empty");
    StringInfo* profile = BlobToStringInfo(bytes.data(), bytes.size());
    if (profile == nullptr)
        return fail("not enough memory for the " + std::string(name) + " profile");
    const MagickBooleanType set
        = SetImageProfile(image.handle(), std::string(name).c_str(), profile);
    // SetImageProfile stores its own copy, so this one is freed whether or not the profile was
    // accepted.
    DestroyStringInfo(profile);
    if (set == MagickFalse)
        return fail("the " + std::string(name) + " profile was refused");
    return ok();
}

Result<std::optional<ByteBuffer>> readProfile(
    const std::filesystem::path& file, std::string_view name)
{
    ReadOptions options;
    options.pingOnly = true;
    auto image = Image::readFile(file, options);
    if (!image)
        return fail(image.error());
    // A readable file without the profile is a success holding no value.
    return profileOf(*image, name);
}

} // namespace zel::magick
