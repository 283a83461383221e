/*
 * Tests the hex viewer from the text of a single row up to its one shared window. hexRow is
 * checked as a plain formatter, HexPane is opened and scrolled on a file of 5 GiB, and showHexView
 * is called again while a view is open and after it has closed, with openHexView telling which
 * window is current. The window test closes its last view, so that a later test doesn't find it
 * open.
 */
#include "viewer/hex/HexView.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <fstream>

namespace zel::viewer {

namespace {

struct RowCase
{
    HexMode mode;
    QByteArray bytes;
    const char* row;
};

class HexRows : public testing::TestWithParam<RowCase>
{
};

TEST_P(HexRows, GroupTheBytesAndShowTheirCharacters)
{
    EXPECT_EQ(hexRow(0, GetParam().bytes, GetParam().mode).toStdString(), GetParam().row);
}

// The newline 0A and the byte 7F show as dots, while 80 shows as the character U+0080.
INSTANTIATE_TEST_SUITE_P(Viewer, HexRows,
    testing::Values(RowCase{HexMode::Bytes, QByteArray("AB\nC"), "00000000  41 42 0A 43   AB.C"},
        RowCase{HexMode::Pairs, QByteArray("AB\nC"), "00000000  4142 0A43   AB.C"},
        RowCase{HexMode::Quads, QByteArray("AB\nC"), "00000000  41420A43   AB.C"},
        RowCase{HexMode::Bytes, QByteArray("\x7f\x80", 2), "00000000  7F 80   .\u0080"}),
    [](const auto& info) {
        // Three of the rows share the bytes 41420A43, so the mode joins the name: GoogleTest needs
        // unique names within a suite.
        return test::caseName(info.param.bytes.toHex().toStdString()) + "_Mode"
            + std::to_string(int(info.param.mode));
    });

TEST(HexPane, OpensAHugeFileAtOnceAndReadsOnlyWhatItShows)
{
    const zel::test::ScratchFolder folder;
    const auto path = folder / "huge.bin";
    {
        // Writing one byte at offset 5 GiB - 1 makes the file exactly 5368709120 bytes long, more
        // than 32 bits can count, which gives 335544320 rows of 16.
        std::ofstream file(path, std::ios::binary);
        file.seekp((std::streamoff(5) << 30) - 1);
        file.put('Z');
    }
    HexPane pane;
    pane.resize(600, 400);
    ASSERT_TRUE(pane.open(QString::fromStdString(path.string())));
    pane.show();
    pane.verticalScrollBar()->setValue(pane.verticalScrollBar()->maximum());
    pane.grab();
    EXPECT_EQ(pane.rowCount(), (qint64(5) << 30) / 16);
    EXPECT_GT(pane.topRow(), pane.rowCount() - 2 * pane.rowsPerPage()) << "the end is reached";
    // After a failed open the pane must still be able to paint, hence the second grab.
    EXPECT_FALSE(pane.open(QString::fromStdString((folder / "missing").string())));
    pane.grab();
}

TEST(HexViewWindow, ASecondRequestBringsTheOpenViewForward)
{
    const zel::test::ScratchFolder folder;
    const auto first = QString::fromStdString((folder / "first.bin").string());
    const auto second = QString::fromStdString((folder / "second.bin").string());
    for (const QString& path : {first, second}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("AB\nC");
    }
    const auto views = [] {
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            count += qobject_cast<HexViewWindow*>(window) && window->isVisible();
        return count;
    };
    ASSERT_TRUE(showHexView(first, nullptr));
    HexViewWindow* open = openHexView();
    ASSERT_NE(open, nullptr);
    open->showMinimized();
    EXPECT_TRUE(showHexView(second, nullptr));
    EXPECT_EQ(views(), 1);
    EXPECT_EQ(openHexView(), open);
    EXPECT_EQ(open->windowTitle(), first) << "the open view keeps its file";
    EXPECT_FALSE(open->isMinimized());

    open->close();
    EXPECT_EQ(openHexView(), nullptr);
    ASSERT_TRUE(showHexView(second, nullptr));
    EXPECT_EQ(openHexView()->windowTitle(), second) << "once closed, the next request opens anew";
    openHexView()->close();
}

} // namespace

} // namespace zel::viewer
