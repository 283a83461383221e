// The viewer's direct operations: each command is a function from picture to picture, one row of a
// table. The window, the batch and the tests call the same function; the history takes the result
// only when it succeeded.
#pragma once

#include "base/Result.h"
#include "viewer/document/Document.h"

#include <QImage>

#include <functional>
#include <span>

namespace zel::viewer {

struct Operation
{
    int command;
    std::function<Result<QImage>(const QImage&)> apply;
};

std::span<const Operation> operations();
const Operation* findOperation(int command);

// The selected area as a picture of its own; outside an ellipse, rounded rectangle or outline the
// pixels become fully transparent. Pixels inside keep their colour and alpha whatever they are.
Result<QImage> cropped(const QImage& picture, const Selection& selection);
// The selected rectangle's columns and rows taken out of the picture.
Result<QImage> chopped(const QImage& picture, const QRect& area);
// The pixels of the clicked pixel's colour that touch it, directly or through each other, become
// fully transparent.
Result<QImage> transparentFrom(const QImage& picture, QPoint seed);
// Every pixel fully opaque again.
QImage withoutTransparency(const QImage& picture);
// The colour of the first fully transparent pixel, invalid when there is none.
QColor transparentColour(const QImage& picture);

// Resized with a filter ("Lanczos", "Point", ...); a size of 0 is refused.
Result<QImage> resized(const QImage& picture, int width, int height, const char* filter);

} // namespace zel::viewer
