// Zbin: the stub of self-showing picture programs. It shows the picture appended to its own file
// in a window of the picture's size, titled with the title written into it, and offers "About..."
// with the two texts in its context menu. It uses Qt only, none of our libraries.
#include "PictureBlock.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QWidget>

// Filled in by the builder; volatile reads keep the compiler from folding the placeholders.
extern "C" zel::zbin::PictureBlock zelmorandPictureBlock;
__attribute__((used)) zel::zbin::PictureBlock zelmorandPictureBlock
    = {"ZELMORAND:PICTURE-BLOCK:v01", "ZZ", "", "", 0};

namespace {

QString field(const volatile char* text, int size)
{
    QByteArray bytes;
    for (int index = 0; index < size && text[index] != '\0'; ++index)
        bytes.append(text[index]);
    return QString::fromUtf8(bytes);
}

uint32_t pictureOffset()
{
    const volatile auto* block = &zelmorandPictureBlock;
    return block->pictureOffset;
}

// The BMP behind the program's own bytes; an empty picture when there is none.
QImage appendedPicture()
{
    QFile self(QStringLiteral("/proc/self/exe"));
    const uint32_t offset = pictureOffset();
    if (offset == 0 || !self.open(QIODevice::ReadOnly) || !self.seek(offset))
        return {};
    return QImage::fromData(self.readAll(), "BMP");
}

class PictureWindow : public QWidget
{
public:
    explicit PictureWindow(QImage picture)
        : picture_(std::move(picture))
    {
        const volatile auto* block = &zelmorandPictureBlock;
        title_ = field(block->title, zel::zbin::titleBytes);
        setWindowTitle(title_);
        setFixedSize(picture_.isNull() ? QSize(320, 200) : picture_.size());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, picture_);
    }

    void contextMenuEvent(QContextMenuEvent* event) override
    {
        QMenu menu(this);
        menu.addAction(QStringLiteral("About..."), this, &PictureWindow::showAbout);
        menu.exec(event->globalPos());
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return
            || event->key() == Qt::Key_Enter)
            close();
        else
            QWidget::keyPressEvent(event);
    }

private:
    void showAbout()
    {
        const volatile auto* block = &zelmorandPictureBlock;
        QMessageBox about(QMessageBox::NoIcon, title_, field(block->about1, zel::zbin::aboutBytes),
            QMessageBox::Ok, this);
        about.setInformativeText(field(block->about2, zel::zbin::aboutBytes));
        about.exec();
    }

    QImage picture_;
    QString title_;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    PictureWindow window(appendedPicture());
    const QRect screen = window.screen()->availableGeometry();
    window.move(screen.center() - window.rect().center());
    window.show();
    return application.exec();
}
