/*
 * Finds plug-in filters in the user's folders, shows them as a tree of files and filters, and runs
 * the selected one on the picture. A run packs the picture into RGB bytes, passes them through the
 * plug-in host and puts the picture's alpha back on the result. Finished runs collect in runs_, a
 * new one starting from the last, and are shown as trials until OK turns them into edits or Cancel
 * drops them. A second dialog edits the folder list, and the tree is filled again once that list
 * has been written.
 */
#include "effects/plugins/PluginDialogs.h"

#include "imaging/plugin/PluginHost.h"
#include "widgets/ErrorText.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zel::effects {

namespace {

// Both kinds of tree row carry both numbers: the position of the file in plugins_ and the position
// of the filter within that file.
constexpr int fileRole = Qt::UserRole + 1;
constexpr int filterRole = Qt::UserRole + 2;

std::vector<uint8_t> rgbOf(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    // Packed without gaps, whereas QImage pads its scan lines to 4 bytes: at width 5 a row takes
    // 15 bytes here and 16 there, so rows have to be copied one at a time.
    std::vector<uint8_t> bytes(size_t(rgb.width()) * size_t(rgb.height()) * 3);
    for (int y = 0; y < rgb.height(); ++y)
        std::copy_n(rgb.constScanLine(y), size_t(rgb.width()) * 3,
            bytes.data() + size_t(y) * size_t(rgb.width()) * 3);
    return bytes;
}

// The filtered colours with the picture's own alpha put back.
QImage imageOf(const std::vector<uint8_t>& bytes, const QImage& original)
{
    // The bytes must be packed as rgbOf does it, for a picture of the same size as `original`.
    QImage out(original.width(), original.height(), QImage::Format_RGB888);
    for (int y = 0; y < out.height(); ++y)
        std::copy_n(bytes.data() + size_t(y) * size_t(out.width()) * 3, size_t(out.width()) * 3,
            out.scanLine(y));
    if (!original.hasAlphaChannel())
        return out.convertToFormat(QImage::Format_RGB32);
    // ARGB32 is not premultiplied, so the alpha can be replaced without scaling the filtered
    // colours.
    QImage withAlpha = out.convertToFormat(QImage::Format_ARGB32);
    const QImage source = original.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = withAlpha.pixel(x, y);
            withAlpha.setPixel(
                x, y, qRgba(qRed(c), qGreen(c), qBlue(c), qAlpha(source.pixel(x, y))));
        }
    return withAlpha;
}

} // namespace

PluginDialog::PluginDialog(FilterTarget& target, std::filesystem::path profile, QWidget* parent)
    : QDialog(parent)
    , target_(target)
    , profile_(std::move(profile))
{
    setWindowTitle(tr(" Photoshop 兼容插件"));
    auto* layout = new QHBoxLayout(this);
    tree_ = new QTreeWidget;
    tree_->setHeaderHidden(true);
    tree_->setMinimumSize(260, 240);
    layout->addWidget(tree_);
    auto* buttons = new QVBoxLayout;
    auto* launchButton = new QPushButton(tr("启动(&L)"));
    auto* aboutButton = new QPushButton(tr("关于(&A)..."));
    auto* managerButton = new QPushButton(tr("管理器(&M)..."));
    auto* undoButton = new QPushButton(tr("撤消(&U)"));
    auto* cancelButton = new QPushButton(tr("取消(&C)"));
    auto* okButton = new QPushButton(tr("确定(&O)"));
    for (QPushButton* b :
        {launchButton, aboutButton, managerButton, undoButton, cancelButton, okButton})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(launchButton, &QPushButton::clicked, this, &PluginDialog::launch);
    connect(aboutButton, &QPushButton::clicked, this, &PluginDialog::about);
    connect(managerButton, &QPushButton::clicked, this, &PluginDialog::manage);
    connect(undoButton, &QPushButton::clicked, this, &PluginDialog::undo);
    connect(cancelButton, &QPushButton::clicked, this, &PluginDialog::reject);
    connect(okButton, &QPushButton::clicked, this, &PluginDialog::accept);
    fillTree();
}

void PluginDialog::fillTree()
{
    // Rows hold positions in plugins_, so tree and vector have to be renewed together; an old row
    // would point at another file.
    tree_->clear();
    plugins_ = findPlugins(readPluginFolders(profile_));
    for (size_t i = 0; i < plugins_.size(); ++i) {
        auto* file = new QTreeWidgetItem(tree_, {QString::fromStdString(plugins_[i].title)});
        file->setData(0, fileRole, int(i));
        // The file's own row stands for its first filter, so launching it runs filter 0.
        file->setData(0, filterRole, 0);
        // A file with a problem is still listed, and its tooltip gives the reason.
        if (!plugins_[i].problem.message.empty())
            file->setToolTip(0, widgets::reasonText(plugins_[i].problem));
        for (size_t f = 0; f < plugins_[i].filters.size(); ++f) {
            auto* filter
                = new QTreeWidgetItem(file, {QString::fromStdString(plugins_[i].filters[f])});
            filter->setData(0, fileRole, int(i));
            filter->setData(0, filterRole, int(f));
        }
    }
    tree_->expandAll();
}

int PluginDialog::fileCount() const
{
    return tree_->topLevelItemCount();
}

void PluginDialog::select(int file, int filter)
{
    // A negative filter picks the file's own row. A position that does not exist gives a null
    // item, which leaves no row current.
    QTreeWidgetItem* item = tree_->topLevelItem(file);
    if (item && filter >= 0)
        item = item->child(filter);
    tree_->setCurrentItem(item);
}

bool PluginDialog::selected(std::filesystem::path& path, int& index) const
{
    // The two outputs are written just before true is returned; on false they keep what the caller
    // put in.
    const QTreeWidgetItem* item = tree_->currentItem();
    if (!item)
        return false;
    const int file = item->data(0, fileRole).toInt();
    if (file < 0 || file >= int(plugins_.size()))
        return false;
    path = plugins_[size_t(file)].path;
    index = item->data(0, filterRole).toInt();
    return true;
}

void PluginDialog::launch()
{
    std::filesystem::path path;
    int index = 0;
    if (!selected(path, index))
        return;
    // Runs build on each other: a second launch starts from the first one's result. The reference
    // is last used before push_back can move the pictures.
    const QImage& base = runs_.empty() ? target_.current() : runs_.back();
    if (base.isNull())
        return;
    const std::vector<uint8_t> source = rgbOf(base);
    // Sized before the call, three bytes a pixel like the source, because the filter's output goes
    // straight into it.
    std::vector<uint8_t> result(source.size());
    // The filter that is selected runs, not always the file's first.
    if (Status ran = plugin::runFilter(path, index, source, result, base.width(), base.height());
        !ran) {
        // A failed run is not added, so the trial on display stays and the next launch starts from
        // the same picture.
        QMessageBox::critical(this, QStringLiteral("Zelmorand"), widgets::reasonText(ran.error()));
        return;
    }
    runs_.push_back(imageOf(result, base));
    // push_back may have moved the earlier runs, so the target needs the new address each time.
    target_.showTrial(&runs_.back());
}

void PluginDialog::about()
{
    std::filesystem::path path;
    int index = 0;
    if (!selected(path, index))
        return;
    // The path is enough here; the filter's position is fetched because selected() gives both.
    if (Status shown = plugin::showAbout(path); !shown)
        QMessageBox::critical(
            this, QStringLiteral("Zelmorand"), widgets::reasonText(shown.error()));
}

void PluginDialog::undo()
{
    if (runs_.empty())
        return;
    // Takes back one run, where FilterTries::undo drops the whole chain: after three launches the
    // second result is shown again. When no run is left, null ends the trial.
    runs_.pop_back();
    target_.showTrial(runs_.empty() ? nullptr : &runs_.back());
}

void PluginDialog::manage()
{
    PluginFoldersDialog folders(profile_, this);
    // The folders are searched again after OK, as Cancel writes nothing. Earlier runs stay, since
    // runs_ holds finished pictures and no reference to a plug-in.
    if (folders.exec() == QDialog::Accepted)
        fillTree();
}

void PluginDialog::accept()
{
    // The trial has to end before the loop moves the shown picture away. The oldest run goes
    // first, so two launches become two edits in that order.
    target_.showTrial(nullptr);
    for (QImage& run : runs_)
        target_.pushEdit(std::move(run));
    runs_.clear();
    QDialog::accept();
}

void PluginDialog::reject()
{
    // Only this dialog's own runs are dropped; what the user did before stays.
    runs_.clear();
    target_.showTrial(nullptr);
    QDialog::reject();
}

PluginFoldersDialog::PluginFoldersDialog(std::filesystem::path profile, QWidget* parent)
    : QDialog(parent)
    , profile_(std::move(profile))
{
    setWindowTitle(tr(" Zelmorand - 插件管理器"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("在这些路径中搜索插件:")));
    list_ = new QListWidget;
    // The sorting also sets the order in which accept writes the folders.
    list_->setSortingEnabled(true);
    for (const std::string& folder : readPluginFolders(profile_))
        list_->addItem(QString::fromStdString(folder));
    layout->addWidget(list_);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(tr("添加路径"));
    auto* remove = new QPushButton(tr("删除路径"));
    auto* cancel = new QPushButton(tr("取消"));
    auto* ok = new QPushButton(tr("确定(&O)"));
    for (QPushButton* b : {add, remove, cancel, ok})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // An empty name means that the folder dialog was cancelled. Added and removed paths change the
    // list alone until OK writes them.
    connect(add, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, tr("插件文件夹:"));
        if (!folder.isEmpty())
            list_->addItem(folder);
    });
    // With no current row this deletes a null pointer, which does nothing; a deleted item takes
    // itself out of the list.
    connect(remove, &QPushButton::clicked, this, [this] { delete list_->currentItem(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &PluginFoldersDialog::accept);
}

void PluginFoldersDialog::accept()
{
    std::vector<std::string> folders;
    for (int i = 0; i < list_->count(); ++i)
        folders.push_back(list_->item(i)->text().toStdString());
    // Written before the dialog closes, because PluginDialog::manage takes Accepted as the sign to
    // read the folders again. After a failure the dialog stays open with the edited list.
    if (Status written = writePluginFolders(profile_, folders); !written) {
        QMessageBox::critical(
            this, QStringLiteral("Zelmorand"), widgets::reasonText(written.error()));
        return;
    }
    QDialog::accept();
}

} // namespace zel::effects
