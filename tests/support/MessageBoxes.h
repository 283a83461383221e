// Answering the message boxes that a window under test opens: each box is closed as soon as it
// shows, and its text and icon are kept for the test to look at.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

namespace zel::test {

// Answers every message box that opens with `button` (OK, or else its first button, where the box
// has no such button) and keeps the texts and icons they showed.
class BoxAnswers
{
public:
    explicit BoxAnswers(QMessageBox::StandardButton button = QMessageBox::Ok)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, button] {
            for (QWidget* open : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(open);
                if (box == nullptr || !box->isVisible() || box->property("answered").toBool())
                    continue;
                box->setProperty("answered", true);
                texts << box->text();
                icons << box->icon();
                QAbstractButton* chosen = box->button(button);
                if (chosen == nullptr)
                    chosen = box->button(QMessageBox::Ok);
                if (chosen == nullptr)
                    chosen = box->buttons().front();
                chosen->click();
            }
        });
        timer_.start(10);
    }
    QStringList texts;
    QList<QMessageBox::Icon> icons;

private:
    QTimer timer_;
};

} // namespace zel::test
