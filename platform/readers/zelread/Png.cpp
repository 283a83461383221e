/*
 * Encodes a picture as PNG in memory; a null picture or a failed encoding becomes an error
 * instead.
 */
#include "zelread/Png.h"

#include <QBuffer>

namespace zelread {

Output pngOf(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (picture.isNull() || !picture.save(&buffer, "PNG"))
        return failure("the picture could not be encoded");
    return {bytes.toStdString(), {}};
}

} // namespace zelread
