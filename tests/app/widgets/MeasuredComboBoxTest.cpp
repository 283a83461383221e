/*
 * Holds MeasuredComboBox to the size hints of a plain QComboBox that is given the same items in
 * the same order. Both boxes go through the same steps, and their hints are compared before
 * showing, after showing and after the items are replaced. The row lists are chosen so that
 * guessing the widest row from its length would fail.
 */
#include "widgets/MeasuredComboBox.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace zel::widgets {

namespace {

QStringList manyFormats()
{
    QStringList rows;
    // Both markers take the number, so row 7 ends in "(*.pb7)"; with the long last row there are
    // 301 rows.
    for (int row = 0; row < 300; ++row)
        rows << QStringLiteral("格式 %1 - Portable bitmap (*.pb%1)").arg(row);
    rows << QStringLiteral("所有已知图像格式，包括很长很长的一行说明文字");
    return rows;
}

// Long rows of narrow letters beside shorter rows of wide ones, kerned pairs and letters beyond
// the basic plane: the widest row is not the longest.
QStringList narrowAndWide()
{
    QStringList rows;
    // These rows run from 47 to 53 characters, while the row of 28 wide letters below is shorter
    // in count but wider in a proportional font.
    for (int row = 0; row < 200; ++row)
        rows << QString(40 + row % 7, QLatin1Char('i')) + QStringLiteral(" (*.il)");
    rows << QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWW")
         << QStringLiteral("图像格式图像格式图像格式图像")
         << QStringLiteral("AVAVAVAVAVAVAVAVAVAVAVAVAVAVAV") << QStringLiteral("𝒜𝒜𝒜𝒜𝒜𝒜 (*.math)");
    return rows;
}

// The box is filled with `before`, shown, then given `after`.
struct Case
{
    const char* name;
    QStringList before;
    QStringList after;
};

} // namespace

TEST(MeasuredComboBox, SizesAreQtsOwnWhenShownAndAfterTheItemsChange)
{
    const Case cases[] = {
        {"empty", {}, {}},
        {"short Latin", {QStringLiteral("PNG")}, {QStringLiteral("a much longer row of text")}},
        {"hundreds of mixed rows", manyFormats(), {QStringLiteral("短")}},
        {"the widest row is not the longest", narrowAndWide(), manyFormats()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasuredComboBox measured;
        QComboBox plain;
        measured.addItems(c.before);
        plain.addItems(c.before);
        EXPECT_EQ(measured.sizeHint(), plain.sizeHint());
        EXPECT_EQ(measured.minimumSizeHint(), plain.minimumSizeHint());
        measured.show();
        plain.show();
        // Lets the pending show and layout events run before the hints are read again.
        QApplication::processEvents();
        EXPECT_EQ(measured.sizeHint(), plain.sizeHint());
        EXPECT_EQ(measured.minimumSizeHint(), plain.minimumSizeHint());
        measured.clear();
        plain.clear();
        measured.addItems(c.after);
        plain.addItems(c.after);
        // By Qt's default policy a combo box fits its contents at its first show, so the hints
        // need not follow the new rows; the two boxes must simply agree.
        QApplication::processEvents();
        EXPECT_EQ(measured.sizeHint(), plain.sizeHint());
        EXPECT_EQ(measured.minimumSizeHint(), plain.minimumSizeHint());
    }
}

} // namespace zel::widgets
