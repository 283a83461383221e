/*
 * Turns the start of a text file into a picture: the bytes are decoded, line ends and tabs made
 * uniform, and the lines measured and painted from the top. The same font metrics set the fitted
 * size and the line positions, so the two agree. Lines are not wrapped; what passes the edge is
 * cut off.
 */
#include "zelread/TextPage.h"

#include "zelread/Png.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>

namespace zelread {

namespace {

constexpr qint64 largestText = qint64{4} << 20;
constexpr int margin = 8;
constexpr int largestWidth = 8192;
constexpr int largestHeight = 16384;

// UTF-8 when the bytes are UTF-8, else the Chinese national encoding, else Latin-1.
QString decoded(const QByteArray& bytes)
{
    // UTF-8 is tried first because its strict form rejects most other text, while GB18030 accepts
    // many UTF-8 sequences as wrong characters.
    for (const char* encoding : {"UTF-8", "GB18030"}) {
        QStringDecoder decoder(encoding);
        // A Qt built without this encoding gives an invalid decoder, and the next choice is taken.
        if (!decoder.isValid())
            continue;
        const QString text = decoder(bytes);
        if (!decoder.hasError())
            return text;
    }
    return QString::fromLatin1(bytes);
}

} // namespace

Output drawTextPage(const char* path, const TextLook& look)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return failure("the text file cannot be opened");
    const QByteArray bytes = file.read(largestText);
    QString text = decoded(bytes);
    // Pairs go first; otherwise each CR LF would become two line breaks, with an empty line
    // between.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\t'), QStringLiteral("        "));
    const QStringList lines = text.split(QLatin1Char('\n'));

    QFont font = look.family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                       : QFont(look.family);
    font.setPointSize(std::clamp(look.points > 0 ? look.points : 12, 1, 500));
    font.setBold(look.bold);
    // Points are counted at 72 to the inch, the resolution of the picture.
    QImage measure(1, 1, QImage::Format_RGB32);
    const QFontMetrics metrics(font, &measure);
    int width = look.width;
    int height = look.height;
    // One size of zero or less is enough to have both fitted: 640 by 0 ignores the 640.
    if (width <= 0 || height <= 0) {
        int widest = 1;
        for (const QString& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        width = widest + 2 * margin;
        // Ten lines at a spacing of 15 give 10 * 15 + 2 * 8 = 166 pixels.
        height = int(lines.size()) * metrics.lineSpacing() + 2 * margin;
    }
    QImage picture(std::clamp(width, 1, largestWidth), std::clamp(height, 1, largestHeight),
        QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    int baseline = margin + metrics.ascent();
    for (const QString& line : lines) {
        // Stops once a line's top lies below the picture; a line only partly inside is still
        // drawn.
        if (baseline - metrics.ascent() > picture.height())
            break;
        painter.drawText(margin, baseline, line);
        baseline += metrics.lineSpacing();
    }
    painter.end();
    return pngOf(picture);
}

} // namespace zelread
