// A tool of the canvas is a state that mouse and key events move on, in picture coordinates. It
// draws on a working copy that the canvas shows, and hands its result to its host: a selection, or
// a new version of the picture that becomes one undo step.
#pragma once

#include "viewer/document/Document.h"

#include <QImage>
#include <QPoint>

class QPainter;

namespace zel::viewer {

class ViewTransform;

class ToolHost
{
public:
    virtual ~ToolHost() = default;
    // The picture that the tool starts from (the current version).
    virtual const QImage& picture() const = 0;
    // The tool has changed its working copy or its outline: show it again.
    virtual void toolChanged() = 0;
    virtual void commitPicture(QImage edited) = 0;
    virtual void commitSelection(Selection selection) = 0;
    // The tool has ended, with or without a result.
    virtual void toolEnded() = 0;
};

class Tool
{
public:
    explicit Tool(ToolHost& host)
        : host_(host)
    {
    }
    virtual ~Tool() = default;

    virtual void press(QPoint point, Qt::KeyboardModifiers modifiers) = 0;
    virtual void move(QPoint point) = 0;
    virtual void release(QPoint point) = 0;
    virtual void doubleClick(QPoint) { }
    // Escape and Return; true when the tool used the key.
    virtual bool key(int key) = 0;
    // The picture to show while the tool works; null to show the current version.
    virtual const QImage* working() const { return nullptr; }
    // Outlines drawn over the picture in canvas coordinates (never into the picture).
    virtual void paintOverlay(QPainter&, const ViewTransform&) const { }
    // Ends the tool, keeping what it has made (another tool or command is starting).
    virtual void finish() { host_.toolEnded(); }

protected:
    ToolHost& host_;
};

} // namespace zel::viewer
