/*
 * Turns a target row's OptionsDialog value into the dialog that edits its options.
 * makeOptionsDialog picks the class and hands it, by reference, the part of the settings that it
 * edits; openOptionsDialog builds on that, runs the dialog and reduces the outcome to a bool.
 * allOptionsDialogs lists the same values as the switch, apart from None, so a new dialog needs
 * both a case and a list entry.
 */
#include "options/OptionsDialogs.h"

#include "options/RunOptions.h"
#include "options/audio/AudioOptionsDialogs.h"
#include "options/jpeg/JpegOptionsDialog.h"
#include "options/pages/PageOptionsDialogs.h"
#include "options/sheets/PictureSheets.h"
#include "options/small/SmallOptionsDialogs.h"
#include "options/video/VideoOptionsDialogs.h"

#include <array>

namespace zel::options {

using core::OptionsDialog;

// The caller owns the result, although `owner` is also passed on as the dialog's parent.
// `settings` must outlive the dialog: Jpeg2000OptionsDialog, for one, keeps a reference into it
// and writes through that later.
std::unique_ptr<QDialog> makeOptionsDialog(
    OptionsDialog which, core::Settings& settings, QWidget* owner)
{
    // There is no default label, which lets a compiler warn when a new enumerator gets no case.
    switch (which) {
    case OptionsDialog::None:
        return nullptr;
    case OptionsDialog::AsciiArt:
        return std::make_unique<AsciiArtOptionsDialog>(settings.txt, owner);
    case OptionsDialog::Avi:
        return std::make_unique<AviOptionsDialog>(settings.avi, owner);
    case OptionsDialog::Bmp:
        return std::make_unique<BmpOptionsDialog>(settings.bmp, owner);
    case OptionsDialog::Ecw:
        return std::make_unique<EcwOptionsDialog>(settings.ecw, owner);
    case OptionsDialog::Eps:
        return std::make_unique<EpsOptionsDialog>(settings.eps, owner);
    case OptionsDialog::FlashPix:
        return std::make_unique<FpxOptionsDialog>(settings.fpx, owner);
    case OptionsDialog::Gif:
        return std::make_unique<GifOptionsSheet>(settings.gif, owner);
    case OptionsDialog::Icon:
        return std::make_unique<IcoOptionsDialog>(settings.ico, owner);
    // IFF and LBM share one dialog class and the settings in settings.iff; only the compression
    // differs, passed separately so that each target keeps its own. Lbm below passes
    // settings.lbm.compress in its place.
    case OptionsDialog::Iff:
        return std::make_unique<IffOptionsDialog>(settings.iff, settings.iff.compress, owner);
    case OptionsDialog::Jpeg:
        return std::make_unique<JpegOptionsDialog>(settings.jpeg, owner);
    case OptionsDialog::Jpeg2000:
        return std::make_unique<Jpeg2000OptionsDialog>(settings.jpeg2000, owner);
    case OptionsDialog::Jpm:
        return std::make_unique<JpmOptionsDialog>(settings.jpm, owner);
    case OptionsDialog::Lbm:
        return std::make_unique<IffOptionsDialog>(settings.iff, settings.lbm.compress, owner);
    case OptionsDialog::Miff:
        return std::make_unique<MiffOptionsDialog>(settings.miff, owner);
    case OptionsDialog::Mp3:
        return std::make_unique<Mp3OptionsDialog>(settings.mp3, owner);
    case OptionsDialog::Mpeg:
        return std::make_unique<MpegPicturesDialog>(settings.mpeg, owner);
    case OptionsDialog::MpegEncoder:
        return std::make_unique<MpegEncoderDialog>(settings.mpegAvi, owner);
    case OptionsDialog::Pdf:
        return std::make_unique<PdfOptionsDialog>(settings.pdf, owner);
    case OptionsDialog::Png:
        return std::make_unique<PngOptionsSheet>(settings.png, owner);
    case OptionsDialog::Pnm:
        return std::make_unique<PnmOptionsDialog>(settings.pbm, owner);
    case OptionsDialog::Swf:
        return std::make_unique<SwfOptionsDialog>(settings.swf, owner);
    case OptionsDialog::Targa:
        return std::make_unique<TargaOptionsDialog>(settings.targa, owner);
    case OptionsDialog::Tiff:
        return std::make_unique<TiffOptionsDialog>(settings.tiff, owner);
    case OptionsDialog::Wav:
        return std::make_unique<WavOptionsDialog>(settings.wav, owner);
    // The logo kind is not part of `settings`: this dialog edits the run-wide options, so the
    // choice holds for the rest of the run and is not saved.
    case OptionsDialog::WindowsLogo:
        return std::make_unique<WindowsLogoDialog>(runOptions().logoFormat, owner);
    }
    // Reached only when `which` matches no case above; the caller then gets null, as for None.
    return nullptr;
}

bool openOptionsDialog(OptionsDialog which, core::Settings& settings, QWidget* owner)
{
    // Null is tested before exec(), so a row without a dialog yields false. The dialog is
    // destroyed on return, whichever way it was closed.
    const auto dialog = makeOptionsDialog(which, settings, owner);
    return dialog && dialog->exec() == QDialog::Accepted;
}

std::span<const OptionsDialog> allOptionsDialogs()
{
    // The span returned below does not own its elements. Being static, the array outlives the
    // call; a plain local would leave the span pointing at a dead object.
    static constexpr std::array all{
        OptionsDialog::AsciiArt,
        OptionsDialog::Avi,
        OptionsDialog::Bmp,
        OptionsDialog::Ecw,
        OptionsDialog::Eps,
        OptionsDialog::FlashPix,
        OptionsDialog::Gif,
        OptionsDialog::Icon,
        OptionsDialog::Iff,
        OptionsDialog::Jpeg,
        OptionsDialog::Jpeg2000,
        OptionsDialog::Jpm,
        OptionsDialog::Lbm,
        OptionsDialog::Miff,
        OptionsDialog::Mp3,
        OptionsDialog::Mpeg,
        OptionsDialog::MpegEncoder,
        OptionsDialog::Pdf,
        OptionsDialog::Png,
        OptionsDialog::Pnm,
        OptionsDialog::Swf,
        OptionsDialog::Targa,
        OptionsDialog::Tiff,
        OptionsDialog::Wav,
        OptionsDialog::WindowsLogo,
    };
    return all;
}

} // namespace zel::options
