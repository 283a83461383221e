// Zresource: reads the resource tables of Windows program and library files, both the portable
// layout and the older segmented one, as data: nothing is loaded or run. Every offset is checked
// against the file, so a damaged file yields an error or fewer resources, never a read outside it.
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zel::resources {

// The numbered resource types.
enum class ResourceType : uint16_t
{
    Cursor = 1,
    Bitmap = 2,
    Icon = 3,
    Menu = 4,
    Dialog = 5,
    String = 6,
    FontDirectory = 7,
    Font = 8,
    Accelerator = 9,
    Data = 10,
    MessageTable = 11,
    CursorGroup = 12,
    IconGroup = 14,
    Version = 16,
    AnimatedCursor = 21,
    AnimatedIcon = 22,
    Html = 23,
    Manifest = 24,
};

// A resource's type or name: a number, or a text (texts compare without case).
struct ResourceId
{
    uint16_t number = 0;
    std::string text; // UTF-8; when not empty the id is this text

    ResourceId() = default;
    ResourceId(uint16_t value)
        : number(value)
    {
    }
    ResourceId(ResourceType type)
        : number(uint16_t(type))
    {
    }
    ResourceId(std::string name)
        : text(std::move(name))
    {
    }
    bool isText() const { return !text.empty(); }
    // The number as "%d", or the text.
    std::string display() const;
    bool operator==(const ResourceId& other) const;
};

struct Resource
{
    ResourceId type;
    ResourceId name;
    uint16_t language = 0;
    size_t offset = 0; // where its bytes stand in the file
    size_t size = 0;
};

enum class ModuleLayout
{
    Portable, // "PE": 32- and 64-bit programs and libraries
    Segmented, // "NE": 16-bit programs, libraries and icon libraries
};

struct ModuleResources
{
    ModuleLayout layout = ModuleLayout::Portable;
    // In the table's order: by type, then by name, then by language.
    std::vector<Resource> resources;

    // The resources of one type, in the table's order.
    std::vector<Resource> ofType(const ResourceId& type) const;
    // The first resource (the first language) of a type and name, or none.
    const Resource* find(const ResourceId& type, const ResourceId& name) const;
};

// At most this many resources are read from one file.
inline constexpr size_t resourceLimit = 65536;

// True when the file begins like a Windows program ("MZ").
bool isWindowsModule(Bytes file);
// The resource table of a program or library file; a file without resources gives an empty table.
Result<ModuleResources> readModuleResources(Bytes file);

inline Bytes resourceBytes(Bytes file, const Resource& resource)
{
    return file.subspan(resource.offset, resource.size);
}

} // namespace zel::resources
