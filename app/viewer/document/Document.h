// The viewed file as the viewer edits it, without widgets: where it came from, its frames, the
// versions of the shown frame and the selection, all in picture coordinates.
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"
#include "viewer/document/History.h"

#include <QImage>
#include <QPolygon>
#include <QRect>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zel::viewer {

enum class SelectionShape
{
    Rectangle = 1,
    Ellipse = 2,
    Freehand = 3,
    RoundedRectangle = 4,
    Polygon = 5,
};

struct Selection
{
    SelectionShape shape = SelectionShape::Rectangle;
    QRect bounds; // picture coordinates; empty: no selection
    QPolygon points; // the outline of the freehand and polygon shapes
    bool active() const { return !bounds.isEmpty(); }
};

// What a file carries beside its pixels.
struct Metadata
{
    // By ImageMagick's profile names ("exif", "icc", "iptc", "xmp", "8bim"), with their bytes.
    std::vector<std::pair<std::string, ByteBuffer>> profiles;
    // The texts under plain names ("comment", "label" ...).
    std::vector<std::pair<std::string, std::string>> texts;
    bool empty() const { return profiles.empty() && texts.empty(); }
};

class Document
{
public:
    // A document of a file's frame, as the loader read it.
    Document(std::filesystem::path path, QImage picture, int frameCount, std::string format);
    // A picture that has no file (the clipboard), shown under `title`.
    Document(QImage picture, std::string title);

    const std::filesystem::path& path() const { return path_; }
    bool hasFile() const { return !path_.empty(); }
    // "photo.jpg", or the clipboard picture's title.
    std::string title() const;
    const std::string& format() const { return format_; }

    int frameCount() const { return frameCount_; }
    int frame() const { return frame_; }
    // Shows another frame: its picture starts a new history.
    void showFrame(int frame, QImage picture);

    History& history() { return history_; }
    const History& history() const { return history_; }
    const QImage& current() const { return history_.current(); }
    // One edit: a new version after the current one; the selection is dropped when the size
    // changes, since it no longer lies on the same pixels. An edit that changes no pixel makes no
    // version: false.
    bool push(QImage edited);

    Selection& selection() { return selection_; }
    const Selection& selection() const { return selection_; }
    void clearSelection() { selection_ = Selection{}; }

    // The file's metadata, which a save into the same format writes back.
    const Metadata& metadata() const { return metadata_; }
    void setMetadata(Metadata metadata) { metadata_ = std::move(metadata); }
    // Why the file was read only in part (it is damaged or cut off), or "".
    const std::string& damage() const { return damage_; }
    void setDamage(std::string damage) { damage_ = std::move(damage); }

    // After a save under a new name the document belongs to that file.
    void savedAs(std::filesystem::path path, std::string format);

private:
    std::filesystem::path path_;
    std::string title_;
    std::string format_;
    int frameCount_ = 1;
    int frame_ = 0;
    History history_;
    Selection selection_;
    Metadata metadata_;
    std::string damage_;
};

} // namespace zel::viewer
