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

void Document::push(QImage edited)
{
    if (edited.size() != current().size())
        clearSelection();
    history_.push(std::move(edited));
}

void Document::savedAs(std::filesystem::path path, std::string format)
{
    path_ = std::move(path);
    format_ = std::move(format);
    frameCount_ = 1;
    frame_ = 0;
}

} // namespace zel::viewer
