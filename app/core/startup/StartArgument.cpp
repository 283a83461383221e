/*
 * Turns the raw command line into one absolute path and the kind of window it opens. argumentsOf()
 * takes over the bytes of argv, and fromCommandLine() joins them, strips stray quotes, resolves a
 * file address and then a relative path. isSlideShowPath() picks the kind last, from the finished
 * path.
 */
#include "core/startup/StartArgument.h"

#include "base/Text.h"
#include "core/PathText.h"

#include <QDir>

#include <string>

namespace zel::startup {

namespace {

// The file of a "file://" address, its escapes undone byte by byte, so that a name that is no
// UTF-8 names the same file.
QString localFileOf(const QString& address)
{
    QString rest = address.mid(7);
    if (rest.startsWith(QLatin1String("localhost/")))
        rest = rest.mid(9);
    const std::string escaped = core::textPath(rest).native();
    std::string bytes;
    for (size_t index = 0; index < escaped.size(); ++index) {
        // An escape needs two hex digits after the '%'; otherwise the sign is kept, so "50%" comes
        // through unchanged.
        const int high = index + 2 < escaped.size() ? hexDigit(escaped[index + 1]) : -1;
        const int low = index + 2 < escaped.size() ? hexDigit(escaped[index + 2]) : -1;
        if (escaped[index] == '%' && high >= 0 && low >= 0) {
            bytes += char(high * 16 + low);
            index += 2;
        } else
            bytes += escaped[index];
    }
    return core::pathText(std::filesystem::path(bytes));
}

} // namespace

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int index = 1; index < argc; ++index)
        arguments.push_back(core::pathText(std::filesystem::path(argv[index])));
    return arguments;
}

QString currentFolder()
{
    // With an error code the call does not throw when the folder is gone; the result is then
    // empty.
    std::error_code error;
    return core::pathText(std::filesystem::current_path(error));
}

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
    // Tested after the quotes are gone, so a bare pair of quotes also opens the main window.
    if (path.isEmpty())
        return {};
    if (path.startsWith(QLatin1String("file://")))
        path = localFileOf(path);
    StartArgument argument;
    argument.path = QDir::isAbsolutePath(path) ? path : QDir(startFolder).absoluteFilePath(path);
    argument.kind = isSlideShowPath(argument.path) ? StartKind::SlideShow : StartKind::Viewer;
    return argument;
}

} // namespace zel::startup
