#include "imageconv/Formats.h"

#include "base/ByteReader.h"
#include "base/Text.h"
#include "imageconv/dispatch/Dispatch.h"
#include "imageconv/frame/Converters.h"
#include "imageconv/japanese/Japanese.h"

#include <algorithm>
#include <vector>

namespace zel::imageconv {

namespace {

// Extensions whose reader is chosen by the file's content, as the dispatchers choose it.
Result<Raster> readArt(Bytes file)
{
    const Converter& reader = file.size() == 32512 ? DEGAStoPPM_ArtDirector : HPItoPPM;
    if (!reader.read)
        return fail(std::string(reader.name) + " is not available in this version");
    return readBounded(reader, file);
}

Result<Raster> readPic(Bytes file)
{
    const Converter& reader
        = picReaderFor(file.first(std::min<size_t>(file.size(), 256)), PicTarget::View);
    if (!reader.read)
        return fail(std::string(reader.name) + " is not available in this version");
    return readBounded(reader, file);
}

Result<Raster> readPalmDatabase(Bytes file)
{
    const std::string_view text = asText(file);
    const bool debugger = text.size() >= 69
        && (text.substr(64, 5) == std::string_view("DIDL\0", 5)
            || text.substr(64, 5) == std::string_view("DIDB\0", 5));
    const Converter& reader = debugger ? netpbm::ddbugtopbm : PDBtoPBM;
    if (!reader.read)
        return fail(std::string(reader.name) + " is not available in this version");
    return readBounded(reader, file);
}

// ".img" names three pictures: Interleaf's (signature 0x89 "OPS"), GEM's (a header of version 1
// and at least eight words, one to eight planes) and Img-whatnot's.
Result<Raster> readImg(Bytes file)
{
    ByteReader in(file);
    const bool interleaf = in.expect("\x89OPS");
    in.seek(0);
    const int version = in.u16be();
    const int headerWords = in.u16be();
    const int planes = in.u16be();
    const bool gem = in.ok() && version >= 1 && version <= 3 && headerWords >= 8
        && headerWords < 100 && planes >= 1 && planes <= 8;
    const Converter& reader = interleaf ? netpbm::leaftoppm
        : gem                           ? netpbm::gemtopnm
                                        : netpbm::imgtoppm;
    if (!reader.read)
        return fail(std::string(reader.name) + " is not available in this version");
    return readBounded(reader, file);
}

const Converter artPictures{"DEGAStoPPM", readArt};
const Converter imgPictures{"imgtoppm", readImg};
// The extension picks the reader of these formats, as the one Japanese converter picks it.
// BETA stores two bytes a pixel.
const Converter betaPictures{.name = "JPNtoPPM", .read = japanese::readBeta, .densest = 0.5};
const Converter makiPictures{"JPNtoPPM", japanese::readMaki};
const Converter ml1Pictures{"JPNtoPPM", japanese::readMl1};
const Converter piPictures{"JPNtoPPM", japanese::readPi};
const Converter picPictures{"JPNtoPPM", readPic};
const Converter palmDatabases{"PDBtoPBM", readPalmDatabase};

// The rows that the codecs' files add, in the order the library loads them.
std::vector<FormatRow>& registeredRows()
{
    static std::vector<FormatRow> rows;
    return rows;
}

// Extensions whose reader is chosen by the file's content or by the extension itself.
// clang-format off
const FormatRows rows{
    {".art", &artPictures, nullptr},
    {".bet", &betaPictures, nullptr},
    {".ml1", &ml1Pictures, nullptr},
    {".pi", &piPictures, nullptr},
    {".pic", &picPictures, &PNMtoPSION},
    {".mki", &makiPictures, nullptr},
    {".pdb", &palmDatabases, &PBMtoPDB},
    {".img", &imgPictures, nullptr},
};
// clang-format on

std::vector<Format> availableFormats()
{
    // Artificial converters stand for the content tests, so their availability is that of the
    // converters they choose between.
    const bool artAvailable = DEGAStoPPM_ArtDirector.available() || HPItoPPM.available();
    const bool picAvailable = SOFTIMAGEtoPPM.available() || PSIONtoPBM.available()
        || PICTORtoPPM.available() || JPNtoPPM.available();
    std::vector<Format> result;
    for (const FormatRow& row : registeredRows()) {
        const Converter* reader = row.reader;
        if (reader == &artPictures && !artAvailable)
            reader = nullptr;
        if (reader == &picPictures && !picAvailable)
            reader = nullptr;
        const ReadFunction read = reader ? reader->read : nullptr;
        const WriteFunction write = row.writer ? row.writer->write : nullptr;
        if (!read && !write)
            continue;
        Format format{row.extension, read, write,
            reader && reader->encode ? reader->encodedKind : BlobKind::Pnm};
        if (read) {
            format.countFrames = row.countFrames;
            format.readFrame = row.readFrame;
            format.eachFrame = row.eachFrame;
            format.owns = row.owns;
            format.densest = densestOf(*reader);
            format.readPath = reader->readPath;
        }
        result.push_back(format);
    }
    std::ranges::sort(result, {}, &Format::extension);
    return result;
}

} // namespace

FormatRows::FormatRows(std::initializer_list<FormatRow> added)
{
    registeredRows().insert(registeredRows().end(), added.begin(), added.end());
}

std::span<const Format> formats()
{
    static const std::vector<Format> table = availableFormats();
    return table;
}

const Format* findFormat(std::string_view extension)
{
    for (const Format& format : formats())
        if (equalsIgnoringCase(format.extension, extension))
            return &format;
    return nullptr;
}

} // namespace zel::imageconv
