/*
 * Builds one dialog per DocumentShot value and hands it to the caller, who owns it; nothing here
 * shows it. Some dialogs edit a part of the caller's settings, which must therefore outlive the
 * returned widget; the others edit samples held in the function's static variables.
 */
#include "DocumentShots.h"

#include "core/settings/Settings.h"
#include "publish/compose/CompositionDialogs.h"
#include "publish/compose/NewImageDialog.h"
#include "publish/pdf/PdfAlbumSheet.h"
#include "publish/share/CaptureDialog.h"
#include "publish/share/ZipDialog.h"
#include "publish/sheets/ContactSheetDialog.h"

namespace zel::drive {

std::unique_ptr<QWidget> documentShot(DocumentShot shot, core::Settings& settings)
{
    // The dialogs keep references to what they edit; these live as long as the program.
    static publish::MorphDialog::Values morph{"/tmp", "渐变", "/tmp/a.jpg", "/tmp/b.jpg"};
    static publish::LogoDialog::Values logo{"/tmp", "logo", "/tmp/a.jpg", "/tmp/b.jpg"};
    // Being static, the samples are filled once: a later shot of the same kind starts from
    // whatever an earlier dialog left in them.
    static publish::NewImageRequest request;
    static std::string zipName = "照片";
    switch (shot) {
    case DocumentShot::PdfAlbum:
        return std::make_unique<publish::PdfAlbumSheet>(settings.albumPdf, nullptr);
    case DocumentShot::ContactSheet:
        return std::make_unique<publish::ContactSheetDialog>(settings.sheet, nullptr);
    case DocumentShot::Morph:
        return std::make_unique<publish::MorphDialog>(morph, "/tmp", nullptr);
    case DocumentShot::Logo:
        return std::make_unique<publish::LogoDialog>(logo, nullptr);
    case DocumentShot::NewImage:
        return std::make_unique<publish::NewImageDialog>(request, nullptr);
    case DocumentShot::Capture:
        return std::make_unique<publish::CaptureSettingsDialog>(settings.capture, nullptr);
    case DocumentShot::Zip:
        return std::make_unique<publish::ZipDialog>(settings.zip, zipName, nullptr);
    }
    // Reached only by a value outside the enumerators, since every case returns.
    return nullptr;
}

} // namespace zel::drive
