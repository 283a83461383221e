/*
 * Extracts the pictures inside one source file into a folder and returns a text and path for each,
 * with a status text that counts them. The source's extension picks the route first: icon library,
 * animated cursor or skin archive. For other files the wanted kind decides between scanning the
 * bytes for embedded pictures and reading the module's resources. Outside the skin route, files
 * are saved through keep(), so a row exists only once its file is written, and a failed write ends
 * the extraction with an error.
 */
#include "browser/ResourceExtraction.h"

#include "archive/libarchive/LibArchive.h"
#include "base/ByteReader.h"
#include "base/SafeFile.h"
#include "base/Text.h"
#include "readers/EmbeddedPictures.h"
#include "resources/pe/ModuleResources.h"
#include "resources/pe/ResourcePictures.h"

#include <map>
#include <set>

namespace zel::browser {

namespace fs = std::filesystem;
using namespace zel::resources;

namespace {

// 1 GiB, or 1,073,741,824 bytes, passed to readFile() because the source is loaded as a whole.
constexpr uint64_t largestSource = uint64_t{1} << 30;

QString pathText(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

bool isSkin(const std::string& extension)
{
    for (const char* skin : {".suite", ".vsk", ".yfs", ".wba"})
        if (extension == skin)
            return true;
    return false;
}

// This is also the filter for skin entries, so a skin's JPEG pictures are taken under .jpg alone.
const char* extensionOf(ResourceKind kind)
{
    switch (kind) {
    case ResourceKind::Bitmaps:
        return ".bmp";
    case ResourceKind::Cursors:
        return ".cur";
    case ResourceKind::Icons:
        return ".ico";
    case ResourceKind::Jpeg:
        return ".jpg";
    case ResourceKind::Png:
        return ".png";
    case ResourceKind::Gif:
        return ".gif";
    }
    return ".bmp";
}

// Resources past resourceNameLimit are dropped, which also caps how many groups or bitmaps one
// extraction goes through.
std::vector<Resource> firstOfType(const ModuleResources& module, ResourceType type)
{
    std::vector<Resource> found = module.ofType(type);
    if (found.size() > resourceNameLimit)
        found.resize(resourceNameLimit);
    return found;
}

Status keep(ResourceExtraction& out, const fs::path& file, const ByteBuffer& bytes, QString text)
{
    if (auto written = writeFileAtomically(file, asBytes(bytes)); !written)
        return written;
    out.pictures.push_back({std::move(text), file});
    return ok();
}

// Every image of every icon (or cursor) group, in group order, each as a one-image file.
Result<ResourceExtraction> moduleIcons(
    Bytes file, const ModuleResources& module, bool cursors, const fs::path& folder)
{
    ResourceExtraction out;
    int number = 0;
    for (const Resource& group :
        firstOfType(module, cursors ? ResourceType::CursorGroup : ResourceType::IconGroup)) {
        auto entries = readGroup(resourceBytes(file, group), cursors);
        if (!entries)
            break;
        for (const GroupEntry& entry : *entries) {
            // A group holds only descriptions; the image lies in a separate resource found by the
            // entry's id, and an id without one is skipped.
            const Resource* image
                = module.find(cursors ? ResourceType::Cursor : ResourceType::Icon, entry.id);
            if (image == nullptr)
                continue;
            const Bytes data = resourceBytes(file, *image);
            auto facts = cursors ? cursorImageFacts(data) : iconImageFacts(data);
            auto written = cursors ? cursorFile(data) : iconFile(data);
            if (!facts || !written)
                continue; // a damaged image is passed over
            // The number rises only for an image that passed both checks, so names stay
            // consecutive: if the second of three images is damaged, the files are ZEL1.ico and
            // ZEL2.ico.
            const QString name = QString::number(++number);
            const fs::path target
                = folder / ("ZEL" + name.toStdString() + (cursors ? ".cur" : ".ico"));
            if (auto kept = keep(out, target, *written,
                    QStringLiteral("%1 - %2x%3 %4 位")
                        .arg(name)
                        .arg(facts->width)
                        .arg(facts->height)
                        .arg(facts->bitsPerPixel));
                !kept)
                return fail(kept.error());
        }
    }
    out.status = QStringLiteral(" %1 个图标").arg(out.pictures.size());
    return out;
}

Result<ResourceExtraction> moduleBitmaps(
    Bytes file, const ModuleResources& module, const fs::path& folder)
{
    ResourceExtraction out;
    int index = 0;
    for (const Resource& bitmap : firstOfType(module, ResourceType::Bitmap)) {
        auto written = bitmapFile(resourceBytes(file, bitmap));
        // The index rises before the check, so a bitmap that can't be converted leaves a gap: with
        // the second of three unusable, the files are ZEL0.bmp and ZEL2.bmp.
        const fs::path target = folder / ("ZEL" + std::to_string(index++) + ".bmp");
        if (!written)
            continue;
        if (auto kept = keep(out, target, *written, QString::fromStdString(bitmap.name.display()));
            !kept)
            return fail(kept.error());
    }
    out.status = QStringLiteral(" %1 个位图").arg(out.pictures.size());
    return out;
}

// An icon library shows one icon a group: its largest image with the most colours.
Result<ResourceExtraction> libraryIcons(
    Bytes file, const ModuleResources& module, const fs::path& folder)
{
    ResourceExtraction out;
    int index = 0;
    for (const Resource& group : firstOfType(module, ResourceType::IconGroup)) {
        // Taken before any skip, so the number is the group's place in the list. File names count
        // from 0 and the shown text from 1: the first group gives ZEL0.ico with the text 1.
        const int number = index++;
        auto entries = readGroup(resourceBytes(file, group), false);
        if (!entries || entries->empty())
            continue;
        const GroupEntry* best = &entries->front();
        // Given 16x16 at 32 bits, 32x32 at 8 bits and 32x32 at 32 bits, the second wins by area
        // (1024 over 256), then the third by depth at equal width. On a full tie the earlier entry
        // stays.
        for (const GroupEntry& entry : *entries)
            if (entry.width * entry.height > best->width * best->height
                || (entry.width == best->width && entry.bitCount > best->bitCount))
                best = &entry;
        const Resource* image = module.find(ResourceType::Icon, best->id);
        if (image == nullptr)
            continue;
        auto written = iconFile(resourceBytes(file, *image));
        if (!written)
            continue;
        if (auto kept = keep(out, folder / ("ZEL" + std::to_string(number) + ".ico"), *written,
                QString::number(number + 1));
            !kept)
            return fail(kept.error());
    }
    out.status = QStringLiteral(" %1 个图标").arg(out.pictures.size());
    return out;
}

Result<ResourceExtraction> embeddedPictures(Bytes file, const fs::path& source,
    std::string_view coder, const char* extension, const fs::path& folder)
{
    ResourceExtraction out;
    int index = 0;
    for (const readers::EmbeddedPicture& found : readers::findEmbeddedPictures(file)) {
        // Pictures of other coders don't advance the index, so the files of one kind are numbered
        // without gaps: photo.dat gives photo_0000.jpg, then photo_0001.jpg.
        if (found.coder != coder)
            continue;
        char number[16];
        std::snprintf(number, sizeof number, "_%04d", index);
        const fs::path target = folder / (source.stem().string() + number + extension);
        const Bytes picture = file.subspan(found.offset, found.size);
        if (auto kept
            = keep(out, target, ByteBuffer(picture.begin(), picture.end()), QString::number(index));
            !kept)
            return fail(kept.error());
        ++index;
    }
    if (out.pictures.empty())
        out.notice = QStringLiteral("Zelmorand 在文件 %1 中未发现任何图像").arg(pathText(source));
    out.status = QStringLiteral(" %1 个图像").arg(out.pictures.size());
    return out;
}

// A skin is a ZIP archive: its entries of the kind's extension, numbered by their place in it.
Result<ResourceExtraction> skinPictures(
    const fs::path& source, ResourceKind kind, const fs::path& folder)
{
    const std::string wanted = extensionOf(kind);
    std::map<std::string, int> places;
    int place = 0;
    auto extraction = archive::extractWithLibarchive(source, folder, [&](const std::string& name) {
        // Counts each name the callback gets, wanted or not: for readme.txt, a.png and b.png with
        // PNG wanted, the pictures get places 1 and 2.
        const int here = place++;
        if (lowerExtension(fs::path(name)) != wanted)
            return false;
        // The key is normalised with forward slashes to match the relative path looked up below:
        // ./a/b.png becomes a/b.png. For a repeated name, emplace keeps the first place.
        places.emplace(fs::path(name).lexically_normal().generic_string(), here);
        return true;
    });
    if (!extraction)
        return fail(extraction.error());
    ResourceExtraction out;
    std::vector<std::pair<int, fs::path>> rows;
    for (const fs::path& written : extraction->files) {
        const auto found = places.find(written.lexically_relative(folder).generic_string());
        // A file that matches no stored name takes the next number after the places already
        // counted, so it sorts behind the matched ones.
        rows.emplace_back(found != places.end() ? found->second : place++, written);
    }
    std::sort(rows.begin(), rows.end());
    for (const auto& [number, written] : rows)
        out.pictures.push_back({QString::number(number), written});
    out.status = QStringLiteral(" %1 个图像").arg(out.pictures.size());
    return out;
}

// An animated cursor: a RIFF "ACON" file whose "fram" list holds one icon file a frame. Each
// different frame is shown once.
Result<ResourceExtraction> cursorFrames(Bytes file, const fs::path& folder)
{
    ResourceExtraction out;
    ByteReader in(file);
    if (!in.expect("RIFF"))
        return out;
    in.u32le();
    if (!in.expect("ACON"))
        return out;
    std::set<ByteBuffer> seen;
    int frame = 0;
    // Walks a run of chunks and is used twice: on the file's top level, then inside the frame
    // list, whose type expect() has already consumed. The smallest chunk is eight bytes, a
    // four-byte id and a four-byte size.
    auto chunks = [](ByteReader& reader, auto&& each) {
        while (reader.remaining() >= 8) {
            const std::string id = reader.text(4);
            const uint32_t size = reader.u32le();
            // A size beyond the remaining bytes ends the walk; chunks handed over before it still
            // count.
            if (!reader.ok() || size > reader.remaining())
                return;
            const Bytes data = reader.bytes(size);
            // RIFF pads an odd-sized chunk to an even length: 5 bytes of data take up 6. The last
            // chunk may lack its padding byte.
            if (size % 2 == 1 && reader.remaining() > 0)
                reader.skip(1);
            each(id, data);
        }
    };
    // The callbacks can't return an error through the walk, so the first failed write is
    // remembered here and keeps later frames from being saved.
    Status written = ok();
    chunks(in, [&](const std::string& id, Bytes data) {
        ByteReader list(data);
        if (id != "LIST" || !list.expect("fram"))
            return;
        chunks(list, [&](const std::string& inner, Bytes icon) {
            if (inner != "icon" || !written)
                return;
            // Repeats are counted too, so the number is the frame's place: frames A, B, A, C give
            // files numbered 1, 2 and 4.
            ++frame;
            ByteBuffer bytes(icon.begin(), icon.end());
            if (!seen.insert(bytes).second)
                return;
            ByteReader head(icon);
            // An icon file begins with a reserved word, then a type word in which 1 means icon and
            // 2 cursor.
            head.u16le();
            const bool cursor = head.u16le() == 2;
            const fs::path target
                = folder / ("ZEL" + std::to_string(frame) + (cursor ? ".cur" : ".ico"));
            written = keep(out, target, bytes, QString::number(frame));
        });
    });
    if (!written)
        return fail(written.error());
    out.status = QStringLiteral(" %1 个图标").arg(out.pictures.size());
    return out;
}

} // namespace

Result<ResourceExtraction> extractResourcePictures(
    const fs::path& source, ResourceKind kind, const fs::path& folder)
{
    auto bytes = readFile(source, largestSource);
    if (!bytes)
        return fail(bytes.error());
    // This is a view into bytes, which must stay alive through the helper calls below.
    const Bytes file = asBytes(*bytes);
    const std::string extension = lowerExtension(source);
    if (extension == ".icl" || extension == ".cul") {
        if (kind != ResourceKind::Icons)
            return ResourceExtraction{};
        auto module = readModuleResources(file);
        // A library that can't be read as a module gives an empty result with a zero count, not an
        // error.
        if (!module)
            return ResourceExtraction{{}, QStringLiteral(" 0 个图标"), {}};
        return libraryIcons(file, *module, folder);
    }
    if (extension == ".ani")
        return cursorFrames(file, folder);
    if (isSkin(extension))
        return skinPictures(source, kind, folder);
    switch (kind) {
    case ResourceKind::Jpeg:
        return embeddedPictures(file, source, "JPEG", ".jpg", folder);
    case ResourceKind::Png:
        return embeddedPictures(file, source, "PNG", ".png", folder);
    case ResourceKind::Gif:
        return embeddedPictures(file, source, "GIF", ".gif", folder);
    case ResourceKind::Bitmaps:
        // Bitmaps in a .bdt file are found by scanning; with other extensions, as for cursors and
        // icons, control leaves the switch for the module reader.
        if (extension == ".bdt")
            return embeddedPictures(file, source, "BMP", ".bmp", folder);
        break;
    case ResourceKind::Cursors:
    case ResourceKind::Icons:
        break;
    }
    auto module = readModuleResources(file);
    if (!module)
        return ResourceExtraction{{},
            kind == ResourceKind::Bitmaps ? QStringLiteral(" 0 个位图")
                                          : QStringLiteral(" 0 个图标"),
            {}};
    if (kind == ResourceKind::Bitmaps)
        return moduleBitmaps(file, *module, folder);
    return moduleIcons(file, *module, kind == ResourceKind::Cursors, folder);
}

} // namespace zel::browser
