// Thumbnails of the file list: each picture reduced to fit a square of the thumbnail size and
// centred on a tile with a vertical colour gradient. The pictures are decoded off the window's
// thread on every core, first frame only, in list order; a new listing or Escape stops them.
#pragma once

#include "core/settings/OptionalModules.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QThreadPool;

namespace zel {
class Raster;
}

namespace zel::browser {

// A colour as the settings store it: 0x00BBGGRR.
QColor colourOfStoredValue(int value);

// The RGBA pixels of a picture that the loader read, as a QImage.
QImage toQImage(const Raster& raster);

// An optional reader that a file needs and that is not installed here.
struct MissingModule
{
    QString name; // the module's short name, as its files' format is known
    QString address; // where it can be had; empty when nothing offers it here
};

// The module that `path` needs and `modules` lacks, if any: decided by the file's reader route.
std::optional<MissingModule> missingModuleOf(
    const std::filesystem::path& path, const core::OptionalModules& modules);

// The helper that converting a source format needs and `modules` lacks, offered when the user
// chooses that format as the source filter: DjVu, MrSID and the GIS rasters.
std::optional<MissingModule> missingHelperOfFormat(
    const std::string& extension, const core::OptionalModules& modules);

// Which files get a picture: the per-format switches and the size limit of the settings. A file
// left out shows an icon tile instead.
struct ThumbnailRules
{
    std::function<bool(const std::filesystem::path&)> shown; // null: every format is shown
    std::optional<std::uint64_t> limitKilobytes;
    // The marks of TIFF and JPEG pictures that carry EXIF or IPTC data (`show_exif`,
    // `show_iptc`).
    bool markExif = false;
    bool markIptc = false;
    // Where in a film its picture is taken, in percent of its length (`video_first_frame`,
    // `video_percent`): 0 is the first frame.
    double filmPercent = 0;
    // The module a file needs and lacks; such a file keeps its empty tile. Null: no file is
    // looked at for it, and one that cannot be read shows as unreadable.
    std::function<std::optional<MissingModule>(const std::filesystem::path&)> missingModule;
};

// The icon of a file that shows no picture: its kind, or that it is too large.
const char* iconTileOf(const std::filesystem::path& path, bool tooLarge);

struct TileStyle
{
    int size = 80; // the thumbnail size S; tiles are S + 30 pixels square
    QColor top = Qt::white;
    QColor bottom = Qt::gray;
    int edge() const { return size + 30; }
};

QImage emptyTile(const TileStyle& style);
// The picture's size once it fits a square of `size`; a smaller picture keeps its size.
QSize reducedSize(QSize picture, int size);
// Where a picture stands on the tile: centred, and at 0 where it leaves less than 2 pixels.
QPoint tileOffset(QSize tile, QSize picture);
// The picture (already reduced) centred on a copy of the empty tile.
QImage composeTile(const QImage& empty, const QImage& picture);

struct Thumbnail
{
    QImage picture; // reduced to fit the thumbnail size
    QSize original;
    QString colourSpace; // "RGB", "GRAY", "CMYK" or empty
    bool hasExif = false; // a TIFF or JPEG picture with an EXIF or IPTC block
    bool hasIptc = false;
};

// The EXIF and IPTC marks, 30 x 15 pixels each, drawn on the tile's lower corners (at
// (0, S + 13) and (S, S + 13)) before the picture, which may cover them.
QImage markedTile(const QImage& empty, int size, bool exif, bool iptc);

// Reads the first frame of a picture file and reduces it; JPEG decodes at the reduced size.
std::optional<Thumbnail> readThumbnail(
    const std::filesystem::path& path, int size, double filmPercent = 0);

// The tip of a tile: name, size and colour space of a picture, or name and bytes of a file
// shown with an icon.
QString pictureTip(const QString& name, const Thumbnail& thumbnail, std::uint64_t bytes);
QString iconTip(const QString& name, std::uint64_t bytes);

class ThumbnailLoader : public QObject
{
    Q_OBJECT

public:
    explicit ThumbnailLoader(QObject* parent = nullptr);
    ~ThumbnailLoader() override;

    // Starts decoding these files in this order; stops what an earlier start left running.
    void start(std::vector<std::pair<std::filesystem::path, std::uint64_t>> files,
        const TileStyle& style, ThumbnailRules rules = {});
    void stop();
    bool running() const { return remaining_ > 0; }
    // Waits until every started decode has ended (for tests and zeldrive).
    void waitForDone();
    int threadCount() const;

signals:
    void tileReady(const std::filesystem::path& path, const QImage& tile, const QString& tip);
    void progress(int done, int total);
    void finished();
    // The first file of a listing that needs a missing module; later ones are not told.
    void moduleMissing(const std::filesystem::path& path, const MissingModule& module);

private:
    QThreadPool* pool_;
    std::shared_ptr<std::atomic<int>> generation_;
    int remaining_ = 0;
    int total_ = 0;
    bool toldMissingModule_ = false;
    void deliver(int generation, const std::filesystem::path& path, const QImage& tile,
        const QString& tip, const std::optional<MissingModule>& missing);
};

} // namespace zel::browser
