/*
 * Turns the stored number of a browse location into a label for the box and into a folder that
 * exists on disk. The list of names and the switch in candidate() count from zero in the same
 * order, so a row added to one must be added to the other.
 */
#include "browser/FolderTree.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zel::browser {

QStringList browseLocationNames()
{
    return {
        QStringLiteral("桌面"),
        QStringLiteral("应用程序数据"),
        QStringLiteral("共享文档"),
        QStringLiteral("共享收藏夹"),
        QStringLiteral("共享图片"),
        QStringLiteral("我的收藏夹"),
        QStringLiteral("我的图片"),
        QStringLiteral("我的音乐"),
        QStringLiteral("网络"),
        QStringLiteral("个人文档"),
        QStringLiteral("Program Files"),
    };
}

namespace {

QString standardFolder(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location);
}

QString candidate(int location)
{
    // Rows 0, 3 and 5 have no case and, like numbers outside the list, end as "/" in
    // browseRootFolder().
    switch (location) {
    case 1:
        return standardFolder(QStandardPaths::GenericDataLocation);
    case 2:
        return standardFolder(QStandardPaths::PublicShareLocation);
    case 4:
        return QStringLiteral("/usr/share/backgrounds");
    case 6:
        return standardFolder(QStandardPaths::PicturesLocation);
    case 7:
        return standardFolder(QStandardPaths::MusicLocation);
    case 8: {
        const QString runtime = standardFolder(QStandardPaths::RuntimeLocation);
        // Without the empty test an unset runtime folder would give "/gvfs", a path at the root.
        return runtime.isEmpty() ? QString() : runtime + QStringLiteral("/gvfs");
    }
    case 9:
        return standardFolder(QStandardPaths::DocumentsLocation);
    case 10:
        return QStringLiteral("/opt");
    default:
        return {};
    }
}

} // namespace

QString browseRootFolder(int location)
{
    const QString folder = candidate(location);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return QStringLiteral("/");
    return QDir::cleanPath(folder);
}

} // namespace zel::browser
