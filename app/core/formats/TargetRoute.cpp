/*
 * Picks the writer family for a conversion's target from the path's extension, the category, the
 * source's number and the number of the chosen row. targetRoute first settles the extensions that
 * need more than a plain lookup, in tests whose order matters, and then looks up the rest in a
 * fixed table. The row is optional and just its number is read, so a route does not tell whether
 * the row's writer is marked unavailable. checkedTargetRoute runs the same decision and turns the
 * no-rule answer into a failure. Nothing is kept between calls but the table, which is built once
 * and then only read.
 */
#include "core/formats/TargetRoute.h"

#include "core/formats/ExtensionTable.h"

#include <algorithm>
#include <unordered_map>

namespace zel::core {

namespace {

using R = Route;

// Targets whose route the extension alone decides.
const std::unordered_map<std::string_view, Route>& routeByExtension()
{
    // Built on the first call and kept for the rest of the run; the string_view keys stay valid
    // because they point at literals. Keys must be lower case with the leading dot, since the
    // lookup is exact. A key entered twice is dropped without a warning, and the standard leaves
    // open which entry stays. Extensions that targetRoute settles before its lookup, such as .avi,
    // .mpg, .snd and .yuv, would gain nothing from an entry here.
    static const std::unordered_map<std::string_view, Route> routes{
        // Text.
        {".1", R::Text},
        {".c", R::Text},
        {".h", R::Text},
        {".92t", R::Text},
        {".cpp", R::Text},
        {".man", R::Text},
        // Sounds.
        {".mp3", R::Mp3Encoder},
        {".3gpp", R::Amr},
        {".amr", R::Amr},
        {".8svx", R::SoundLibrary},
        {".al", R::SoundLibrary},
        {".ape", R::MonkeysAudio},
        {".asf", R::Wma},
        {".wma", R::Wma},
        {".au", R::SoundLibrary},
        {".cdr", R::SoundLibrary},
        {".flac", R::Flac},
        {".hcom", R::SoundLibrary},
        {".maud", R::SoundLibrary},
        {".ogg", R::OggVorbis},
        {".raw", R::SoundLibrary},
        {".sb", R::SoundLibrary},
        {".sf", R::SoundLibrary},
        {".smp", R::SoundLibrary},
        {".sndt", R::SoundLibrary},
        {".sndr", R::SoundLibrary},
        {".sw", R::SoundLibrary},
        {".swf", R::Flash},
        {".txw", R::SoundLibrary},
        {".ub", R::SoundLibrary},
        {".ul", R::SoundLibrary},
        {".uw", R::SoundLibrary},
        {".voc", R::SoundLibrary},
        {".wa8", R::SoundLibrary},
        {".wav", R::SoundLibrary},
        {".wve", R::SoundLibrary},
        {".vox", R::SoundLibrary},
        // FFmpeg's encoders write these sounds.
        {".tta", R::MediaStreams},
        {".wv", R::MediaStreams},
        // Pictures.
        {".2bp", R::ImageLibrary},
        {".89i", R::ImageLibrary},
        {".avs", R::ImageLibrary},
        {".bie", R::ImageLibrary},
        {".bmp", R::ImageLibrary},
        {".cin", R::ImageLibrary},
        {".cip", R::ImageLibrary},
        {".dat", R::ImageLibrary},
        {".dcx", R::ImageLibrary},
        {".dib", R::ImageLibrary},
        {".dpx", R::ImageLibrary},
        {".epi", R::ImageLibrary},
        {".eps", R::ImageLibrary},
        {".ept", R::ImageLibrary},
        {".fax", R::ImageLibrary},
        {".fpx", R::ImageLibrary},
        {".fts", R::ImageLibrary},
        {".g3n", R::ImageLibrary},
        {".gif", R::ImageLibrary},
        {".gry", R::ImageLibrary},
        {".icb", R::ImageLibrary},
        {".ico", R::ImageLibrary},
        {".jbg", R::ImageLibrary},
        {".jig", R::ImageLibrary},
        {".jng", R::ImageLibrary},
        {".jp2", R::ImageLibrary},
        {".jpc", R::ImageLibrary},
        {".jpg", R::ImageLibrary},
        {".jpx", R::ImageLibrary},
        {".mif", R::ImageLibrary},
        {".mng", R::ImageLibrary},
        {".mpc", R::ImageLibrary},
        {".mtv", R::ImageLibrary},
        {".ncy", R::ImageLibrary},
        {".npm", R::ImageLibrary},
        {".ota", R::ImageLibrary},
        {".otb", R::ImageLibrary},
        {".p7", R::ImageLibrary},
        {".palm", R::ImageLibrary},
        {".pbm", R::ImageLibrary},
        {".pcd", R::ImageLibrary},
        {".pcl", R::ImageLibrary},
        {".pct", R::ImageLibrary},
        {".pcx", R::ImageLibrary},
        {".pdb", R::ImageLibrary},
        {".pdf", R::ImageLibrary},
        {".pgm", R::ImageLibrary},
        {".pm", R::ImageLibrary},
        {".png", R::ImageLibrary},
        {".pnm", R::ImageLibrary},
        {".ppm", R::ImageLibrary},
        {".ps", R::ImageLibrary},
        {".psd", R::ImageLibrary},
        {".psk", R::ImageLibrary},
        {".ptif", R::ImageLibrary},
        {".ras", R::ImageLibrary},
        {".rgb", R::ImageLibrary},
        {".rgba", R::ImageLibrary},
        {".sgi", R::ImageLibrary},
        {".stw", R::ImageLibrary},
        {".sys", R::ImageLibrary},
        {".tbn", R::ImageLibrary},
        {".tga", R::ImageLibrary},
        {".tif", R::ImageLibrary},
        {".vcr", R::ImageLibrary},
        {".vda", R::ImageLibrary},
        {".vif", R::ImageLibrary},
        {".vst", R::ImageLibrary},
        {".wbmp", R::ImageLibrary},
        {".xbm", R::ImageLibrary},
        {".xcf", R::ImageLibrary},
        {".xpm", R::ImageLibrary},
        {".bga", R::Gbm},
        {".cur", R::Gbm},
        {".cvp", R::Gbm},
        {".iax", R::Gbm},
        {".iff", R::Gbm},
        {".img", R::Gbm},
        {".kps", R::Gbm},
        {".pse", R::Gbm},
        {".spr", R::Gbm},
        {".vga", R::Gbm},
        {".vid", R::Gbm},
        {".atk", R::ImageConverter},
        {".cmu", R::ImageConverter},
        {".epson", R::ImageConverter},
        {".fac", R::ImageConverter},
        {".hf", R::ImageConverter},
        {".iimg", R::ImageConverter},
        {".jls", R::ImageConverter},
        {".koa", R::ImageConverter},
        {".lbm", R::ImageConverter},
        {".lff", R::ImageConverter},
        {".mac", R::ImageConverter},
        {".mag", R::ImageConverter},
        {".mda", R::ImageConverter},
        {".mgr", R::ImageConverter},
        {".mrf", R::ImageConverter},
        {".neo", R::ImageConverter},
        {".ngg", R::ImageConverter},
        {".nol", R::ImageConverter},
        {".pbitm", R::ImageConverter},
        {".pi1", R::ImageConverter},
        {".pi3", R::ImageConverter},
        {".pix", R::ImageConverter},
        {".prf", R::ImageConverter},
        {".sff", R::ImageConverter},
        {".sfi", R::ImageConverter},
        {".sir", R::ImageConverter},
        {".six", R::ImageConverter},
        {".spu", R::ImageConverter},
        {".vbm", R::ImageConverter},
        {".wrl", R::ImageConverter},
        {".xwd", R::ImageConverter},
        {".rla", R::RleWriters},
        {".rle", R::RleWriters},
        {".hdf", R::Hdf},
        {".jif", R::Misc},
        {".pic", R::Misc},
        {".pms", R::Misc},
        {".pot", R::Misc},
        {".scr", R::Misc},
        {".sit", R::Misc},
        {".sna", R::Misc},
        {".sp", R::Misc},
        {".txt", R::Misc},
        {".wlm", R::Misc},
        {".z80", R::Misc},
        {".zx", R::Misc},
        {".dxf", R::DxfWriter},
        {".dds", R::Devil},
        {".oil", R::Devil},
        {".jpm", R::Jpm},
        {".ecw", R::Ecw},
    };
    return routes;
}

// The sources that are films, which become films by the whole-film converter.
bool isFilm(FormatNumber source)
{
    using N = FormatNumber;
    // Wav and Unknown are absent, so a WAV source falls through to its own test in targetRoute,
    // and a request left with the default source is not taken for a film.
    static constexpr FormatNumber films[] = {N::AfxFilm, N::Avi, N::AvvFilm, N::Ivf,
        N::Mpeg1Video, N::M2v, N::Mp2, N::Mpeg, N::MpqFilm, N::MpvFilm, N::MpxFilm, N::Wmv,
        N::CmfFilm, N::VobFilm};
    return std::ranges::find(films, source) != std::end(films);
}

} // namespace

Route targetRoute(const TargetRequest& request)
{
    // Lower case makes PHOTO.JPG and photo.jpg take the same route, as the comparisons and the
    // table keys are lower case and start with the dot.
    const std::string extension = lowerAscii(extensionOf(request.target.native()));
    const bool video = request.category == Category::Video;
    const bool audio = request.category == Category::Audio;
    if (extension == ".avi") {
        // Source and category both count: an AVI source under video gives WholeFilm, while the
        // same source under images gives Misc.
        if (video && isFilm(request.source))
            return R::WholeFilm;
        // A WAV source gives SoundIntoAvi whatever the category, even under video, because it is
        // not among the films.
        return request.source == FormatNumber::Wav ? R::SoundIntoAvi : R::Misc;
    }
    // Outside video, .mp2 is a sound for every category. This has to come before the film test
    // below, which does not look at the category.
    if (extension == ".mp2" && !video)
        return R::MpegLayer2;
    // Narrower than the .mp2 rule: only audio takes .mpg as sound, so pictures written to .mpg go
    // on to the film test.
    if (extension == ".mpg" && audio)
        return R::MpegLayer2;
    // A prefix test, so .aif, .aiff and .aifc all match, where the table would need an entry for
    // each.
    if (extension.starts_with(".adx") || extension.starts_with(".aif"))
        return R::SoundLibrary;
    // Two audio rows share .snd, so the extension cannot decide between them. Without a row the
    // answer is SoundLibrary.
    if (extension == ".snd")
        return request.row && request.row->number == FormatNumber::DaletSound ? R::MpegLayer2
                                                                      : R::SoundLibrary;
    // What arrives here is .m2v from any category, .mp2 from video alone and .mpg from all but
    // audio.
    if (extension == ".m2v" || extension == ".mp2" || extension == ".mpg") {
        if (request.source == FormatNumber::Avi || request.source == FormatNumber::Ivf)
            return R::AviToMpeg;
        // Other film sources get no special treatment: an MPEG source written to .m2v gives
        // ImageLibrary.
        return request.source == FormatNumber::Wmv ? R::WholeFilm : R::ImageLibrary;
    }
    // Three picture rows share .yuv. A null row is treated like the two that are not Abekas.
    if (extension == ".yuv")
        return request.row && request.row->number == FormatNumber::AbekasYuv ? R::ImageConverter
                                                                             : R::ImageLibrary;
    // The Interleaf picture shares its extension with GEM's and is written by our converters.
    if (request.row && request.row->number == FormatNumber::Interleaf)
        return R::ImageConverter;
    // The table comes after the row tests because it would answer .img with Gbm even for the
    // Interleaf row.
    const auto& routes = routeByExtension();
    const auto found = routes.find(extension);
    // An unlisted extension such as .xyz is no error at this point; the caller decides what NoRule
    // means.
    return found == routes.end() ? R::NoRule : found->second;
}

Result<Route> checkedTargetRoute(const TargetRequest& request)
{
    const Route route = targetRoute(request);
    // NoRule is the one failure here. A .ape target still succeeds with MonkeysAudio although its
    // audio row is marked unavailable, so that has to be learnt from the row. The message carries
    // the file name without its folders.
    if (route == R::NoRule)
        return fail("no writer takes files named \"" + request.target.filename().string() + "\"");
    return route;
}

} // namespace zel::core
