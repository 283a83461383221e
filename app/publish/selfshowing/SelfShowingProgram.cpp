#include "publish/selfshowing/SelfShowingProgram.h"

#include "base/SafeFile.h"
#include "magick/Image.h"

#include <cstring>
#include <string_view>

#include <sys/stat.h>

namespace zel::publish {

namespace {

// The layout of the stub's picture block: a marker, the title (80 bytes), two texts (256 bytes
// each) and the 32-bit little-endian offset of the picture.
constexpr std::string_view blockMarker("ZELMORAND:PICTURE-BLOCK:v01\0", 28);
constexpr size_t titleBytes = 80;
constexpr size_t aboutBytes = 256;

// Copies `text` into a zero-terminated field, cut at a whole UTF-8 character.
void fillField(ByteBuffer& program, size_t at, size_t size, const std::string& text)
{
    size_t length = std::min(text.size(), size - 1);
    while (length > 0 && length < text.size()
        && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    std::memset(program.data() + at, 0, size);
    std::memcpy(program.data() + at, text.data(), length);
}

} // namespace

Status buildSelfShowingProgram(const std::filesystem::path& stub,
    const std::filesystem::path& program, Bytes bmp, const SelfShowingTexts& texts)
{
    auto bytes = readFile(stub, 256 << 20);
    if (!bytes)
        return fail("the picture stub is missing: " + bytes.message());
    ByteBuffer built = std::move(*bytes);
    const std::string_view whole = asText(asBytes(built));
    const size_t marker = whole.find(blockMarker);
    if (marker == std::string_view::npos
        || whole.find(blockMarker, marker + 1) != std::string_view::npos)
        return fail("the picture stub " + stub.string() + " is damaged");
    const size_t title = marker + blockMarker.size();
    const size_t offsetField = title + titleBytes + 2 * aboutBytes;
    if (offsetField + 4 > built.size())
        return fail("the picture stub " + stub.string() + " is damaged");
    fillField(built, title, titleBytes, texts.title);
    fillField(built, title + titleBytes, aboutBytes, texts.about1);
    fillField(built, title + titleBytes + aboutBytes, aboutBytes, texts.about2);
    const auto offset = uint32_t(built.size());
    for (int index = 0; index < 4; ++index)
        built[offsetField + size_t(index)] = std::byte((offset >> (8 * index)) & 0xFF);
    append(built, bmp);
    if (auto written = writeFileAtomically(program, asBytes(built)); !written)
        return written;
    if (::chmod(program.c_str(), 0755) != 0)
        return fail("cannot make " + program.string() + " executable");
    return ok();
}

Result<ByteBuffer> selfShowingPicture(const std::filesystem::path& picture, int colours)
{
    auto image = magick::Image::readFile(picture);
    if (!image)
        return fail(image.error());
    return selfShowingPicture(*image, colours);
}

Result<ByteBuffer> selfShowingPicture(const magick::Image& picture, int colours)
{
    auto first = picture.frame(0);
    if (!first)
        return fail(first.error());
    magick::WriteOptions options{.coder = "BMP3", .allFrames = false};
    if (colours == 2 || colours == 16 || colours == 256) {
        options.colours = colours;
        options.definitions.push_back({"bmp:format", "bmp3"});
        if (colours == 256)
            options.compression = "RLE";
    }
    return first->write(options);
}

} // namespace zel::publish
