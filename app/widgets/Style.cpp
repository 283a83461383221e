#include "widgets/Style.h"

#include "resources/Icons.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace zel::widgets {

namespace {

class ProgramStyle : public QProxyStyle
{
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
        const QWidget* widget) const override
    {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (type == CT_PushButton && button && button->text == QStringLiteral("...")) {
            // Room for the dots and the frame, and never narrower than the button is high.
            const int margin = pixelMetric(PM_ButtonMargin, option, widget)
                + 2 * pixelMetric(PM_DefaultFrameWidth, option, widget);
            size.setWidth(std::max(contents.width() + 2 * margin, size.height() * 3 / 2));
        }
        return size;
    }
};

} // namespace

void installStyle(QApplication& application)
{
    application.setStyle(new ProgramStyle);
    // Every window, the dialogs and the setup wizard too, carries the program's picture.
    application.setWindowIcon(resources::icon("picture"));
}

} // namespace zel::widgets
