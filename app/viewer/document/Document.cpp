/*
 * Ties a picture's origin and frame to its edit history and selection. Opening or changing a frame
 * restarts the history, push() adds a version only for a real change, and savedAs() moves the
 * document to a new file while keeping its history.
 */
#include "viewer/document/Document.h"

namespace zel::viewer {

Document::Document(std::filesystem::path path, QImage picture, int frameCount, std::string format)
    : path_(std::move(path))
    , format_(std::move(format))
    , frameCount_(std::max(frameCount, 1))
{
    history_.reset(std::move(picture));
}

Document::Document(QImage picture, std::string title)
    : title_(std::move(title))
{
    history_.reset(std::move(picture));
}

std::string Document::title() const
{
    return hasFile() ? path_.filename().string() : title_;
}

void Document::showFrame(int frame, QImage picture)
{
    frame_ = frame;
    history_.reset(std::move(picture));
    clearSelection();
}

namespace {

// The same pixels, resolution and texts (a resolution change is an edit of its own).
bool sameVersion(const QImage& edited, const QImage& shown)
{
    if (edited.size() != shown.size() || edited.dotsPerMeterX() != shown.dotsPerMeterX()
        || edited.dotsPerMeterY() != shown.dotsPerMeterY() || edited.textKeys() != shown.textKeys())
        return false;
    for (const QString& key : edited.textKeys())
        if (edited.text(key) != shown.text(key))
            return false;
    // An edit that differs only in pixel format is compared in the format shown, so a mere
    // conversion makes no version.
    return edited.format() == shown.format() ? edited == shown
                                             : edited.convertToFormat(shown.format()) == shown;
}

} // namespace

bool Document::push(QImage edited)
{
    const QImage& shown = current();
    if (sameVersion(edited, shown))
        return false;
    // The sizes must be compared before history_.push(), because shown refers to the version that
    // is current until then.
    if (edited.size() != shown.size())
        clearSelection();
    history_.push(std::move(edited));
    return true;
}

void Document::savedAs(std::filesystem::path path, std::string format)
{
    path_ = std::move(path);
    format_ = std::move(format);
    // The document now counts as a single picture, whichever frame was shown before.
    frameCount_ = 1;
    frame_ = 0;
}

} // namespace zel::viewer
