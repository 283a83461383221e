// The styled text designer: a line of text, its font, size, position and turn, the picture's size
// and background, and one of twelve styles. Test shows the picture in the preview; OK puts it on
// the clipboard and keeps it as the result, which the main window opens in the viewer.
#pragma once

#include "magick/effects/StyledText.h"

#include <QDialog>
#include <QImage>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace zel::effects {

class StyledTextDialog : public QDialog
{
    Q_OBJECT
public:
    // `targetFolder` receives the pictures of "-> GIF".
    StyledTextDialog(QString targetFolder, QWidget* parent);

    const QImage& result() const { return result_; }
    // The request that the controls describe, at the given picture size.
    magick::effects::TextPicture request(int width, int height) const;
    void setText(const QString& text);
    void setFamily(const QString& family);
    void setStyle(magick::effects::TextStyle style);
    bool test();
    void accept() override;
    // Writes the picture last made as a GIF named by the time; returns its path, empty on failure.
    QString saveGif();

private:
    bool checkFields();
    void paintSwatch();

    QString targetFolder_;
    Rgba background_;
    QImage preview_;
    QImage result_;
    QLineEdit* text_ = nullptr;
    QComboBox* position_ = nullptr;
    QSpinBox* angle_ = nullptr;
    QRadioButton* anticlockwise_ = nullptr;
    QSpinBox* width_ = nullptr;
    QSpinBox* height_ = nullptr;
    QPushButton* swatch_ = nullptr;
    QLineEdit* family_ = nullptr;
    QSpinBox* pointSize_ = nullptr;
    std::vector<QRadioButton*> styles_;
    QLabel* previewPane_ = nullptr;
};

} // namespace zel::effects
