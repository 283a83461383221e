// A text file drawn as a picture: its lines, black on white, in a font the reading settings name.
#pragma once

#include "zelread/Output.h"

#include <QString>

namespace zelread {

struct TextLook
{
    QString family; // empty: the system's fixed-pitch font
    int points = 12;
    bool bold = false;
    int width = 0; // the picture's size; 0 and 0 fit it to the text
    int height = 0;
};

// The picture of the text file as PNG bytes.
Output drawTextPage(const char* path, const TextLook& look);

} // namespace zelread
