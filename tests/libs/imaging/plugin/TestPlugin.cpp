// A filter plug-in of our own for the host's tests. Its filters: "Colour/Invert" inverts the
// picture in bands of 5 rows; "Colour/Red only" keeps plane 0 and clears the others, one plane at
// a time; "Fx/Sharpen/Edges" needs another host; one more asks for interface 4.1 and is refused.
#include "imaging/plugin/PluginApi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void put32(std::vector<unsigned char>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back((unsigned char)(value >> (8 * i)));
}

uint32_t code(const char* c)
{
    return uint32_t((unsigned char)c[0]) << 24 | uint32_t((unsigned char)c[1]) << 16
        | uint32_t((unsigned char)c[2]) << 8 | uint32_t((unsigned char)c[3]);
}

void property(
    std::vector<unsigned char>& out, const char* key, const std::vector<unsigned char>& data)
{
    put32(out, code("8BIM"));
    put32(out, code(key));
    put32(out, 0);
    put32(out, uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
}

std::vector<unsigned char> pascal(const std::string& text)
{
    std::vector<unsigned char> data{(unsigned char)text.size()};
    data.insert(data.end(), text.begin(), text.end());
    return data;
}

std::vector<unsigned char> word(uint32_t value)
{
    std::vector<unsigned char> data;
    put32(data, value);
    return data;
}

std::vector<unsigned char> description(const std::string& category, const std::string& name,
    const std::string& entry, uint32_t version)
{
    std::vector<unsigned char> block{0, 0};
    put32(block, 0);
    put32(block, 5);
    property(block, "kind", word(code("8BFM")));
    property(block, "catg", pascal(category));
    property(block, "name", pascal(name));
    property(block, "mode", {0x10, 0x00}); // RGB
    property(block, "vers", word(version));
    std::vector<unsigned char> entryName(entry.begin(), entry.end());
    entryName.push_back(0);
    std::vector<unsigned char> last = block;
    property(last, "wx86", entryName);
    // The count covers the entry point as well.
    last[6] = 6;
    return last;
}

// Each About adds a line to the file that ZEL_TEST_ABOUT_FILE names: it runs in a process of its
// own, so a count in memory would not be seen.
void noteAbout()
{
    if (const char* name = std::getenv("ZEL_TEST_ABOUT_FILE"))
        if (FILE* file = std::fopen(name, "a")) {
            std::fputs("about\n", file);
            std::fclose(file);
        }
}

void invert(int16_t selector, ZelFilterRecord* r, intptr_t* data, int16_t* result)
{
    *result = 0;
    switch (selector) {
    case zelSelectorAbout:
        noteAbout();
        break;
    case zelSelectorStart:
        *data += 1; // the data word starts at 0 for every run
        r->inRect = {0, 0, 5, r->imageColumns};
        r->outRect = r->inRect;
        r->inLoPlane = r->outLoPlane = 0;
        r->inHiPlane = r->outHiPlane = 2;
        break;
    case zelSelectorContinue: {
        const int rows = r->inRect.bottom - r->inRect.top;
        auto* in = static_cast<unsigned char*>(r->inData);
        auto* out = static_cast<unsigned char*>(r->outData);
        for (int i = 0; i < rows * r->inRowBytes; ++i)
            out[i] = (unsigned char)(255 - in[i] + (*data - 1));
        const int top = r->inRect.bottom;
        const int bottom = top + 5 > r->imageRows ? r->imageRows : top + 5;
        r->inRect = top < bottom ? ZelRect{top, 0, bottom, r->imageColumns} : ZelRect{};
        r->outRect = r->inRect;
        break;
    }
    default:
        break;
    }
}

void redOnly(int16_t selector, ZelFilterRecord* r, intptr_t*, int16_t* result)
{
    *result = 0;
    if (selector == zelSelectorStart) {
        // First plane 0 is copied as it is, then planes 1 and 2 are cleared, each alone.
        r->inRect = {0, 0, r->imageRows, r->imageColumns};
        r->outRect = r->inRect;
        r->inLoPlane = r->inHiPlane = r->outLoPlane = r->outHiPlane = 0;
    } else if (selector == zelSelectorContinue) {
        const int rows = r->outRect.bottom - r->outRect.top;
        auto* out = static_cast<unsigned char*>(r->outData);
        if (r->outLoPlane == 0)
            std::memcpy(out, r->inData, size_t(rows * r->inRowBytes));
        else
            std::memset(out, 0, size_t(rows * r->outRowBytes));
        if (r->outLoPlane < 2) {
            r->outLoPlane = r->outHiPlane = int16_t(r->outLoPlane + 1);
            r->inRect = {};
        } else {
            r->outRect = {};
            r->inRect = {};
        }
    }
}

void otherHost(int16_t selector, ZelFilterRecord*, intptr_t*, int16_t* result)
{
    *result = selector == zelSelectorParameters ? int16_t(zelNeedsOtherHost) : int16_t(0);
}

std::vector<unsigned char> allDescriptions()
{
    std::vector<unsigned char> all;
    for (const auto& block : {description("Colour", "Invert", "invertEntry", 0x40000),
             description("Colour", " Red only ", "redEntry", 0x40000),
             description("Fx", "Sharpen/Edges", "otherHostEntry", 0x40000),
             description("Colour", "Too new", "invertEntry", 0x40001)}) {
        put32(all, uint32_t(block.size()));
        all.insert(all.end(), block.begin(), block.end());
    }
    return all;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) unsigned char zel_pipl[4096];
__attribute__((visibility("default"))) uint32_t zel_pipl_size = 0;

__attribute__((visibility("default"))) void invertEntry(
    int16_t selector, ZelFilterRecord* record, intptr_t* data, int16_t* result)
{
    invert(selector, record, data, result);
}

__attribute__((visibility("default"))) void redEntry(
    int16_t selector, ZelFilterRecord* record, intptr_t* data, int16_t* result)
{
    redOnly(selector, record, data, result);
}

__attribute__((visibility("default"))) void otherHostEntry(
    int16_t selector, ZelFilterRecord* record, intptr_t* data, int16_t* result)
{
    otherHost(selector, record, data, result);
}
}

namespace {

// Fills the exported description block when the plug-in is loaded.
const bool described = [] {
    const std::vector<unsigned char> all = allDescriptions();
    std::memcpy(zel_pipl, all.data(), all.size());
    zel_pipl_size = uint32_t(all.size());
    return true;
}();

} // namespace
