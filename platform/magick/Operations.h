// Picture operations of the viewer that need ImageMagick: option lists applied as the command-line
// tools apply them, chopping, composing two pictures, generated pictures and colour counts. Each
// takes a picture and returns a new one; the input is never changed.
#pragma once

#include "magick/Image.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zel::magick {

// Applies command-line options in order to a copy of every frame: {"-colorspace", "gray", ...}.
// An option that ImageMagick refuses is an error rather than a silently unchanged picture.
Result<Image> withOptions(const Image& picture, std::span<const std::string> options);

// The frames laid side by side in cells of `cellWidth` by `cellHeight` pixels, `columns` across
// and `rows` down, without frames, shadows or labels: one sheet of every `columns` x `rows`
// frames, the cells that no frame fills left white.
Result<Image> contactSheet(
    const Image& frames, int cellWidth, int cellHeight, int columns, int rows);

// Takes `width` columns from `x` and `height` rows from `y` out of the picture and joins the rest.
Result<Image> chopped(const Image& picture, int x, int y, int width, int height);

// Lays `overlay` on `base` at (x, y) with the named operator ("Over", "Difference", "Bumpmap",
// "Dissolve" ...); `arguments` are the operator's own ("30" for a 30% dissolve).
Result<Image> composed(const Image& base, const Image& overlay, std::string_view op, int x, int y,
    std::string_view arguments = {});

// The place of a signature on the picture, by the names of the compass.
enum class Placement
{
    Center,
    East,
    North,
    South,
    West,
    NorthEast,
    NorthWest,
    SouthEast,
    SouthWest,
};

// Lays a signature picture on the picture at its placement, at `opacity` percent (100 covers).
// The viewer and the batch sign pictures with it.
Result<Image> signedWith(
    const Image& picture, const Image& signature, Placement placement, int opacity = 100);

// Lays a mask picture, stretched to the picture's size, over it: as a bump map, or blended at
// `blend` percent when that is above 0. The viewer and the batch mask pictures with it.
Result<Image> maskedWith(const Image& picture, const Image& mask, int blend = 0);

// The frames of a change from `first` to `last` (of the size of `first`) with `between` pictures
// in between: first, the in-between pictures, last.
Result<Image> morphed(const Image& first, const Image& last, int between);

// A generated picture of the given size: "gradient:green-blue", "plasma:", "xc:white" ...
Result<Image> generated(std::string_view description, int width, int height);

// Turned clockwise by `degrees`; corners that the turn uncovers get `background`.
Result<Image> rotated(const Image& picture, double degrees, std::string_view background = "white");

// Sheared by the two angles in degrees; the uncovered corners get `background`.
Result<Image> sheared(
    const Image& picture, double xDegrees, double yDegrees, std::string_view background = "white");

// The orientation that the file recorded (1 to 8), 0 when it recorded none, and setting the one
// that an EXIF profile is written with.
int orientationOf(const Image& picture);
void setOrientation(Image& picture, int orientation);

// The picture's resolution in dots per inch (0 when it records none), and setting it.
std::pair<double, double> resolutionOf(const Image& picture);
void setResolution(Image& picture, double horizontal, double vertical);

// The first frame's colour table in its own order, as 0xRRGGBB; empty when the picture has none
// (a picture of direct colours, or one of more than 256).
std::vector<uint32_t> colourTableOf(const Image& picture);
// Gives a single picture this colour table (0xRRGGBB), each pixel the first entry of its colour,
// so that a writer of colour-mapped files keeps the table's order. False, and the picture
// unchanged, when a pixel's colour is not in the table or the table is empty or too long.
bool setColourTable(Image& picture, const std::vector<uint32_t>& table);
// True when that resolution is in dots per unit of length, false when it is only an aspect ratio.
bool resolutionHasUnits(const Image& picture);

// The texts that the first frame carries under plain names ("comment", "label" ...), without
// those that a coder or a profile derives ("jpeg:sampling-factor", "exif:Artist" ...).
std::vector<std::pair<std::string, std::string>> textsOf(const Image& picture);
// Gives every frame such a text as it stands; names that ImageMagick takes as settings
// ("density", "gravity" ...) are left alone.
void setText(Image& picture, const std::string& name, const std::string& value);

// The picture in sRGB, for writers that take its samples as red, green and blue (a CMYK or Lab
// picture is turned); an empty image when its samples are red, green and blue already.
Result<Image> inSrgb(const Image& picture);

// The number of distinct colours of the first frame.
Result<size_t> colourCount(const Image& picture);

} // namespace zel::magick
