// A window that shows any file as rows of sixteen bytes (grouped by one, two or four) with their
// characters, or as text lines. The file is read only where the window shows it, so a file of any
// size opens at once. The browser and the context menu open it too.
#pragma once

#include <QAbstractScrollArea>
#include <QFile>
#include <QMainWindow>

namespace zel::viewer {

enum class HexMode
{
    Bytes = 1, // a space after every byte
    Text = 2, // the lines as UTF-8 text
    Pairs = 3, // a space after every second byte
    Quads = 4, // a space after every fourth byte
    OemText = 5, // the lines in the Chinese code page of MS-DOS
};

// One row of the hexadecimal view: "00000000  41 42 0A 43   AB.C".
QString hexRow(uint64_t offset, const QByteArray& bytes, HexMode mode);

class HexPane : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit HexPane(QWidget* parent = nullptr);
    bool open(const QString& path);
    void setMode(HexMode mode);
    HexMode mode() const { return mode_; }
    qint64 rowCount() const { return rows_; }
    qint64 topRow() const;
    int rowsPerPage() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateRange();
    int lineHeight() const;

    QFile file_;
    qint64 rows_ = 0;
    HexMode mode_ = HexMode::Pairs;
};

class HexViewWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit HexViewWindow(const QString& path, QWidget* parent = nullptr);
    HexPane* pane() const { return pane_; }

private:
    HexPane* pane_;
};

// Opens the hexadecimal view of a file in a window of its own; false when the file cannot be read.
// One view is open at a time: while it is, a further request brings it to the front instead.
bool showHexView(const QString& path, QWidget* owner);
// The hexadecimal view that is open, if any.
HexViewWindow* openHexView();

} // namespace zel::viewer
