/*
 * Walks the nested blocks of a version resource and collects the fixed version numbers and the
 * string entries. readNode parses one block and notes where its children start and end; childrenOf
 * steps through that range with readNode again, and readVersionInfo goes down three levels this
 * way. Offsets count from the start of the resource, because alignment is measured from there. A
 * damaged root is an error, while damage further down just ends the list it occurs in.
 */
#include "resources/pe/VersionInfo.h"

#include "base/ByteReader.h"
#include "base/Text.h"

namespace zel::resources {

namespace {

// A node of the version tree: a length, the value's length, a kind (1: text), a UTF-16 key, the
// value and the children, each part beginning on a multiple of four bytes.
struct Node
{
    std::string key;
    Bytes value;
    bool text = false;
    size_t childrenStart = 0;
    size_t end = 0;
};

// Rounds up to a multiple of four: 6 becomes 8, and 8 stays 8.
size_t aligned(size_t offset)
{
    return (offset + 3) & ~size_t(3);
}

std::string utf16Text(Bytes bytes)
{
    ByteReader in(bytes);
    std::string text;
    while (in.remaining() >= 2) {
        uint32_t code = in.u16le();
        if (code == 0)
            break;
        if (code >= 0xD800 && code < 0xDC00 && in.remaining() >= 2) {
            const uint32_t low = in.u16le();
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(text, code);
    }
    return text;
}

Result<Node> readNode(Bytes all, size_t start, size_t limit)
{
    ByteReader in(all);
    in.seek(start);
    const uint16_t length = in.u16le();
    const uint16_t valueLength = in.u16le();
    const uint16_t kind = in.u16le();
    // The length covers the whole block, including these three 16-bit fields, and may not reach
    // past the parent's end.
    if (!in.ok() || length < 6 || start + length > limit)
        return fail("the version resource is damaged");
    Node node;
    node.end = start + length;
    node.text = kind == 1;
    const size_t keyStart = in.position();
    while (in.position() + 2 <= node.end && in.u16le() != 0) { }
    node.key = utf16Text(all.subspan(keyStart, in.position() - keyStart));
    const size_t valueStart = std::min(aligned(in.position()), node.end);
    // A text value is counted in 16-bit units, so 5 means 10 bytes; other values are counted in
    // bytes.
    const size_t valueBytes = std::min<size_t>(
        node.text ? size_t(valueLength) * 2 : valueLength, node.end - valueStart);
    node.value = all.subspan(valueStart, valueBytes);
    node.childrenStart = std::min(aligned(valueStart + valueBytes), node.end);
    return node;
}

std::vector<Node> childrenOf(Bytes all, const Node& parent)
{
    std::vector<Node> children;
    size_t at = parent.childrenStart;
    while (at + 6 <= parent.end) {
        auto child = readNode(all, at, parent.end);
        if (!child)
            break;
        // A length is at least 6, so this moves forward each time and the loop ends.
        at = aligned(child->end);
        children.push_back(std::move(*child));
    }
    return children;
}

} // namespace

Result<VersionInfo> readVersionInfo(Bytes resource)
{
    auto root = readNode(resource, 0, resource.size());
    if (!root)
        return fail(root.error());
    if (root->key != "VS_VERSION_INFO")
        return fail("not a version resource");
    VersionInfo info;
    ByteReader fixed(root->value);
    if (fixed.u32le() == 0xFEEF04BD) {
        fixed.u32le();
        const uint32_t words[4] = {fixed.u32le(), fixed.u32le(), fixed.u32le(), fixed.u32le()};
        if (fixed.ok()) {
            // The high half comes first: 0x00010002 and 0x00030004 give 1, 2, 3, 4.
            info.fileVersion = {uint16_t(words[0] >> 16), uint16_t(words[0]),
                uint16_t(words[1] >> 16), uint16_t(words[1])};
            info.productVersion = {uint16_t(words[2] >> 16), uint16_t(words[2]),
                uint16_t(words[3] >> 16), uint16_t(words[3])};
        }
    }
    for (const Node& block : childrenOf(resource, *root)) {
        if (block.key != "StringFileInfo")
            continue;
        for (const Node& table : childrenOf(resource, block))
            for (const Node& entry : childrenOf(resource, table))
                info.strings.emplace_back(entry.key, utf16Text(entry.value));
    }
    return info;
}

} // namespace zel::resources
