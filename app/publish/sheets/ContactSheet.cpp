/*
 * Lays pictures out on page images held in memory, then writes those pages to disk in the chosen
 * format. buildContactSheet drives the work: sheetGeometry fixes the sizes, each readable picture
 * is fitted and painted into the next cell, and emptyPage starts a new page when the last one is
 * full. Only when the pages are complete does sheetFiles name the targets, which writePages fills
 * in the same order. The cache of font families in sheetFontFamily outlives a call and is guarded
 * by a mutex.
 */
#include "publish/sheets/ContactSheet.h"

#include "base/SafeFile.h"
#include "documents/pdf/PdfWriter.h"
#include "publish/share/QtPictures.h"

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <map>
#include <mutex>

namespace zel::publish {

namespace {

// Both text sizes count as pixels, because sheetFont passes them to setPixelSize. sheetGeometry
// reserves the room for title and captions from the same constants, so text and layout change
// together.
constexpr int titlePoints = 28;
constexpr int captionPoints = 12;
constexpr int frameWidth = 15; // the frame drawn around each tile, as 15x15+5+5

// Indexed by title_color, so the order has to match the colour list in the dialog.
const std::array<QColor, 4> titleColours{
    QColor(Qt::black), QColor(Qt::red), QColor(Qt::yellow), QColor(Qt::white)};

QFont sheetFont(const QString& family, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

void drawFrame(QPainter& painter, QRect around)
{
    // A raised bevel: light on the top and left, dark on the bottom and right, as a frame of 15
    // with an outer and inner bevel of 5.
    const QRect outer = around.adjusted(-frameWidth, -frameWidth, frameWidth, frameWidth);
    // For a tile that starts at x = 100 the frame starts at 85: the outer rings cover 85 to 89,
    // this flat grey stays visible from 90 to 94, and the inner rings cover 95 to 99.
    painter.fillRect(outer, QColor(0xbd, 0xbd, 0xbd));
    for (int ring = 0; ring < 5; ++ring) {
        const QRect edge = outer.adjusted(ring, ring, -ring, -ring);
        const QRect inner = around.adjusted(-ring - 1, -ring - 1, ring + 1, ring + 1);
        painter.setPen(QColor(0xe8, 0xe8, 0xe8));
        painter.drawLine(edge.topLeft(), edge.topRight());
        painter.drawLine(edge.topLeft(), edge.bottomLeft());
        painter.drawLine(inner.bottomLeft(), inner.bottomRight());
        painter.drawLine(inner.topRight(), inner.bottomRight());
        // The inner bevel has light and dark swapped against the outer one, which makes the
        // picture look sunken. The dark lines come second and so win the corners they share with
        // the light ones.
        painter.setPen(QColor(0x6e, 0x6e, 0x6e));
        painter.drawLine(edge.bottomLeft(), edge.bottomRight());
        painter.drawLine(edge.topRight(), edge.bottomRight());
        painter.drawLine(inner.topLeft(), inner.topRight());
        painter.drawLine(inner.topLeft(), inner.bottomLeft());
    }
}

QImage emptyPage(
    const core::SheetOptions& options, const SheetGeometry& geometry, const QString& family)
{
    QImage page(geometry.pageWidth, geometry.pageHeight, QImage::Format_RGB32);
    // A null image means the allocation failed; it goes back unpainted and the caller reports it.
    if (page.isNull())
        return page;
    page.fill(Qt::white);
    QPainter painter(&page);
    // The texture is repeated across the page as a brush. One that cannot be loaded leaves the
    // page white and does not fail the sheet.
    if (!options.texture.empty()) {
        const QImage texture(QString::fromStdString(options.texture));
        if (!texture.isNull())
            painter.fillRect(page.rect(), QBrush(texture));
    }
    if (!options.title.empty()) {
        painter.setFont(sheetFont(family, titlePoints));
        // The title is painted on every page, centred in the band that sheetGeometry keeps free
        // above the cells.
        painter.setPen(titleColours[size_t(std::clamp(options.title_color, 0, 3))]);
        painter.drawText(QRect(0, 0, page.width(), geometry.titleHeight), Qt::AlignCenter,
            QString::fromStdString(options.title));
    }
    return page;
}

// Expects the targets that sheetFiles gives for the same options and number of pages: one for a
// format that holds all pages, otherwise one for each page.
Status writePages(const core::SheetOptions& options, const std::vector<QImage>& pages,
    const std::vector<fs::path>& targets)
{
    const SheetFormat& format = sheetFormats()[size_t(std::clamp(options.format, 0, 6))];
    if (format.pages) {
        magick::Image all;
        for (const QImage& page : pages) {
            auto frame = toMagick(page);
            if (!frame)
                return fail(frame.error());
            all.appendFrames(std::move(*frame));
        }
        // The empty coder marks PDF, which goes through the project's own writer. At a density of
        // 72 a pixel equals one point, so a page of 600 x 500 pixels comes to 600 x 500 points.
        if (std::string_view(format.coder).empty()) {
            auto pdf = pdf::writePdf(
                all, {.density = 72, .compression = pdf::PdfCompression::Jpeg, .quality = 90});
            if (!pdf)
                return fail(pdf.error());
            return writeFileAtomically(targets.front(), asBytes(*pdf));
        }
        return all.writeFile(targets.front(), {.coder = format.coder, .depth = 8});
    }
    // The first page that fails ends the loop; the files of earlier pages stay on disk.
    for (size_t index = 0; index < pages.size(); ++index) {
        auto frame = toMagick(pages[index]);
        if (!frame)
            return fail(frame.error());
        if (auto written = frame->writeFile(targets[index], {.coder = format.coder, .depth = 8});
            !written)
            return written;
    }
    return ok();
}

} // namespace

const std::vector<SheetFormat>& sheetFormats()
{
    // The stored format is an index into this table, so the order must stay as it is. writePages
    // and sheetFiles clamp that index to 0..6, and both limits have to follow when a row is added.
    static const std::vector<SheetFormat> formats{
        {"BMP Windows 位图", ".bmp", "BMP3", false},
        {"GIF", ".gif", "GIF", true},
        {"JP2 JPEG 2000", ".jp2", "JP2", false},
        {"JPEG", ".jpg", "JPEG", false},
        {"PDF", ".pdf", "", true},
        {"PNG", ".png", "PNG", false},
        {"TIFF", ".tif", "TIFF", true},
    };
    return formats;
}

SheetGeometry sheetGeometry(const core::SheetOptions& options)
{
    // Example: pictures of 100 x 80 with shadow, captions and a gap of 10 give cells of 100+30+20
    // = 150 by 80+30+18+20 = 148. With a title, 4 columns and 3 rows the page is 600 by 56+444 =
    // 500 and holds 12 pictures.
    SheetGeometry geometry;
    const int frame = options.shadow ? 2 * frameWidth : 0;
    const int caption = options.describe ? captionPoints + 6 : 0;
    geometry.cellWidth = options.image_width + frame + 2 * options.space_beetween;
    geometry.cellHeight = options.image_height + frame + caption + 2 * options.space_beetween;
    geometry.titleHeight = options.title.empty() ? 0 : titlePoints * 2;
    geometry.pageWidth = geometry.cellWidth * options.columns;
    geometry.pageHeight = geometry.titleHeight + geometry.cellHeight * options.rows;
    geometry.picturesPerPage = options.columns * options.rows;
    return geometry;
}

std::vector<fs::path> sheetFiles(
    const core::SheetOptions& options, const fs::path& folder, int pages)
{
    const SheetFormat& format = sheetFormats()[size_t(std::clamp(options.format, 0, 6))];
    // A single page keeps the plain name. Three JPEG pages named "trip" become trip-0.jpg,
    // trip-1.jpg and trip-2.jpg.
    if (format.pages || pages <= 1)
        return {folder / (options.fname + format.extension)};
    std::vector<fs::path> files;
    for (int page = 0; page < pages; ++page)
        files.push_back(folder / (options.fname + "-" + std::to_string(page) + format.extension));
    return files;
}

QString sheetFontFamily(const core::SheetOptions& options)
{
    // Each font file is added once for the run.
    static std::mutex lock;
    static std::map<std::string, QString> known;
    std::lock_guard guard(lock);
    auto found = known.find(options.font);
    if (found == known.end()) {
        // The default family is remembered for a font file that fails to load, so that file is not
        // tried again during the run.
        QString family = QFont().family();
        const int id = QFontDatabase::addApplicationFont(QString::fromStdString(options.font));
        if (id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty())
            family = QFontDatabase::applicationFontFamilies(id).front();
        found = known.emplace(options.font, family).first;
    }
    return found->second;
}

Result<SheetOutcome> buildContactSheet(const core::SheetOptions& given,
    const std::vector<fs::path>& files, const fs::path& folder, WorkProgress& progress)
{
    // Works on a repaired copy, so the caller's options stay unchanged.
    core::SheetOptions options = given;
    options.repair();
    if (options.fname.empty())
        return fail("the sheet has no name");
    const SheetGeometry geometry = sheetGeometry(options);
    // The product is taken in 64 bits because it can exceed an int. The limit is 268435456 pixels,
    // which is 1 GiB at four bytes a pixel: 16384 x 16384 just passes.
    if (int64_t(geometry.pageWidth) * geometry.pageHeight > int64_t(1) << 28)
        return fail("the sheet's pages are too large");
    const QString family = sheetFontFamily(options);
    const int frame = options.shadow ? frameWidth : 0;

    SheetOutcome outcome;
    std::vector<QImage> pages;
    int onPage = 0;
    const int count = int(files.size());
    for (int index = 0; index < count; ++index) {
        if (progress.stopped())
            return fail("the sheet was stopped");
        const fs::path& file = files[size_t(index)];
        progress.step(index, count, QString::fromStdString(file.filename().string()));
        auto picture = loadFitted(file, {options.image_width, options.image_height});
        // A file that cannot be loaded is noted and takes no cell. As this comes before the page
        // is started, a page is added only when there is a picture to put on it.
        if (!picture) {
            outcome.leftOut.push_back(file);
            continue;
        }
        if (pages.empty() || onPage == geometry.picturesPerPage) {
            pages.push_back(emptyPage(options, geometry, family));
            if (pages.back().isNull())
                return fail("there is not enough memory for the sheet");
            onPage = 0;
        }
        // The painter lives for one picture only, so none is active on a page when push_back moves
        // the images to a larger buffer.
        QPainter painter(&pages.back());
        const int column = onPage % options.columns;
        const int row = onPage / options.columns;
        // Continuing the example of sheetGeometry, onPage = 5 is column 1, row 1: left = 150+10+15
        // = 175 and top = 56+148+10+15 = 229. Each cell has the gap on both sides, so neighbouring
        // frames stand 20 apart.
        const int left = column * geometry.cellWidth + options.space_beetween + frame;
        const int top
            = geometry.titleHeight + row * geometry.cellHeight + options.space_beetween + frame;
        const QRect tile(left, top, options.image_width, options.image_height);
        if (options.shadow)
            drawFrame(painter, tile);
        // A fitted picture may be smaller than its tile and is centred in it.
        QRect place(QPoint(), picture->size());
        place.moveCenter(tile.center());
        painter.drawImage(place, *picture);
        if (options.describe) {
            painter.setFont(sheetFont(family, captionPoints));
            painter.setPen(Qt::black);
            // Starts 2 pixels below the frame and is captionPoints + 4 high, which together use up
            // the captionPoints + 6 reserved in the cell. Long names lose their middle, so the
            // start and the extension stay readable.
            const QRect caption(left - frame, top + options.image_height + frame + 2,
                options.image_width + 2 * frame, captionPoints + 4);
            const QString name = QString::fromStdString(file.filename().string());
            painter.drawText(caption, Qt::AlignHCenter | Qt::AlignTop,
                QFontMetrics(painter.font()).elidedText(name, Qt::ElideMiddle, caption.width()));
        }
        ++onPage;
    }
    if (pages.empty())
        return fail("none of the files is a picture that can be read");
    const auto targets = sheetFiles(options, folder, int(pages.size()));
    // Compared before anything is written, since a target that is also a source would replace the
    // user's picture. Files that were left out are compared too.
    for (const fs::path& target : targets)
        for (const fs::path& file : files)
            if (sameFile(file, target))
                return fail(target.string() + " is one of the sheet's own pictures");
    if (auto written = writePages(options, pages, targets); !written)
        return fail(written.error());
    outcome.written = targets;
    return outcome;
}

} // namespace zel::publish
