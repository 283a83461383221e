// The about box of the main window and the viewer: what the program does, its version and date,
// and the system it runs on.
#pragma once

#include <QDialog>
#include <QString>

namespace zel::widgets {

// "系统版本: ..." with the distribution's name and the kernel's version.
QString systemVersionLine();

class AboutDialog : public QDialog
{
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

} // namespace zel::widgets
