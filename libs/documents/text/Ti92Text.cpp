/*
 * Converts between plain text and TI-92 text variable files, choosing the direction by whether the
 * source begins with the signature. Both directions share one layout: a header of 86 bytes, a
 * big-endian size, two cursor bytes, the lines, an end mark and a checksum. What textToTi92 writes
 * must therefore keep to the offsets that ti92ToText reads. The result is built in memory, and the
 * destination is written last, once the conversion has succeeded.
 */
#include "documents/text/Ti92Text.h"

#include "base/ByteReader.h"
#include "base/SafeFile.h"

#include <cstring>

namespace zel::text {

namespace {

// The length is given because the signature ends in a zero byte, at which a plain C string would
// stop.
constexpr std::string_view signature("**TI92**\x01\x00", 10);
constexpr size_t dataOffset = 86; // the 16-bit size field of the variable's data
constexpr size_t headerBytes = 90; // everything before the first line's command byte + 2
constexpr size_t largestData = 65535;

// Fills exactly `width` bytes, cutting longer text and padding shorter text with zeros, so that
// later fields keep their offsets.
void putPadded(ByteBuffer& out, std::string_view text, size_t width)
{
    for (size_t index = 0; index < width; ++index)
        out.push_back(index < text.size() ? std::byte(text[index]) : std::byte{0});
}

// Adds the bytes and keeps the low 16 bits: a sum of 65,541 gives 5.
uint16_t checksum(Bytes bytes)
{
    uint32_t sum = 0;
    for (const std::byte value : bytes)
        sum += std::to_integer<uint32_t>(value);
    return uint16_t(sum & 0xFFFF);
}

} // namespace

bool isTi92File(Bytes file)
{
    return ByteReader(file).peekEquals(signature);
}

Result<ByteBuffer> ti92ToText(Bytes file)
{
    ByteReader in(file);
    in.seek(76);
    const uint32_t declaredSize = in.u32le();
    in.seek(dataOffset);
    const uint16_t dataBytes = in.u16be();
    // These bounds must hold before the reads below: they keep the end mark inside the file and
    // `file.size() - 2` from wrapping round.
    if (!in.ok() || declaredSize != file.size()
        || file.size() < dataOffset + 2 + size_t(dataBytes) + 2)
        return fail("the TI-92 file is damaged (its size does not match)");
    const size_t endMark = dataOffset + dataBytes;
    if (file[endMark] != std::byte{0} || file[endMark + 1] != std::byte{0xE0})
        return fail("the TI-92 file is damaged (its text has no end mark)");
    in.seek(file.size() - 2);
    // The sum runs from the size field through the end mark.
    if (checksum(file.subspan(dataOffset, size_t(dataBytes) + 2)) != in.u16le())
        return fail("the TI-92 file is damaged (wrong checksum)");
    ByteBuffer text;
    // The text follows the size, the cursor position and the first line's command byte.
    for (size_t index = 91; index < endMark; ++index) {
        const std::byte value = file[index];
        if (value == std::byte{0})
            break;
        if (value == std::byte{13}) {
            text.push_back(std::byte{13});
            text.push_back(std::byte{10});
            ++index; // the next line's command byte
            continue;
        }
        text.push_back(value);
    }
    return text;
}

Result<ByteBuffer> textToTi92(Bytes text, std::string_view variableName)
{
    ByteBuffer data;
    appendU16le(data, 0); // the size, filled in below
    data.push_back(std::byte{0});
    data.push_back(std::byte{1});
    data.push_back(std::byte{' '}); // the first line's command byte: text
    int column = 1;
    for (const std::byte value : text) {
        if (value == std::byte{0})
            break;
        if (value == std::byte{'\n'}) {
            data.push_back(std::byte{13});
            data.push_back(std::byte{' '});
            column = 1;
        } else if (value == std::byte{'\t'}) {
            // A tab gives at least one space: after "abc" the column is 4, and five spaces bring
            // it to 9, the next stop.
            do {
                data.push_back(std::byte{' '});
                ++column;
            } while ((column - 1) % 8 != 0);
        } else if (value != std::byte{13}) {
            data.push_back(value);
            ++column;
        }
        // Tested inside the loop so that an overlong text stops early; the exact test follows once
        // the end mark is in.
        if (data.size() > largestData + 2)
            return fail("the text is too long for a TI-92 variable (at most 65,535 bytes)");
    }
    data.push_back(std::byte{0});
    data.push_back(std::byte{0xE0});
    // Leaves out the size field itself but counts the end mark: an empty text gives 5.
    const size_t dataBytes = data.size() - 2;
    if (dataBytes > largestData)
        return fail("the text is too long for a TI-92 variable (at most 65,535 bytes)");
    data[0] = std::byte(dataBytes >> 8); // big-endian, unlike the rest of the file
    data[1] = std::byte(dataBytes & 0xFF);

    ByteBuffer file;
    append(file, asBytes(signature));
    putPadded(file, "main", 8);
    putPadded(file, "Converted by Zelmorand", 40);
    appendU16le(file, 1);
    appendU32le(file, 82);
    putPadded(file, variableName.substr(0, 8), 8);
    file.push_back(std::byte{0x0B});
    putPadded(file, "", 3);
    // Adds the 86 header bytes, the size field and the checksum, so an empty text makes a file of
    // 95 bytes.
    appendU32le(file, uint32_t(dataBytes + headerBytes));
    file.push_back(std::byte{0xA5});
    file.push_back(std::byte{0x5A});
    appendU32le(file, 0);
    append(file, data);
    // Summed only after the size has been filled in, as the sum covers it.
    appendU16le(file, checksum(data));
    return file;
}

// "letterhead.92t" gives "letterhe"; a name that begins with a dot gives an empty one.
std::string ti92VariableName(const std::filesystem::path& destination)
{
    std::string name = destination.filename().string();
    if (const size_t dot = name.find('.'); dot != std::string::npos)
        name.resize(dot);
    if (name.size() > 8)
        name.resize(8);
    return name;
}

Status TI92TtoTXT(const std::filesystem::path& source, const std::filesystem::path& destination)
{
    auto input = readFile(source, 64 << 20);
    if (!input)
        return fail(input.error());
    const Bytes bytes = asBytes(*input);
    auto converted
        = isTi92File(bytes) ? ti92ToText(bytes) : textToTi92(bytes, ti92VariableName(destination));
    if (!converted)
        return fail(source.filename().string() + ": " + converted.message());
    return writeFileAtomically(destination, asBytes(*converted));
}

} // namespace zel::text
