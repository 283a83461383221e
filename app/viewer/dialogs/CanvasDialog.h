// " 画布": a canvas file, a new size and an inset. Nothing in the program uses these values yet, so
// the dialog only shows them; its controls are disabled.
#pragma once

#include <QDialog>

namespace zel::viewer {

class CanvasDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CanvasDialog(QWidget* parent);
};

} // namespace zel::viewer
