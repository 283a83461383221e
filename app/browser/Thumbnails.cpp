/*
 * Turns a list of files into finished tiles, decoding on a thread pool and reporting on the
 * loader's own thread. `start` draws the icon and marked tiles first, then queues one job per
 * file; a job picks an icon, the empty tile or a decoded picture and posts the result to
 * `deliver`, which emits the signals. A shared generation number ties jobs to their listing:
 * `stop` raises it, and work carrying an older number is dropped. The counters are touched only on
 * the loader's thread, so `start` and `stop` belong there too.
 */
#include "browser/Thumbnails.h"

#include "base/SafeFile.h"
#include "magick/Profiles.h"

#include "browser/FileListing.h"
#include "convert/Loader.h"
#include "core/formats/Identify.h"
#include "magick/Image.h"
#include "resources/Icons.h"

#include <QImageReader>
#include <QLinearGradient>
#include <QMetaObject>
#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <array>
#include <cctype>
#include <map>
#include <span>
#include <string>

namespace zel::browser {

QImage emptyTile(const TileStyle& style)
{
    QImage tile(style.edge(), style.edge(), QImage::Format_RGB32);
    QPainter painter(&tile);
    QLinearGradient gradient(0, 0, 0, style.edge());
    gradient.setColorAt(0, style.top);
    gradient.setColorAt(1, style.bottom);
    painter.fillRect(tile.rect(), gradient);
    return tile;
}

QSize reducedSize(QSize picture, int size)
{
    if (picture.isEmpty() || size <= 0)
        return {};
    if (picture.width() <= size && picture.height() <= size)
        return picture;
    // A very long picture can round to nothing on its short side: 4000 x 10 at size 80 scales to
    // 80 x 0, which is raised to 80 x 1.
    return picture.scaled(size, size, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QPoint tileOffset(QSize tile, QSize picture)
{
    // An 80-pixel picture on a 110-pixel tile stands at 15. One larger than the tile gives a
    // negative difference and also ends at 0, so it is cut at the right and bottom only.
    const int across = tile.width() - picture.width();
    const int down = tile.height() - picture.height();
    return {across < 2 ? 0 : across / 2, down < 2 ? 0 : down / 2};
}

QImage composeTile(const QImage& empty, const QImage& picture)
{
    QImage tile = empty.copy();
    QPainter painter(&tile);
    painter.drawImage(tileOffset(tile.size(), picture.size()), picture);
    return tile;
}

QImage toQImage(const Raster& raster)
{
    QImage picture(raster.width(), raster.height(), QImage::Format_RGBA8888);
    for (int y = 0; y < raster.height(); ++y) {
        const auto row = raster.row(y);
        // Copies the row's bytes as they are, so the raster must already be RGBA with 8 bits a
        // channel; `readThumbnail` converts it first.
        std::copy(row.begin(), row.end(), picture.scanLine(y));
    }
    return picture;
}

namespace {

QImage iconTile(const QImage& empty, const char* icon)
{
    const QPixmap drawn = resources::pixmap(icon, 32);
    return composeTile(empty, drawn.toImage());
}

// The tiles that do not depend on a picture, drawn once for a listing.
struct TileFaces
{
    std::map<std::string, QImage, std::less<>> icons;
    std::array<QImage, 4> marked; // by marks: 1 EXIF, 2 IPTC
};

} // namespace

std::optional<Thumbnail> readThumbnail(
    const std::filesystem::path& path, int size, double filmPercent)
{
    convert::LoadOptions options;
    options.filmPercent = filmPercent;
    options.widthHint = size;
    options.heightHint = size;
    options.keepDamaged = true; // a thumbnail shows what a damaged file holds
    auto loaded = convert::loadPicture(path, options);
    if (!loaded || loaded->image.empty())
        return std::nullopt;
    Thumbnail made;
    made.original = QSize(loaded->image.width(), loaded->image.height());
    // At size 80 the header is read as well when both decoded sides are under 320; otherwise the
    // decoded size is taken as the file's own. If the header cannot be read, the decoded size
    // stands.
    if (made.original.width() < 4 * size && made.original.height() < 4 * size) {
        // The reader may have decoded smaller than the file; the tip tells the file's own size.
        magick::ReadOptions header;
        header.pingOnly = true;
        header.frameCount = 1;
        if (auto measured = magick::Image::readFile(path, header); measured && !measured->empty())
            made.original = QSize(measured->width(), measured->height());
    }
    // Reckoned from the file's size: 4000 x 3000 at size 80 gives 80 x 60. A decoded picture that
    // is already within that is copied, not enlarged.
    const QSize target = reducedSize(made.original, size);
    // JPEG decodes near the hint already; sampling takes it the rest of the way.
    auto reduced
        = loaded->image.width() > target.width() || loaded->image.height() > target.height()
        ? loaded->image.thumbnail(target.width(), target.height())
        : loaded->image.clone();
    if (!reduced)
        return std::nullopt;
    auto raster = reduced->toRaster(PixelKind::Rgba8);
    if (!raster)
        return std::nullopt;
    made.picture = toQImage(*raster);
    // Judged by the reduced pixels, so a colour file whose thumbnail holds only greys is named
    // GRAY.
    made.colourSpace = made.picture.allGray() ? QStringLiteral("GRAY") : QStringLiteral("RGB");
    const std::string extension = lowerExtension(path);
    if (extension == ".jpg" || extension == ".jpeg" || extension == ".tif"
        || extension == ".tiff") {
        made.hasExif = magick::profileOf(loaded->image, "exif").has_value();
        made.hasIptc = magick::profileOf(loaded->image, "iptc").has_value();
    }
    return made;
}

namespace {

QImage mark(const QString& text, const QColor& colour)
{
    QImage drawn(30, 15, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(0.5, 0.5, 29, 14), 3, 3);
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 30, 15), Qt::AlignCenter, text);
    return drawn;
}

} // namespace

QImage markedTile(const QImage& empty, int size, bool exif, bool iptc)
{
    if (!exif && !iptc)
        return empty;
    // The marks are drawn in a format with alpha and the tile is turned back at the end, so marked
    // and plain tiles share one format. At size 80 the marks fill rows 93 to 107 of the 110, EXIF
    // from column 0 and IPTC from column 80.
    QImage tile = empty.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&tile);
    if (exif)
        painter.drawImage(0, size + 13, mark(QStringLiteral("EXIF"), QColor(0, 90, 170)));
    if (iptc)
        painter.drawImage(size, size + 13, mark(QStringLiteral("IPTC"), QColor(170, 70, 0)));
    painter.end();
    return tile.convertToFormat(empty.format());
}

QString pictureTip(const QString& name, const Thumbnail& thumbnail, std::uint64_t bytes)
{
    return QStringLiteral("%1\n%2 x %3\n%4\n%5 bytes")
        .arg(name)
        .arg(thumbnail.original.width())
        .arg(thumbnail.original.height())
        .arg(thumbnail.colourSpace, sizeText(bytes));
}

QString iconTip(const QString& name, std::uint64_t bytes)
{
    // Both values are put in at one pass, so a file name that holds %2 stays as it is.
    return QStringLiteral("%1\n%2 字节").arg(name, sizeText(bytes));
}

ThumbnailLoader::ThumbnailLoader(QObject* parent)
    : QObject(parent)
    , pool_(new QThreadPool(this))
    , generation_(std::make_shared<std::atomic<int>>(0))
{
    pool_->setMaxThreadCount(QThread::idealThreadCount());
}

ThumbnailLoader::~ThumbnailLoader()
{
    stop();
    // Running jobs hold `this`, so they must have ended before the members go.
    pool_->waitForDone();
}

int ThumbnailLoader::threadCount() const
{
    return pool_->maxThreadCount();
}

namespace {

// Ties a reader route to the flag that tells whether its module is there; a flag of 0 counts as
// missing.
struct ModuleOfRoute
{
    core::Route route;
    int core::OptionalModules::*flag;
    const char* name;
};

// The readers whose files are offered a download when their module is missing.
constexpr ModuleOfRoute modulesOfRoutes[] = {
    {core::Route::Jpm, &core::OptionalModules::hasJpmLibrary, "JPM"},
    {core::Route::DjVu, &core::OptionalModules::hasDjvuHelper, "DjVu"},
    {core::Route::GisRaster, &core::OptionalModules::hasGdalHelper, "Gdal"},
    {core::Route::Fif, &core::OptionalModules::hasFifReader, "FIF"},
    {core::Route::Bmf, &core::OptionalModules::hasBmfReader, "BMF"},
    {core::Route::Ecw, &core::OptionalModules::hasEcwLibrary, "ECW"},
    {core::Route::Pwc, &core::OptionalModules::hasPwcLibrary, "PWC"},
};

// The page of the Debian package that brings a module, when one does.
QString packagePage(int core::OptionalModules::*flag)
{
    for (const auto& probe : core::OptionalModules::probes())
        if (probe.flag == flag && !probe.package.empty())
            return QStringLiteral("https://packages.debian.org/bookworm/")
                + QString::fromUtf8(probe.package.data(), qsizetype(probe.package.size()));
    return {};
}

std::optional<MissingModule> missingOf(const std::filesystem::path& path,
    const core::OptionalModules& modules, std::span<const ModuleOfRoute> rows)
{
    const core::IdentifyContext context{modules, {}};
    const core::Route route = core::sourceRoute(path, core::Category::Images, nullptr, context);
    for (const ModuleOfRoute& row : rows)
        if (row.route == route && modules.*row.flag == 0)
            return MissingModule{QString::fromLatin1(row.name), packagePage(row.flag)};
    return std::nullopt;
}

} // namespace

std::optional<MissingModule> missingModuleOf(
    const std::filesystem::path& path, const core::OptionalModules& modules)
{
    return missingOf(path, modules, modulesOfRoutes);
}

std::optional<MissingModule> missingHelperOfFormat(
    const std::string& extension, const core::OptionalModules& modules)
{
    // A shorter list than the one for single files, but with MrSID, which that one lacks.
    static constexpr ModuleOfRoute helpers[] = {
        {core::Route::DjVu, &core::OptionalModules::hasDjvuHelper, "DjVu"},
        {core::Route::MrSid, &core::OptionalModules::hasMrsidHelper, "MrSID"},
        {core::Route::GisRaster, &core::OptionalModules::hasGdalHelper, "Gdal"},
    };
    // No file is read: the format's route follows from its extension alone.
    return missingOf(std::filesystem::path("format." + extension), modules, helpers);
}

// Size goes before kind, so a PDF over the limit shows as too large. Each name returned must also
// be in the list of icons that `start` draws, or the lookup in the job throws.
const char* iconTileOf(const std::filesystem::path& path, bool tooLarge)
{
    if (tooLarge)
        return "file-large";
    std::string extension = path.extension().string();
    for (char& letter : extension)
        letter = char(std::tolower(static_cast<unsigned char>(letter)));
    if (extension == ".ttf")
        return "font";
    if (extension == ".pdf" || extension == ".ps" || extension == ".ai")
        return "pdf";
    return "file";
}

void ThumbnailLoader::start(std::vector<std::pair<std::filesystem::path, std::uint64_t>> files,
    const TileStyle& style, ThumbnailRules rules)
{
    stop();
    // Read after `stop` has raised it, so this number marks the new listing's jobs alone.
    const int generation = *generation_;
    toldMissingModule_ = false;
    remaining_ = int(files.size());
    total_ = remaining_;
    if (files.empty()) {
        emit finished();
        return;
    }
    // Icons and marks are drawn here, on the caller's thread: pixmaps, the SVG renderer and text
    // must not be used from the pool. The pool only places pictures on these tiles.
    const QImage empty = emptyTile(style);
    auto faces = std::make_shared<TileFaces>();
    for (const char* icon : {"file-large", "font", "pdf", "file", "file-unreadable"})
        faces->icons.emplace(icon, iconTile(empty, icon));
    // The index is a bit set: 0 plain, 1 EXIF, 2 IPTC, 3 both.
    for (int marks = 0; marks < 4; ++marks)
        faces->marked[size_t(marks)] = markedTile(empty, style.size, marks & 1, marks & 2);
    for (auto& [path, bytes] : files) {
        pool_->start([this, current = generation_, generation, path = path, bytes = bytes, faces,
                         size = style.size, rules] {
            if (*current != generation)
                return;
            const QString name = QString::fromStdString(path.filename().string());
            QImage tile;
            QString tip;
            std::optional<MissingModule> missing;
            // Whole kilobytes are compared: with a limit of 100, a file of 103423 bytes still
            // passes and one of 103424 is too large.
            const bool tooLarge = rules.limitKilobytes && bytes / 1024 > *rules.limitKilobytes;
            // The `shown` and `missingModule` callbacks run here on pool threads, several at a
            // time, so they must bear concurrent calls.
            if (tooLarge || (rules.shown && !rules.shown(path))) {
                tile = faces->icons.at(iconTileOf(path, tooLarge));
                tip = iconTip(name, bytes);
            } else if (rules.missingModule && (missing = rules.missingModule(path))) {
                tile = faces->marked[0];
                tip = iconTip(name, bytes);
            } else if (auto thumbnail = readThumbnail(path, size, rules.filmPercent)) {
                const int marks = (rules.markExif && thumbnail->hasExif ? 1 : 0)
                    | (rules.markIptc && thumbnail->hasIptc ? 2 : 0);
                tile = composeTile(faces->marked[size_t(marks)], thumbnail->picture);
                tip = pictureTip(name, *thumbnail, bytes);
            } else {
                tile = faces->icons.at("file-unreadable");
                tip = iconTip(name, bytes);
            }
            // A decode is not broken off midway, so a listing stopped during it is noticed only
            // here and the tile is thrown away.
            if (*current != generation)
                return;
            QMetaObject::invokeMethod(
                this,
                [this, generation, path, tile, tip, missing] {
                    deliver(generation, path, tile, tip, missing);
                },
                Qt::QueuedConnection);
        });
    }
}

void ThumbnailLoader::deliver(int generation, const std::filesystem::path& path, const QImage& tile,
    const QString& tip, const std::optional<MissingModule>& missing)
{
    // The listing may have changed while this call waited in the event queue.
    if (generation != *generation_)
        return;
    emit tileReady(path, tile, tip);
    --remaining_;
    emit progress(total_ - remaining_, total_);
    if (remaining_ == 0)
        emit finished();
    // Told last: whoever asks the user may wait in a loop of its own while tiles come in.
    if (missing && !toldMissingModule_) {
        // Set before the signal: if a handler runs its own event loop, further tiles arrive here
        // and must find it set.
        toldMissingModule_ = true;
        emit moduleMissing(path, *missing);
    }
}

void ThumbnailLoader::stop()
{
    // Jobs not yet begun are cleared from the pool; those running end by themselves and see the
    // new number. `finished` goes out only if files were still due, with the count already 0 so
    // that `running` is false for its receivers.
    ++*generation_;
    pool_->clear();
    if (remaining_ > 0) {
        remaining_ = 0;
        emit finished();
    }
}

// Waits for the decoding only: tiles posted by then reach `deliver` when the event loop next runs.
void ThumbnailLoader::waitForDone()
{
    pool_->waitForDone();
}

} // namespace zel::browser
