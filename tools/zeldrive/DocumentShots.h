// The dialogs of documents and sharing, drawn for zeldrive windows.
#pragma once

#include <QWidget>

#include <memory>
#include <string_view>

namespace zel::core {
struct Settings;
}

namespace zel::drive {

enum class DocumentShot
{
    PdfAlbum,
    ContactSheet,
    Morph,
    Logo,
    NewImage,
    Capture,
    Zip,
};

std::unique_ptr<QWidget> documentShot(DocumentShot shot, core::Settings& settings);

} // namespace zel::drive
