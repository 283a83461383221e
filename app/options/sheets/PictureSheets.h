// The option sheets of the GIF and PNG targets (PNG also serves MNG), a tab for each page.
#pragma once

#include "core/settings/GifOptions.h"
#include "core/settings/PngOptions.h"
#include "widgets/FormDialog.h"

namespace zel::options {

class GifOptionsSheet : public widgets::FormSheet
{
    Q_OBJECT
public:
    GifOptionsSheet(core::GifOptions& options, QWidget* parent);

protected:
    void stored() override;

private:
    enum Version
    {
        Gif87a,
        Gif89a
    };
    core::GifOptions& options_;
    int version_;
    int interlaced_;
};

class PngOptionsSheet : public widgets::FormSheet
{
    Q_OBJECT
public:
    PngOptionsSheet(core::PngOptions& options, QWidget* parent);

protected:
    void stored() override;

private:
    core::PngOptions& options_;
};

} // namespace zel::options
