#include "resources/Icons.h"

#include <QFile>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

static void initialiseIcons()
{
    Q_INIT_RESOURCE(icons);
}

namespace zel::resources {

namespace {

QString resourcePath(std::string_view name)
{
    initialiseIcons();
    return QStringLiteral(":/icons/") + QString::fromUtf8(name.data(), qsizetype(name.size()))
        + QStringLiteral(".svg");
}

} // namespace

bool hasIcon(std::string_view name)
{
    return !name.empty() && QFile::exists(resourcePath(name));
}

QIcon icon(std::string_view name)
{
    if (!hasIcon(name))
        return {};
    return QIcon(resourcePath(name));
}

QPixmap pixmap(std::string_view name, int size, qreal devicePixelRatio)
{
    QSvgRenderer renderer(resourcePath(name));
    const int pixels = qMax(1, qRound(size * devicePixelRatio));
    QPixmap picture(pixels, pixels);
    picture.fill(Qt::transparent);
    if (renderer.isValid()) {
        QPainter painter(&picture);
        renderer.render(&painter);
    }
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

} // namespace zel::resources
