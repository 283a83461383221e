// The colour dialogs: the colour picked on the picture ("Zelmorand"), the picture's transparent
// colour (" Zelmorand") and replacing one colour by another (" 替换"), with Test and Undo.
#pragma once

#include "viewer/dialogs/EditDialog.h"

#include <QColor>
#include <QRect>

class QCheckBox;
class QLabel;
class QSpinBox;

namespace zel::viewer {

// "# FF 80 00" as the dialogs show a colour.
QString displayText(QColor colour);

class ColourPickerDialog : public QDialog
{
    Q_OBJECT
public:
    ColourPickerDialog(QColor colour, QWidget* parent);
    // True when "选定" was ticked: the colour is kept for the next replacement.
    bool keep() const;
    // Only 确定 leaves the picker: Escape and the window's close button do not.
    void reject() override { }

private:
    QCheckBox* keep_;
};

class ColourInfoDialog : public QDialog
{
    Q_OBJECT
public:
    ColourInfoDialog(QColor colour, QWidget* parent);
};

class ReplaceColourDialog : public EditDialog
{
    Q_OBJECT
public:
    // `selection` is the selected area in picture coordinates, empty when there is none.
    ReplaceColourDialog(EditTarget& target, QColor colour, QRect selection, QWidget* parent);
    void setReplacement(QColor colour);

protected:
    Result<QImage> apply(const QImage& picture) override;

private:
    QColor colour_;
    QColor replacement_;
    QRect selection_;
    QSpinBox* tolerance_;
    QLabel* replacementSwatch_;
    QCheckBox* onlySelection_;
};

// The options that replace one colour: the fuzz is in ImageMagick's 16-bit units.
std::vector<std::string> replaceOptions(QColor from, QColor to, int tolerance, QRect region);

} // namespace zel::viewer
