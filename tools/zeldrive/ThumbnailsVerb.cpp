// zeldrive thumbnails FOLDER [OUTFOLDER]: lists FOLDER as the image category does and makes its
// tiles as the thumbnail view does, on every core, in list order. With OUTFOLDER each tile is
// written there as NAME.png. Prints the number of tiles, the threads and the time taken.
#include "Verbs.h"

#include "core/PathText.h"

#include "browser/FileListing.h"
#include "browser/SettingsAccess.h"
#include "browser/Thumbnails.h"
#include "widgets/StoredColour.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>

#include <cstdio>

namespace zel::drive {

int thumbnailsVerb(const Arguments& arguments, const core::Settings& settings)
{
    const std::filesystem::path folder = arguments[0];
    const std::filesystem::path output = arguments.size() > 1 ? arguments[1] : std::string();
    if (auto made = output.empty() ? Status(ok()) : makeFolder(output); !made) {
        std::fprintf(stderr, "%s\n", made.message().c_str());
        return 1;
    }
    browser::TileStyle style;
    style.size = browser::mainInteger(settings.main, "thumbnail_size", 80);
    style.top
        = widgets::fromStored(browser::mainInteger(settings.main, "thumbnail_from", 0xFFFFFF));
    style.bottom
        = widgets::fromStored(browser::mainInteger(settings.main, "thumbnail_to", 0x808080));

    QElapsedTimer clock;
    clock.start();
    browser::ListingFilter filter;
    filter.category = core::Category::Images;
    const auto entries = browser::listFolder(folder, filter);
    const qint64 listed = clock.elapsed();
    std::vector<std::pair<std::filesystem::path, std::uint64_t>> files;
    for (const auto& entry : entries)
        files.emplace_back(entry.path, entry.size);

    browser::ThumbnailLoader loader;
    int tiles = 0;
    int unreadable = 0;
    QEventLoop waiting;
    QObject::connect(&loader, &browser::ThumbnailLoader::tileReady,
        [&](const std::filesystem::path& path, const QImage& tile, const QString& tip) {
            ++tiles;
            if (tip.contains(QStringLiteral("字节")))
                ++unreadable;
            if (!output.empty())
                (void)savePng(tile, output / (path.filename().string() + ".png"));
        });
    QObject::connect(&loader, &browser::ThumbnailLoader::finished, &waiting, &QEventLoop::quit);
    loader.start(std::move(files), style);
    if (loader.running())
        waiting.exec();
    std::printf("%d tiles (%d unreadable) of %zu files, %d threads, listed in %lld ms, "
                "all in %lld ms\n",
        tiles, unreadable, entries.size(), loader.threadCount(), listed, clock.elapsed());
    return tiles == int(entries.size()) ? 0 : 1;
}

} // namespace zel::drive
