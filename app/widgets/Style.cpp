#include "widgets/Style.h"

#include "resources/Icons.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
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

    // OK, Cancel and the message boxes' buttons are words alone, as in the rest of the program:
    // the desktop's stock pictures on them belong to no set of ours.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* returned) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

} // namespace

namespace {

// A message box is made at least as wide as its caption, with room for the frame's buttons, so
// that a short text does not cut the caption off.
class CaptionWidth : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box == nullptr || event->type() != QEvent::Show)
            return false;
        // The box takes its width from its text as it is shown: the text is given room for the
        // caption first, where its own lines are narrower.
        auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (text == nullptr)
            return false;
        const QFontMetrics metrics(text->font());
        int widest = 0;
        for (const QString& line : text->text().split(QLatin1Char('\n')))
            widest = qMax(widest, metrics.horizontalAdvance(line));
        const int wanted = box->fontMetrics().horizontalAdvance(box->windowTitle())
            + 6 * box->fontMetrics().height();
        if (widest < wanted)
            text->setMinimumWidth(wanted);
        return false;
    }
};

} // namespace

void installStyle(QApplication& application)
{
    application.setStyle(new ProgramStyle);
    application.installEventFilter(new CaptionWidth(&application));
    // Every window, the dialogs and the setup wizard too, carries the program's picture.
    application.setWindowIcon(resources::icon("picture"));
}

} // namespace zel::widgets
