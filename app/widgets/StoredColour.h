// Colours as the settings store them: one number with red in the low byte, then green and blue.
#pragma once

#include <QColor>

namespace zel::widgets {

inline QColor fromStored(int value)
{
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

inline int toStored(QColor colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

} // namespace zel::widgets
