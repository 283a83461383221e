// The options of the moving-picture targets: AVI and MPEG made from pictures, MPEG made from films,
// and SWF.
#pragma once

#include "core/settings/AviOptions.h"
#include "core/settings/MpegAviOptions.h"
#include "core/settings/MpegOptions.h"
#include "core/settings/SwfOptions.h"
#include "widgets/FormDialog.h"

namespace zel::options {

// Holds no reference to the settings, because stored() changes nothing but the shared RunOptions.
class AviOptionsDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    AviOptionsDialog(core::AviOptions& options, QWidget* parent);

protected:
    void stored() override;
};

class MpegPicturesDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    MpegPicturesDialog(core::MpegOptions& options, QWidget* parent);

protected:
    // Empties the audio path and duration when no audio is added.
    void stored() override;

private:
    // Refers to the caller's settings, which must outlive the dialog; stored() edits them in
    // place.
    core::MpegOptions& options_;
};

class MpegEncoderDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    MpegEncoderDialog(core::MpegAviOptions& options, QWidget* parent);

protected:
    void stored() override;

private:
    core::MpegAviOptions& options_;
    // 1 keeps the film's size, which the settings hold as 0 by 0; 0 takes the two size fields.
    int keepSize_;
};

class SwfOptionsDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    SwfOptionsDialog(core::SwfOptions& options, QWidget* parent);

protected:
    // Turns a side of 0 into -1.
    void stored() override;

private:
    core::SwfOptions& options_;
};

} // namespace zel::options
