#include "core/formats/TargetRoute.h"

#include "core/formats/ExtensionTable.h"

#include <algorithm>
#include <unordered_map>

namespace zel::core {

namespace {

using R = Route;

// The family of one of our own writers, named by its id up to the dot.
Route ownWriterRoute(std::string_view id)
{
    static const std::unordered_map<std::string_view, Route> families{
        {"imageconv", R::ImageConverter}, // Zgraphc's writers
        {"gbm", R::Gbm},
        {"icons", R::ImageLibrary},
        {"digifax", R::ImageLibrary},
        {"eps", R::ImageLibrary},
        {"gimp", R::ImageLibrary},
        {"pdf", R::ImageLibrary},
        {"postscript-1", R::ImageLibrary},
        {"postscript-2", R::ImageLibrary},
        {"postscript-3", R::ImageLibrary},
        {"misc", R::Misc},
        {"hdf", R::Hdf},
        {"vector", R::DxfWriter},
        {"jpm", R::Jpm},
        {"ecw", R::Ecw},
        {"flash", R::Flash},
        {"video", R::WholeFilm},
        {"sound", R::SoundLibrary},
        {"media", R::MediaStreams},
        {"text", R::Text},
    };
    const auto found = families.find(id.substr(0, id.find('.')));
    return found == families.end() ? R::NoRule : found->second;
}

// The route of a row is that of its writer.
Route writerRoute(const Writer& writer)
{
    switch (writer.kind) {
    case WriterKind::Magick:
        return R::ImageLibrary;
    case WriterKind::Program: // netpbm's writers, which read a portable anymap
        return R::ImageConverter;
    case WriterKind::Own:
        return ownWriterRoute(writer.name);
    case WriterKind::Unavailable: // the engine refuses it with its reason
        return R::Misc;
    }
    return R::NoRule;
}

// The row chosen, or else the category's first row that writes the extension.
const TargetRow* rowOf(const TargetRequest& request, std::string_view extension)
{
    if (request.row)
        return request.row;
    const auto rows = targetRows(request.category);
    const auto found = std::ranges::find(rows, extension, &TargetRow::extension);
    return found == rows.end() ? nullptr : &*found;
}

// The sources that are films, which become films by the whole-film converter.
bool isFilm(FormatNumber source)
{
    using N = FormatNumber;
    static constexpr FormatNumber films[]
        = {N::AfxFilm, N::Avi, N::AvvFilm, N::Ivf, N::Mpeg1Video, N::M2v, N::Mp2, N::Mpeg,
            N::MpqFilm, N::MpvFilm, N::MpxFilm, N::Wmv, N::CmfFilm, N::VobFilm};
    return std::ranges::find(films, source) != std::end(films);
}

} // namespace

Route targetRoute(const TargetRequest& request)
{
    const std::string extension = lowerAscii(extensionOf(request.target.native()));
    const bool video = request.category == Category::Video;
    const bool audio = request.category == Category::Audio;
    if (extension == ".avi") {
        if (video && isFilm(request.source))
            return R::WholeFilm;
        return request.source == FormatNumber::Wav ? R::SoundIntoAvi : R::Misc;
    }
    if (extension == ".mp2" && !video)
        return R::MpegLayer2;
    if (extension == ".mpg" && audio)
        return R::MpegLayer2;
    if (extension.starts_with(".adx") || extension.starts_with(".aif"))
        return R::SoundLibrary;
    if (extension == ".m2v" || extension == ".mp2" || extension == ".mpg") {
        if (request.source == FormatNumber::Avi || request.source == FormatNumber::Ivf)
            return R::AviToMpeg;
        return request.source == FormatNumber::Wmv ? R::WholeFilm : R::ImageLibrary;
    }
    const TargetRow* row = rowOf(request, extension);
    return row ? writerRoute(row->writer) : R::NoRule;
}

Result<Route> checkedTargetRoute(const TargetRequest& request)
{
    const Route route = targetRoute(request);
    if (route == R::NoRule)
        return fail("no writer takes files named \"" + request.target.filename().string() + "\"");
    return route;
}

} // namespace zel::core
