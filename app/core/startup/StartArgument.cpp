#include "core/startup/StartArgument.h"

#include <QDir>
#include <QUrl>

namespace zel::startup {

bool isSlideShowPath(const QString& path)
{
    const QString name = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && name.mid(dot, 4).compare(QLatin1String(".dia"), Qt::CaseInsensitive) == 0;
}

StartArgument StartArgument::fromCommandLine(
    const QStringList& arguments, const QString& startFolder)
{
    QString path = arguments.join(QLatin1Char(' '));
    // A path that arrives still quoted (a launcher that quotes once too often) loses its quotes.
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);
    if (path.isEmpty())
        return {};
    if (path.startsWith(QLatin1String("file://")))
        path = QUrl(path).toLocalFile();
    StartArgument argument;
    argument.path = QDir::isAbsolutePath(path) ? path : QDir(startFolder).absoluteFilePath(path);
    argument.kind = isSlideShowPath(argument.path) ? StartKind::SlideShow : StartKind::Viewer;
    return argument;
}

} // namespace zel::startup
