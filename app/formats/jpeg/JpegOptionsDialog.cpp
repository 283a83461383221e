/*
 * Ties the controls of a form to the caller's JPEG options; the comment text depends on its tick
 * box.
 */
#include "formats/jpeg/JpegOptionsDialog.h"

namespace zel::formats {

JpegOptionsDialog::JpegOptionsDialog(core::JpegOptions& options, QWidget* parent)
    : FormDialog(tr("JPEG 选项"), parent)
{
    form().slider(tr("质量"), options.quality, {1, 100});
    form().check(tr("渐进式"), options.interlace);
    auto& comment = form().check(tr("添加注释"), options.comment);
    form().text(options.commentTxt, 511).enabledBy(comment);
}

} // namespace zel::formats
