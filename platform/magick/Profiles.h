// The metadata profiles that a picture carries, by ImageMagick's names: "iptc", "xmp", "8bim",
// "icc", "exif".
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"
#include "magick/Image.h"

#include <optional>
#include <string_view>

namespace zel::magick {

// The profile's bytes, or none when the picture has no such profile.
std::optional<ByteBuffer> profileOf(const Image& image, std::string_view name);

// Attaches a profile as it stands, in place of one of that name.
Status setProfile(Image& image, std::string_view name, Bytes bytes);

// Reads only the attributes of a picture file and returns one of its profiles.
Result<std::optional<ByteBuffer>> readProfile(
    const std::filesystem::path& file, std::string_view name);

} // namespace zel::magick
