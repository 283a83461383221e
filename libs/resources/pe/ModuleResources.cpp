#include "resources/pe/ModuleResources.h"

#include "base/ByteReader.h"
#include "base/Text.h"

#include <set>

namespace zel::resources {

std::string ResourceId::display() const
{
    return isText() ? text : std::to_string(number);
}

bool ResourceId::operator==(const ResourceId& other) const
{
    if (isText() != other.isText())
        return false;
    return isText() ? equalsIgnoringCase(text, other.text) : number == other.number;
}

std::vector<Resource> ModuleResources::ofType(const ResourceId& type) const
{
    std::vector<Resource> found;
    for (const Resource& resource : resources)
        if (resource.type == type)
            found.push_back(resource);
    return found;
}

const Resource* ModuleResources::find(const ResourceId& type, const ResourceId& name) const
{
    for (const Resource& resource : resources)
        if (resource.type == type && resource.name == name)
            return &resource;
    return nullptr;
}

bool isWindowsModule(Bytes file)
{
    return file.size() >= 64 && char(file[0]) == 'M' && char(file[1]) == 'Z';
}

namespace {

// A name of the portable layout: a count of UTF-16 units, then the units.
std::string readCountedUtf16(ByteReader& in)
{
    const uint16_t count = in.u16le();
    std::string text;
    for (uint16_t unit = 0; unit < count && in.ok(); ++unit) {
        uint32_t code = in.u16le();
        if (code >= 0xD800 && code < 0xDC00 && unit + 1 < count) {
            const uint32_t low = in.u16le();
            ++unit;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(text, code);
    }
    return text;
}

// ---- the portable layout ----

struct Section
{
    uint32_t address = 0;
    uint32_t span = 0; // the larger of its memory and file sizes
    uint32_t rawSize = 0;
    uint32_t rawOffset = 0;
};

class PortableReader
{
public:
    PortableReader(Bytes file, std::vector<Section> sections)
        : file_(file)
        , sections_(std::move(sections))
    {
    }

    // The file offset of `size` bytes at a relative address, or npos when they are not all in
    // the file.
    size_t offsetOf(uint32_t address, uint32_t size) const
    {
        for (const Section& section : sections_) {
            if (address < section.address || address - section.address >= section.span)
                continue;
            const uint64_t inside = address - section.address;
            if (inside + size > section.rawSize)
                return npos;
            const uint64_t offset = uint64_t(section.rawOffset) + inside;
            if (offset + size > file_.size())
                return npos;
            return size_t(offset);
        }
        return npos;
    }

    Status readTree(uint32_t rootAddress, std::vector<Resource>& out)
    {
        const size_t root = offsetOf(rootAddress, 16);
        if (root == npos)
            return fail("the resource table lies outside the file");
        tree_ = file_.subspan(root);
        return readDirectory(0, 0, {}, {}, out);
    }

    static constexpr size_t npos = size_t(-1);

private:
    Bytes file_;
    std::vector<Section> sections_;
    Bytes tree_;
    std::set<uint32_t> visited_;

    ResourceId idOf(uint32_t field) const
    {
        if ((field & 0x80000000u) == 0)
            return ResourceId(uint16_t(field));
        ByteReader in(tree_);
        in.seek(field & 0x7FFFFFFFu);
        std::string text = readCountedUtf16(in);
        if (!in.ok() || text.empty())
            return ResourceId(uint16_t(0));
        return ResourceId(std::move(text));
    }

    Status readDirectory(int level, uint32_t offset, const ResourceId& type, const ResourceId& name,
        std::vector<Resource>& out)
    {
        // A directory met twice would make the walk endless.
        if (!visited_.insert(offset).second)
            return fail("the resource table loops");
        ByteReader in(tree_);
        in.seek(offset);
        in.skip(12);
        const uint32_t count = uint32_t(in.u16le()) + in.u16le();
        if (!in.ok())
            return fail("a resource directory is cut short");
        for (uint32_t entry = 0; entry < count; ++entry) {
            const uint32_t nameField = in.u32le();
            const uint32_t target = in.u32le();
            if (!in.ok())
                return fail("a resource directory is cut short");
            const bool below = (target & 0x80000000u) != 0;
            const uint32_t at = target & 0x7FFFFFFFu;
            if (level < 2) {
                if (!below)
                    continue; // a leaf above the language level is not a resource
                const ResourceId id = idOf(nameField);
                Status read = level == 0 ? readDirectory(1, at, id, {}, out)
                                         : readDirectory(2, at, type, id, out);
                if (!read)
                    return read;
                continue;
            }
            if (below)
                continue;
            ByteReader leaf(tree_);
            leaf.seek(at);
            const uint32_t address = leaf.u32le();
            const uint32_t size = leaf.u32le();
            if (!leaf.ok())
                return fail("a resource entry is cut short");
            const size_t where = offsetOf(address, size);
            if (where == npos)
                continue; // its bytes are not in the file: passed over
            if (out.size() >= resourceLimit)
                return ok();
            out.push_back({type, name, uint16_t(nameField), where, size});
        }
        return ok();
    }
};

Result<ModuleResources> readPortable(Bytes file, size_t header)
{
    ByteReader in(file);
    in.seek(header + 4);
    in.u16le(); // machine
    const uint16_t sectionCount = in.u16le();
    in.skip(12);
    const uint16_t optionalSize = in.u16le();
    in.u16le(); // characteristics
    const size_t optional = in.position();
    const uint16_t magic = in.u16le();
    if (!in.ok())
        return fail("the program header is cut short");
    size_t countAt = 0;
    if (magic == 0x10B)
        countAt = 92;
    else if (magic == 0x20B)
        countAt = 108;
    else
        return fail("the program header is of an unknown kind");
    in.seek(optional + countAt);
    const uint32_t directories = in.u32le();
    const size_t resourceEntry = optional + countAt + 4 + 2 * 8;
    ModuleResources module;
    module.layout = ModuleLayout::Portable;
    if (!in.ok() || directories <= 2 || resourceEntry + 8 > optional + optionalSize)
        return module;
    in.seek(resourceEntry);
    const uint32_t resourceAddress = in.u32le();
    const uint32_t resourceSize = in.u32le();
    in.seek(optional + optionalSize);
    std::vector<Section> sections;
    for (uint16_t n = 0; n < sectionCount && in.ok(); ++n) {
        in.skip(8);
        Section section;
        const uint32_t memorySize = in.u32le();
        section.address = in.u32le();
        section.rawSize = in.u32le();
        section.rawOffset = in.u32le();
        section.span = std::max(memorySize, section.rawSize);
        in.skip(16);
        sections.push_back(section);
    }
    if (!in.ok())
        return fail("the section table is cut short");
    if (resourceAddress == 0 || resourceSize == 0)
        return module;
    PortableReader reader(file, std::move(sections));
    if (auto read = reader.readTree(resourceAddress, module.resources); !read)
        return fail(read.error());
    return module;
}

// ---- the segmented layout ----

ResourceId segmentedId(Bytes table, uint16_t field)
{
    if (field & 0x8000)
        return ResourceId(uint16_t(field & 0x7FFF));
    ByteReader in(table);
    in.seek(field);
    const uint8_t length = in.u8();
    std::string text = in.text(length);
    if (!in.ok() || text.empty())
        return ResourceId(uint16_t(0));
    return ResourceId(decodeLegacyText(text));
}

Result<ModuleResources> readSegmented(Bytes file, size_t header)
{
    ByteReader in(file);
    in.seek(header + 0x24);
    const uint16_t tableOffset = in.u16le();
    const uint16_t namesOffset = in.u16le();
    if (!in.ok())
        return fail("the program header is cut short");
    ModuleResources module;
    module.layout = ModuleLayout::Segmented;
    if (tableOffset == namesOffset)
        return module;
    const size_t tableAt = header + tableOffset;
    if (tableAt >= file.size())
        return fail("the resource table lies outside the file");
    const Bytes table = file.subspan(tableAt);
    ByteReader entries(table);
    const uint16_t shift = entries.u16le();
    if (shift > 24)
        return fail("the resource table has an impossible alignment");
    for (;;) {
        const uint16_t typeField = entries.u16le();
        if (typeField == 0 || !entries.ok())
            break;
        const uint16_t count = entries.u16le();
        entries.skip(4);
        const ResourceId type = segmentedId(table, typeField);
        for (uint16_t n = 0; n < count; ++n) {
            const uint64_t offset = uint64_t(entries.u16le()) << shift;
            uint64_t size = uint64_t(entries.u16le()) << shift;
            entries.skip(2); // flags
            const uint16_t nameField = entries.u16le();
            entries.skip(4);
            if (!entries.ok())
                return fail("the resource table is cut short");
            if (offset >= file.size())
                continue;
            // The last resource's length is rounded up to the alignment, past the file's end.
            size = std::min<uint64_t>(size, file.size() - offset);
            if (module.resources.size() >= resourceLimit)
                return module;
            module.resources.push_back(
                {type, segmentedId(table, nameField), 0, size_t(offset), size_t(size)});
        }
    }
    return module;
}

} // namespace

Result<ModuleResources> readModuleResources(Bytes file)
{
    if (!isWindowsModule(file))
        return fail("not a Windows program or library file");
    ByteReader in(file);
    in.seek(0x3C);
    const uint32_t header = in.u32le();
    if (uint64_t(header) + 64 > file.size())
        return fail("the file is a DOS program without resources");
    const Bytes signature = file.subspan(header, 4);
    if (asText(signature) == std::string_view("PE\0\0", 4))
        return readPortable(file, header);
    if (asText(signature.first(2)) == "NE")
        return readSegmented(file, header);
    return fail("the file is a DOS program without resources");
}

} // namespace zel::resources
