#include "imageconv/ascii/AsciiArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zel::imageconv {

Result<std::string> asciiArt(const Raster& cells, const AsciiArtOptions& options)
{
    if (cells.kind() != PixelKind::Gray8 || cells.empty())
        return fail("ASCII art is drawn from a grey picture");
    const int levels = options.twoLevels ? 2 : int(asciiRamp.size());
    const int width = cells.width();
    // Ink from 0 (paper) to 1 (full ink), with room for the error of the cells before.
    std::vector<float> ink(size_t(width) * size_t(cells.height()));
    for (int y = 0; y < cells.height(); ++y)
        for (int x = 0; x < width; ++x) {
            const float light = float(cells.row(y)[size_t(x)]) / 255.0f;
            ink[size_t(y) * size_t(width) + size_t(x)] = options.inverse ? light : 1.0f - light;
        }

    std::string text;
    text.reserve((size_t(width) + 1) * size_t(cells.height()));
    size_t next = 0; // the next character of the user's text
    for (int y = 0; y < cells.height(); ++y) {
        for (int x = 0; x < width; ++x) {
            const float wanted = std::clamp(ink[size_t(y) * size_t(width) + size_t(x)], 0.0f, 1.0f);
            const int level
                = std::clamp(int(std::lround(wanted * float(levels - 1))), 0, levels - 1);
            if (options.dither) {
                // Floyd and Steinberg's weights: 7/16 ahead, 3/16, 5/16 and 1/16 on the next line.
                const float error = wanted - float(level) / float(levels - 1);
                const auto spread = [&](int dx, int dy, float share) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx >= 0 && nx < width && ny < cells.height())
                        ink[size_t(ny) * size_t(width) + size_t(nx)] += error * share;
                };
                spread(1, 0, 7.0f / 16);
                spread(-1, 1, 3.0f / 16);
                spread(0, 1, 5.0f / 16);
                spread(1, 1, 1.0f / 16);
            }
            if (level == levels - 1 && !options.text.empty()) {
                text += options.text[next];
                next = (next + 1) % options.text.size();
            } else if (options.twoLevels) {
                text += level == 0 ? ' ' : '#';
            } else {
                text += asciiRamp[size_t(level)];
            }
        }
        // Lines end where the picture does; trailing paper is kept so that columns stay aligned.
        text += '\n';
    }
    return text;
}

} // namespace zel::imageconv
