// Windows program resources: the resource table of a PE or NE file, then every icon, cursor,
// group, bitmap and version resource it lists, each read as the resource browser reads it.
#include "resources/pe/ModuleResources.h"
#include "resources/pe/ResourcePictures.h"
#include "resources/pe/VersionInfo.h"

using namespace zel;
using namespace zel::resources;

namespace {

void readResource(Bytes file, const Resource& resource)
{
    const Bytes bytes = resourceBytes(file, resource);
    if (resource.type.isText())
        return;
    switch (ResourceType(resource.type.number)) {
    case ResourceType::Icon:
        (void)iconImageFacts(bytes);
        (void)iconFile(bytes);
        break;
    case ResourceType::Cursor:
        (void)cursorImageFacts(bytes);
        (void)cursorFile(bytes);
        break;
    case ResourceType::IconGroup:
        (void)readGroup(bytes, false);
        break;
    case ResourceType::CursorGroup:
        (void)readGroup(bytes, true);
        break;
    case ResourceType::Bitmap:
        (void)bitmapFile(bytes);
        break;
    case ResourceType::Version:
        (void)readVersionInfo(bytes);
        break;
    default:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Bytes file{reinterpret_cast<const std::byte*>(data), size};
    const Result<ModuleResources> table = readModuleResources(file);
    if (!table)
        return 0;
    for (const Resource& resource : table->resources)
        readResource(file, resource);
    return 0;
}
