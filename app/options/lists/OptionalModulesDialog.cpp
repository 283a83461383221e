/*
 * Shows which optional modules are present and, for those that are not, which Debian package
 * brings them. The constructor walks a fixed table and makes a check box and a note for each
 * entry; nothing is edited or stored. Presence comes from the flags passed in, except for
 * Ghostscript, which is looked up while the dialog is built.
 */
#include "options/lists/OptionalModulesDialog.h"

#include "base/ChildProcess.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zel::options {

namespace {

// One entry of the page. The pointer to member lets the same table serve two lookups: the flag's
// value in `present`, and the probe that names the package.
struct Module
{
    const char* text;
    int core::OptionalModules::*flag; // null: Ghostscript, asked of the system each time
};

// The Debian package that brings a module, from the probes of the application core.
QString packageOf(int core::OptionalModules::*flag)
{
    // Ghostscript has no flag and so no probe to match; its package name is given here.
    if (!flag)
        return QStringLiteral("ghostscript");
    for (const auto& probe : core::OptionalModules::probes())
        if (probe.flag == flag)
            return QString::fromUtf8(probe.package.data(), qsizetype(probe.package.size()));
    // No probe has this flag. The dialog takes the empty name to mean that there is nothing to
    // install.
    return {};
}

// In the order of the page: the left column, then the right one.
constexpr Module modules[] = {
    {"Lura 文档 JPM", &core::OptionalModules::hasJpmLibrary},
    {"Ghostscript", nullptr},
    {"Zgdal", &core::OptionalModules::hasGdalHelper},
    {"Bifs", &core::OptionalModules::hasBifsconw},
    {"Mr SID", &core::OptionalModules::hasMrsidHelper},
    {"Djvu", &core::OptionalModules::hasDjvuHelper},
    {"Exr", &core::OptionalModules::hasExrLibrary},
    {"Pax", &core::OptionalModules::hasPaxio},
    {"刻录模块", &core::OptionalModules::hasCdHelper},
    {"Bmf", &core::OptionalModules::hasBmfReader},
    {"Ecw", &core::OptionalModules::hasEcwLibrary},
    {"Dxf", &core::OptionalModules::hasCadImage},
    {"Mid", &core::OptionalModules::hasTimidity},
};

} // namespace

OptionalModulesDialog::OptionalModulesDialog(const core::OptionalModules& present, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr(" 插件"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(tr("安装的插件:"), this));
    auto* grid = new QGridLayout;
    const int perColumn = 7;
    int index = 0;
    for (const Module& module : modules) {
        // The null test must come first, as a null member pointer cannot be applied to `present`.
        // For Ghostscript, the program gs has to be found instead.
        const bool here
            = module.flag ? present.*(module.flag) != 0 : !zel::findProgram("gs").empty();
        const QString package = packageOf(module.flag);
        auto* box = new QCheckBox(tr(module.text), this);
        box->setChecked(here);
        // The boxes only show what is there.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Keeps the keyboard away too, so that the space bar cannot toggle a box. The boxes are
        // not disabled, which would grey them.
        box->setFocusPolicy(Qt::NoFocus);
        QString where;
        if (here)
            where = tr("已安装");
        else if (!package.isEmpty())
            where = tr("安装 Debian 软件包 %1").arg(package);
        else
            where = tr("此系统上没有");
        auto* note = new QLabel(where, this);
        // Lets the user copy the package name from the note.
        note->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A missing module with a package keeps a readable note; one without a package is greyed.
        if (!here)
            note->setEnabled(!package.isEmpty());
        // Fills downwards, seven to a side, with two grid columns per side for box and note. Entry
        // 6 (Exr) lands in row 6, columns 0 and 1; entry 7 (Pax) starts the right side in row 0,
        // columns 2 and 3. The division must precede the doubling: 7 / 7 * 2 is 2.
        const int row = index % perColumn;
        const int side = index / perColumn * 2;
        grid->addWidget(box, row, side);
        grid->addWidget(note, row, side + 1);
        ++index;
    }
    grid->setHorizontalSpacing(16);
    column->addLayout(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    column->addWidget(buttons);
}

} // namespace zel::options
