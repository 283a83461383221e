#include "browser/Thumbnails.h"

#include "browser/FileListing.h"
#include "magick/Image.h"
#include "resources/Icons.h"

#include <QImageReader>
#include <QLinearGradient>
#include <QMetaObject>
#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <mutex>

namespace zel::browser {

QColor colourOfStoredValue(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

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
    return picture.scaled(size, size, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QPoint tileOffset(QSize tile, QSize picture)
{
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

namespace {

QString colourSpaceOf(const QImage& picture)
{
    if (picture.isGrayscale())
        return QStringLiteral("GRAY");
    return QStringLiteral("RGB");
}

std::optional<Thumbnail> readWithQt(const std::filesystem::path& path, int size)
{
    QImageReader reader(QString::fromStdString(path.string()));
    reader.setDecideFormatFromContent(true);
    const QSize original = reader.size();
    if (original.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize))
        reader.setScaledSize(reducedSize(original, size));
    QImage picture = reader.read();
    if (picture.isNull())
        return std::nullopt;
    Thumbnail made;
    made.original = original.isValid() ? original : picture.size();
    made.colourSpace = colourSpaceOf(picture);
    const QSize target = reducedSize(picture.size(), size);
    made.picture = picture.size() == target
        ? picture
        : picture.scaled(target, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return made;
}

std::optional<Thumbnail> readWithMagick(const std::filesystem::path& path, int size)
{
    static std::once_flag started;
    std::call_once(started, [] { magick::start(); });
    magick::ReadOptions options;
    options.size = std::to_string(size) + "x" + std::to_string(size);
    options.frameCount = 1;
    auto image = magick::Image::readFile(path, options);
    if (!image)
        return std::nullopt;
    const QSize original(image->width(), image->height());
    auto raster = image->toRaster(PixelKind::Rgba8);
    if (!raster)
        return std::nullopt;
    QImage picture(raster->width(), raster->height(), QImage::Format_RGBA8888);
    for (int y = 0; y < raster->height(); ++y) {
        const auto row = raster->row(y);
        std::copy(row.begin(), row.end(), picture.scanLine(y));
    }
    Thumbnail made;
    made.original = original;
    made.colourSpace = QStringLiteral("RGB");
    made.picture = picture.scaled(
        reducedSize(picture.size(), size), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return made;
}

QImage iconTile(const QImage& empty, const char* icon)
{
    const QPixmap drawn = resources::pixmap(icon, 32);
    return composeTile(empty, drawn.toImage());
}

} // namespace

std::optional<Thumbnail> readThumbnail(const std::filesystem::path& path, int size)
{
    if (auto made = readWithQt(path, size))
        return made;
    return readWithMagick(path, size);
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
    pool_->waitForDone();
}

int ThumbnailLoader::threadCount() const
{
    return pool_->maxThreadCount();
}

void ThumbnailLoader::start(
    std::vector<std::pair<std::filesystem::path, std::uint64_t>> files, const TileStyle& style)
{
    stop();
    const int generation = *generation_;
    remaining_ = int(files.size());
    total_ = remaining_;
    if (files.empty()) {
        emit finished();
        return;
    }
    const QImage empty = emptyTile(style);
    for (auto& [path, bytes] : files) {
        pool_->start([this, current = generation_, generation, path = path, bytes = bytes, empty,
                         size = style.size] {
            if (*current != generation)
                return;
            const QString name = QString::fromStdString(path.filename().string());
            QImage tile;
            QString tip;
            if (auto thumbnail = readThumbnail(path, size)) {
                tile = composeTile(empty, thumbnail->picture);
                tip = pictureTip(name, *thumbnail, bytes);
            } else {
                tile = iconTile(empty, "file-unreadable");
                tip = iconTip(name, bytes);
            }
            if (*current != generation)
                return;
            QMetaObject::invokeMethod(
                this, [this, generation, path, tile, tip] { deliver(generation, path, tile, tip); },
                Qt::QueuedConnection);
        });
    }
}

void ThumbnailLoader::deliver(
    int generation, const std::filesystem::path& path, const QImage& tile, const QString& tip)
{
    if (generation != *generation_)
        return;
    emit tileReady(path, tile, tip);
    --remaining_;
    emit progress(total_ - remaining_, total_);
    if (remaining_ == 0)
        emit finished();
}

void ThumbnailLoader::stop()
{
    ++*generation_;
    pool_->clear();
    if (remaining_ > 0) {
        remaining_ = 0;
        emit finished();
    }
}

void ThumbnailLoader::waitForDone()
{
    pool_->waitForDone();
}

} // namespace zel::browser
