/*
 * Offers the print settings as a form over the caller's options and translates those options into
 * the ones the printing code takes. The two halves agree only through numbers.
 */
#include "viewer/print/PrintOptionsDialog.h"

#include <algorithm>

namespace zel::viewer {

PrintOptionsDialog::PrintOptionsDialog(core::PrintOptions& options, QWidget* parent)
    : FormDialog(tr(" Zelmorand 打印"), parent)
{
    form().group(tr("比例"));
    // The position in the list is the stored number, which printOptionsFrom casts to PrintScale,
    // so the order must match that enum.
    form().choice({}, options.type,
        {tr("最佳适合页面"), tr("拉伸适合页面"), tr("在 1/2 页上打印"), tr("在 3/4 页上打印"),
            tr("原始大小 (来自于图像 DPI)")});
    form().radios({}, options.landscape, {tr("肖像"), tr("风景")});
    form().choice({}, options.black, {tr("真彩色打印"), tr("灰度打印"), tr("黑白打印")});
    form().group(tr("其他"));
    form().check(tr("文件路径"), options.add_path);
    form().check(tr("文件名"), options.add_name);
    form().check(tr("图像信息"), options.add_infos);
    form().check(tr("在纸上居中图像"), options.center_on_page);
    form().check(tr("每次打印前显示本窗口"), options.always_show);
}

desktop::PrintPictureOptions printOptionsFrom(const core::PrintOptions& options)
{
    desktop::PrintPictureOptions chosen;
    // Keeps a stored number within the five choices: 7 becomes 4 and -1 becomes 0.
    chosen.scale = desktop::PrintScale(std::clamp(options.type, 0, 4));
    chosen.landscape = options.landscape != 0;
    chosen.centre = options.center_on_page != 0;
    chosen.colour = desktop::PrintColour(std::clamp(options.black, 0, 2));
    chosen.addPath = options.add_path != 0;
    chosen.addName = options.add_name != 0;
    chosen.addInformation = options.add_infos != 0;
    return chosen;
}

} // namespace zel::viewer
