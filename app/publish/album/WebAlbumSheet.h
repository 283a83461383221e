// The web album sheet: the album's name and folder, its layout, colours and texture, its
// thumbnails and captions. On OK the album list is written and the pages of the chosen layout
// are built from it.
#pragma once

#include "core/settings/HtmlOptions.h"
#include "widgets/FormDialog.h"

#include <filesystem>
#include <vector>

namespace zel::publish {

class WebAlbumSheet : public widgets::FormSheet
{
    Q_OBJECT

public:
    WebAlbumSheet(core::HtmlOptions& options, QWidget* parent);

protected:
    void stored() override;

private:
    core::HtmlOptions& options_;
    int background_ = 0; // 0: the colour, 1: the texture
    int captions_ = 0; // 0: pictures only, 1: with the chosen captions
};

struct WebAlbumPlaces
{
    std::filesystem::path listFolder; // where the album list is written
    std::filesystem::path installDir; // holds "html" with the stock pictures
};

// Shows the sheet for these pictures and builds the album; 0 when cancelled or nothing was
// written (the user is told why).
int createHtmlAlbum(QWidget* owner, core::HtmlOptions& options,
    const std::vector<std::filesystem::path>& pictures, const WebAlbumPlaces& places);

} // namespace zel::publish
