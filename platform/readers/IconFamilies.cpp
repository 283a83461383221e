#include "readers/IconFamilies.h"

#include "base/ByteReader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zel::readers {

namespace {

using namespace std::string_view_literals;

std::string fourCC(ByteReader& reader)
{
    std::string code;
    for (int index = 0; index < 4; ++index)
        code += static_cast<char>(reader.u8());
    return code;
}

// --- Animated cursors -----------------------------------------------------------------------

// The chunks of an animated cursor, by their ids.
constexpr std::array cursorChunks{"anih"sv, "rate"sv, "seq "sv, "LIST"sv, "icon"sv};

bool cursorChunkAt(Bytes body, size_t at)
{
    if (at + 4 > body.size())
        return false;
    const std::string_view id(reinterpret_cast<const char*>(body.data() + at), 4);
    return std::ranges::find(cursorChunks, id) != cursorChunks.end();
}

// Walks the chunks of one RIFF list body, collecting the "icon" chunks of "fram" lists; gives
// where its last whole chunk ends.
size_t collectFrames(Bytes body, std::vector<Bytes>& frames, int depth)
{
    ByteReader reader(body);
    size_t end = 0;
    while (reader.remaining() >= 8) {
        const std::string id = fourCC(reader);
        uint32_t size = reader.u32le();
        // A list cut off by the file's end still gives the frames that it holds whole.
        if (size > reader.remaining() && id != "LIST")
            return end;
        size = uint32_t(std::min<size_t>(size, reader.remaining()));
        const size_t start = reader.position();
        const Bytes chunk = reader.bytes(size);
        if (id == "icon")
            frames.push_back(chunk);
        else if (id == "LIST" && chunk.size() >= 4 && depth < 4) {
            const size_t used = start + 4 + collectFrames(chunk.subspan(4), frames, depth + 1);
            // Some writers state a list a few bytes longer than its chunks: when the next
            // chunk of the cursor begins where the list's own chunks end, it is read there.
            if (used < start + size && cursorChunkAt(body, used)) {
                reader.seek(used);
                end = used;
                continue;
            }
        }
        reader.skip(size & 1); // chunks are padded to an even length
        end = reader.position();
    }
    return end;
}

// --- Icon families --------------------------------------------------------------------------

struct ElementKind
{
    std::string_view type;
    int side;
    enum Form
    {
        Rle24, // three run-length planes
        Embedded, // a PNG or JPEG 2000 picture
        OneBitWithMask, // a 1-bit picture followed by its 1-bit mask
    } form;
    std::string_view mask; // the 8-bit mask element that goes with a 24-bit one
};

constexpr std::array kinds{
    ElementKind{"ics#"sv, 16, ElementKind::OneBitWithMask, {}},
    ElementKind{"ICN#"sv, 32, ElementKind::OneBitWithMask, {}},
    ElementKind{"is32"sv, 16, ElementKind::Rle24, "s8mk"sv},
    ElementKind{"il32"sv, 32, ElementKind::Rle24, "l8mk"sv},
    ElementKind{"ih32"sv, 48, ElementKind::Rle24, "h8mk"sv},
    ElementKind{"it32"sv, 128, ElementKind::Rle24, "t8mk"sv},
    ElementKind{"icp4"sv, 16, ElementKind::Embedded, {}},
    ElementKind{"icp5"sv, 32, ElementKind::Embedded, {}},
    ElementKind{"icp6"sv, 64, ElementKind::Embedded, {}},
    ElementKind{"ic07"sv, 128, ElementKind::Embedded, {}},
    ElementKind{"ic08"sv, 256, ElementKind::Embedded, {}},
    ElementKind{"ic09"sv, 512, ElementKind::Embedded, {}},
    ElementKind{"ic10"sv, 1024, ElementKind::Embedded, {}},
    ElementKind{"ic11"sv, 32, ElementKind::Embedded, {}},
    ElementKind{"ic12"sv, 64, ElementKind::Embedded, {}},
    ElementKind{"ic13"sv, 256, ElementKind::Embedded, {}},
    ElementKind{"ic14"sv, 512, ElementKind::Embedded, {}},
};

const ElementKind* kindOf(std::string_view type)
{
    for (const ElementKind& kind : kinds)
        if (kind.type == type)
            return &kind;
    return nullptr;
}

// Three planes of `count` samples, each a run of packets: a byte below 128 is followed by that
// many plus one literal samples, a byte from 128 by one sample repeated (byte - 125) times.
Result<std::vector<uint8_t>> unpackPlanes(Bytes data, size_t count)
{
    std::vector<uint8_t> samples;
    samples.reserve(count * 3);
    ByteReader reader(data);
    for (int plane = 0; plane < 3; ++plane) {
        size_t filled = 0;
        while (filled < count) {
            if (reader.atEnd())
                return fail("the icon's colour planes end early");
            const uint8_t control = reader.u8();
            const size_t run = control < 128 ? size_t(control) + 1 : size_t(control) - 125;
            if (filled + run > count)
                return fail("a run of the icon's colour planes is too long");
            if (control < 128) {
                const Bytes literal = reader.bytes(run);
                if (!reader.ok())
                    return fail("the icon's colour planes end early");
                for (std::byte value : literal)
                    samples.push_back(std::to_integer<uint8_t>(value));
            } else {
                const uint8_t value = reader.u8();
                samples.insert(samples.end(), run, value);
            }
            filled += run;
        }
    }
    if (!reader.ok())
        return fail("the icon's colour planes end early");
    return samples;
}

Result<Raster> decodeRle24(Bytes data, int side, std::optional<Bytes> mask)
{
    const size_t count = size_t(side) * size_t(side);
    // Plain planes are stored as they are when the element holds exactly four bytes a pixel.
    std::vector<uint8_t> planes;
    if (data.size() == count * 4) {
        planes.resize(count * 3);
        for (size_t index = 0; index < count; ++index)
            for (int channel = 0; channel < 3; ++channel)
                planes[size_t(channel) * count + index]
                    = std::to_integer<uint8_t>(data[index * 4 + 1 + size_t(channel)]);
    } else {
        auto unpacked = unpackPlanes(data, count);
        if (!unpacked)
            return fail(unpacked.error());
        planes = std::move(*unpacked);
    }
    auto picture = Raster::create(side, side, PixelKind::Rgba8);
    if (!picture)
        return picture;
    const bool masked = mask && mask->size() >= count;
    for (int y = 0; y < side; ++y) {
        auto row = picture->row(y);
        for (int x = 0; x < side; ++x) {
            const size_t index = size_t(y) * size_t(side) + size_t(x);
            row[size_t(x) * 4 + 0] = planes[index];
            row[size_t(x) * 4 + 1] = planes[count + index];
            row[size_t(x) * 4 + 2] = planes[2 * count + index];
            row[size_t(x) * 4 + 3] = masked ? std::to_integer<uint8_t>((*mask)[index]) : 255;
        }
    }
    return picture;
}

Result<Raster> decodeOneBit(Bytes data, int side)
{
    const size_t planeBytes = size_t(side) * size_t(side) / 8;
    if (data.size() < planeBytes * 2)
        return fail("the 1-bit icon is cut short");
    auto picture = Raster::create(side, side, PixelKind::Rgba8);
    if (!picture)
        return picture;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const size_t bit = size_t(y) * size_t(side) + size_t(x);
            const auto at = [&](size_t offset) {
                return (std::to_integer<uint8_t>(data[offset + bit / 8]) >> (7 - bit % 8)) & 1;
            };
            const uint8_t grey = at(0) != 0 ? 0 : 255;
            picture->setPixel(x, y, {grey, grey, grey, uint8_t(at(planeBytes) != 0 ? 255 : 0)});
        }
    return picture;
}

bool startsWith(Bytes data, std::string_view signature)
{
    if (data.size() < signature.size())
        return false;
    for (size_t index = 0; index < signature.size(); ++index)
        if (std::to_integer<char>(data[index]) != signature[index])
            return false;
    return true;
}

} // namespace

Result<std::vector<Bytes>> animatedCursorFrames(Bytes file)
{
    ByteReader reader(file);
    if (!reader.expect("RIFF"))
        return fail("the file is not an animated cursor");
    reader.u32le();
    if (!reader.expect("ACON"))
        return fail("the file is not an animated cursor");
    // The chunks are looked for in the whole file: writers state the sizes of the file and of
    // its lists a few bytes off. A cut-off file keeps the frames that are whole.
    std::vector<Bytes> frames;
    collectFrames(reader.rest(), frames, 0);
    if (frames.empty())
        return fail("the animated cursor holds no frame");
    return frames;
}

Result<AppleIcon> readAppleIcon(Bytes file)
{
    ByteReader reader(file);
    if (!reader.expect("icns"))
        return fail("the file is not an icon family");
    const uint32_t total = reader.u32be();
    if (total < 8 || total > file.size())
        return fail("the icon family's length does not match the file");
    struct Element
    {
        const ElementKind* kind;
        Bytes data;
    };
    std::vector<Element> elements;
    std::vector<std::pair<std::string, Bytes>> masks;
    reader = ByteReader(file.first(total));
    reader.skip(8);
    while (reader.remaining() >= 8) {
        const std::string type = fourCC(reader);
        const uint32_t length = reader.u32be();
        if (length < 8 || length - 8 > reader.remaining())
            return fail("an element of the icon family runs past its end");
        const Bytes data = reader.bytes(length - 8);
        if (const ElementKind* kind = kindOf(type))
            elements.push_back({kind, data});
        else if (type.ends_with("8mk"))
            masks.emplace_back(type, data);
    }
    const Element* best = nullptr;
    for (const Element& element : elements)
        if (best == nullptr || element.kind->side > best->kind->side
            || (element.kind->side == best->kind->side
                && element.kind->form == ElementKind::Embedded))
            best = &element;
    if (best == nullptr)
        return fail("the icon family holds no picture that can be shown");

    AppleIcon icon;
    switch (best->kind->form) {
    case ElementKind::Embedded:
        icon.embedded = best->data;
        icon.embeddedIsPng = startsWith(best->data, "\x89PNG");
        return icon;
    case ElementKind::OneBitWithMask: {
        auto picture = decodeOneBit(best->data, best->kind->side);
        if (!picture)
            return fail(picture.error());
        icon.picture = std::move(*picture);
        return icon;
    }
    case ElementKind::Rle24:
        break;
    }
    Bytes data = best->data;
    if (best->kind->side == 128 && startsWith(data, std::string_view("\0\0\0\0", 4)))
        data = data.subspan(4);
    std::optional<Bytes> mask;
    for (const auto& [type, bytes] : masks)
        if (type == best->kind->mask)
            mask = bytes;
    auto picture = decodeRle24(data, best->kind->side, mask);
    if (!picture)
        return fail(picture.error());
    icon.picture = std::move(*picture);
    return icon;
}

} // namespace zel::readers
