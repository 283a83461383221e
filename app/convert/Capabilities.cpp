#include "convert/Capabilities.h"

#include "convert/Loader.h"
#include "convert/WriterTable.h"
#include "core/formats/ExtensionTable.h"
#include "core/formats/TargetTables.h"
#include "core/formats/Writers.h"
#include "media/KnownExtensions.h"
#include "readers/ChildReaders.h"

#include <algorithm>

namespace zel::convert {

std::set<std::string> writableExtensions()
{
    core::WriterRegistry writers;
    addWriterIds(writers);
    std::set<std::string> extensions;
    for (auto category : {core::Category::Audio, core::Category::Video, core::Category::Images,
             core::Category::Text})
        for (const core::TargetRow& row : core::targetRows(category))
            if (core::isAvailable(row, writers))
                extensions.insert(std::string(row.extension));
    return extensions;
}

FormatSupport supportOf(std::string_view extension, const std::set<std::string>& writable)
{
    FormatSupport support;
    support.written = writable.contains(std::string(extension));
    const core::ExtensionRow* row = core::findExtension(extension);
    if (row == nullptr)
        return support;
    using core::In;
    if (has(row->in, In::Images) || has(row->in, In::ImagesByContent) || has(row->in, In::Resources)
        || has(row->in, In::ResourcesByContent)) {
        // The loader's rows that take the extension; ImageMagick's last try by content takes
        // everything and so says nothing about the format.
        for (const std::string& name : readersFor("probe" + std::string(extension))) {
            if (name == "ImageMagick" || name == "embedded pictures")
                continue;
            support.reading = Reading::Reads;
            support.reader = name;
            if (const readers::ChildRoute* route = readers::childRoute(extension))
                support.reader = readers::readerName(*route);
            return support;
        }
        if (row->route == core::Route::Misc) {
            support.reading = Reading::ThroughPreview;
            return support;
        }
    }
    if (has(row->in, In::Audio) || has(row->in, In::Video)) {
        switch (media::mediaReaderFor(extension)) {
        case media::MediaReader::Ffmpeg:
            return {Reading::Reads, "FFmpeg", support.written};
        case media::MediaReader::Sox:
            return {Reading::Reads, "libsox", support.written};
        case media::MediaReader::None:
            break;
        }
    }
    if (has(row->in, In::Text))
        return {Reading::Reads, "text", support.written};
    return support;
}

} // namespace zel::convert
