// The small option dialogs of picture targets: BMP, ECW, FlashPix, icons, IFF and LBM, MIFF, the
// portable anymaps, TARGA, ASCII-art text and the Windows logo.
#pragma once

#include "core/settings/BmpOptions.h"
#include "core/settings/EcwOptions.h"
#include "core/settings/FpxOptions.h"
#include "core/settings/IcoOptions.h"
#include "core/settings/IffOptions.h"
#include "core/settings/LbmOptions.h"
#include "core/settings/MiffOptions.h"
#include "core/settings/PbmOptions.h"
#include "core/settings/TargaOptions.h"
#include "core/settings/TxtOptions.h"
#include "widgets/FormDialog.h"

namespace zel::options {

class BmpOptionsDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    BmpOptionsDialog(core::BmpOptions& options, QWidget* parent);

protected:
    void stored() override;

private:
    core::BmpOptions& options_;
};

class EcwOptionsDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    EcwOptionsDialog(core::EcwOptions& options, QWidget* parent);
};

class FpxOptionsDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    FpxOptionsDialog(core::FpxOptions& options, QWidget* parent);
};

class IcoOptionsDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    IcoOptionsDialog(core::IcoOptions& options, QWidget* parent);
};

// IFF and LBM share the colour depth; each has its own compression switch.
class IffOptionsDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    IffOptionsDialog(core::IffOptions& iff, int& compress, QWidget* parent);
};

class MiffOptionsDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    MiffOptionsDialog(core::MiffOptions& options, QWidget* parent);
};

class PnmOptionsDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    PnmOptionsDialog(core::PbmOptions& options, QWidget* parent);
};

class TargaOptionsDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    TargaOptionsDialog(core::TargaOptions& options, QWidget* parent);
};

class AsciiArtOptionsDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    AsciiArtOptionsDialog(core::TxtOptions& options, QWidget* parent);

protected:
    void stored() override;

private:
    core::TxtOptions& options_;
    int sized_;
};

class WindowsLogoDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    WindowsLogoDialog(int& logoFormat, QWidget* parent);
};

// The size of a picture without a header, asked when it is read: the width and the height.
class ImageSizeDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    ImageSizeDialog(const QString& path, int& width, int& height, QWidget* parent);
};

} // namespace zel::options
