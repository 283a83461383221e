// The PDF album's sheet ("PDF 相册"): four pages that edit the album's options and its name, and
// the command that shows it and makes the album.
#pragma once

#include "core/settings/AlbumPdfOptions.h"
#include "widgets/FormDialog.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zel::publish {

class PdfAlbumSheet : public widgets::FormSheet
{
    Q_OBJECT
public:
    PdfAlbumSheet(core::AlbumPdfOptions& options, QWidget* parent);
    // The album's name, the PDF's file name without ".pdf".
    const std::string& albumName() const { return name_; }

protected:
    void stored() override;

private:
    core::AlbumPdfOptions& options_;
    std::string name_;
    bool hasTitle_ = false;
};

// Shows the sheet and, on OK, makes the album of `files`; true when the album was written.
bool createPdfAlbum(QWidget* owner, core::AlbumPdfOptions& options,
    const std::vector<std::filesystem::path>& files, const std::filesystem::path& workFolder);

} // namespace zel::publish
