/*
 * Translates between the stored settings, which hold plain numbers and strings, and the types the
 * viewer works with. viewerOptionsFrom reads the settings and repairs values out of range, and
 * storeViewerOptions writes the options back after a change. The two must stay in step: a field
 * added to one usually needs its counterpart in the other. turnUpright is read but not written
 * back. viewerBackground stands apart and only reads.
 */
#include "viewer/ViewerWindow.h"

#include "viewer/Picture.h"
#include "widgets/StoredColour.h"

namespace zel::viewer {

// The stored background kind: 1 a colour (hatched when asked), 2 a texture picture; any other
// leaves the window's own. A texture that cannot be read leaves it too.
QBrush viewerBackground(const core::MainSettings& main)
{
    if (main.view_texture == 1)
        return QBrush(widgets::fromStored(main.view_brush),
            main.view_brush_hatch != 0 ? Qt::DiagCrossPattern : Qt::SolidPattern);
    if (main.view_texture == 2 && !main.view_texture_file.empty()) {
        auto texture = loadPicture(main.view_texture_file);
        if (texture && !texture->picture.isNull())
            return QBrush(texture->picture);
    }
    return QBrush();
}

ViewerOptions viewerOptionsFrom(const core::Settings& settings)
{
    ViewerOptions options;
    const core::MainSettings& main = settings.main;
    options.grid = main.add_a_grid != 0;
    // A width of 0 or less becomes 15, and the pencil widths below are raised to at least 1.
    options.gridWidth = main.grid_width > 0 ? main.grid_width : 15;
    options.turnUpright = main.exif_rotate != 0;
    options.drawing.width = std::max(1, main.dessin_width);
    options.drawing.colour = widgets::fromStored(main.dessin_cf);
    // Clamping keeps the cast within the modes 0 to 5: a stored 9 becomes 5 and -1 becomes 0.
    options.drawing.mode = PencilMode(std::clamp(main.xor_pencil, 0, 5));
    options.drawing.transparentWidth = std::max(1, main.dessin_width_transparent);
    const core::AddTxtOptions& text = settings.addTxt;
    options.text.text = QString::fromStdString(text.texte);
    // An empty font name or a size of 0 or less keeps the default that ViewerOptions starts with.
    if (!text.fonte.empty())
        options.text.font = QString::fromStdString(text.fonte);
    if (text.pointsize > 0)
        options.text.pointSize = text.pointsize;
    options.text.colour = widgets::fromStored(text.text_color);
    options.text.background = widgets::fromStored(text.background_color);
    options.text.framed = text.cadre != 0;
    return options;
}

void storeViewerOptions(const ViewerOptions& options, core::Settings& settings)
{
    core::MainSettings& main = settings.main;
    main.add_a_grid = options.grid ? 1 : 0;
    main.grid_width = options.gridWidth;
    main.dessin_width = options.drawing.width;
    main.dessin_cf = widgets::toStored(options.drawing.colour);
    main.xor_pencil = int(options.drawing.mode);
    main.dessin_width_transparent = options.drawing.transparentWidth;
    core::AddTxtOptions& text = settings.addTxt;
    text.texte = options.text.text.toStdString();
    text.fonte = options.text.font.toStdString();
    text.pointsize = options.text.pointSize;
    text.text_color = widgets::toStored(options.text.colour);
    text.background_color = widgets::toStored(options.text.background);
    text.cadre = options.text.framed ? 1 : 0;
}

} // namespace zel::viewer
