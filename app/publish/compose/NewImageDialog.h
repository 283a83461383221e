// The new picture dialog (" 新建图像"): a size in pixels, centimetres or inches, a plain colour
// or a gradient of two, and a name. The picture is made from the filled request.
#pragma once

#include "base/Result.h"
#include "widgets/FormDialog.h"

#include <QImage>

#include <array>
#include <string>

class QComboBox;
class QDoubleSpinBox;

namespace zel::publish {

enum class LengthUnit
{
    Centimetre = 0,
    Inch = 1,
    Pixel = 2,
};

// A length given in one unit, in another (96 pixels an inch).
double convertLength(double value, LengthUnit from, LengthUnit to);

struct NewImageRequest
{
    int width = 400; // pixels
    int height = 400;
    int isPlain = 1;
    int colour = 0; // 0x00BBGGRR
    int gradientFrom = 0;
    int gradientTo = 0;
    std::string name = "未命名";
};

// The picture of a request: a plain colour, or a gradient from top to bottom.
Result<QImage> makeNewImage(const NewImageRequest& request);

class NewImageDialog : public widgets::FormDialog
{
    Q_OBJECT
public:
    NewImageDialog(NewImageRequest& request, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
    void stored() override;

private:
    NewImageRequest& request_;
    std::array<widgets::FormField*, 4> sizeFields_{}; // width, its unit, height, its unit
    bool followingUnits_ = false;
    double width_ = 400;
    double height_ = 400;
    int widthUnit_ = int(LengthUnit::Pixel);
    int heightUnit_ = int(LengthUnit::Pixel);
    int background_ = 0; // 0 a plain colour, 1 a gradient
};

} // namespace zel::publish
