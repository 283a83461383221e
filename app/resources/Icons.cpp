#include "resources/Icons.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <optional>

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

// An icon whose SVG is read when it is first drawn or measured. The program makes a hundred icons
// for its commands and menus, most of which no one sees at start, and reading each file costs a
// parse; the icon that is read then draws exactly as one made from the file at once.
class DeferredIconEngine : public QIconEngine
{
public:
    explicit DeferredIconEngine(QString path)
        : path_(std::move(path))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().pixmap(size, 1.0, mode, state);
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        loaded().addPixmap(pixmap, mode, state);
    }
    void addFile(
        const QString& file, const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        loaded().addFile(file, size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().availableSizes(mode, state);
    }
    QString key() const override { return QStringLiteral("svg"); }
    // The file is one of the set, which hasIcon found.
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    QIcon& loaded()
    {
        if (!icon_)
            icon_ = QIcon(path_);
        return *icon_;
    }

    QString path_;
    std::optional<QIcon> icon_;
};

} // namespace

bool hasIcon(std::string_view name)
{
    return !name.empty() && QFile::exists(resourcePath(name));
}

QIcon icon(std::string_view name)
{
    if (!hasIcon(name))
        return {};
    return QIcon(new DeferredIconEngine(resourcePath(name)));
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
