/*
 * Lets the user pick an effect from a tree, try it on a small sample and then run it on the whole
 * picture. A selection points row_ at a catalogue row, resets the sliders, shows that row's layout
 * and may start a preview. Each preview takes a snapshot of the controls, works on a clone of
 * sample_ in a worker and leaves its outcome in result_ if its generation is still the current
 * one. The two save paths write result_, whereas apply runs the effect afresh on the host's
 * current picture.
 */
#include "effects/chooser/EffectsChooser.h"

#include "base/SafeFile.h"
#include "base/Text.h"
#include "effects/chooser/Pictures.h"
#include "magick/effects/MagickEffects.h"
#include "widgets/ErrorText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QColorSpace>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <map>

namespace zel::effects {

namespace {

// Outer size of a pane. Pictures are fitted into 148 by 136, two less each way, which leaves room
// around them for the sunken frame.
constexpr int paneWidth = 150;
constexpr int paneHeight = 138;
// An item on which this role was never set yields an invalid QVariant, and that reads as 0. The
// catalogue index is therefore stored plus one, so that row 0 can be told from a category or
// group.
constexpr int rowRole = Qt::UserRole + 1; // 1 + the catalogue index; 0 for categories
// Set on the noise group alone, so that fillTree can recognise that group when it is the item
// asked for.
constexpr int codeRole = Qt::UserRole + 2;

// QByteArray stores char, so its storage is reinterpreted as std::byte; an empty array gives a
// length of 0.
Bytes bytesOf(const QByteArray& data)
{
    return Bytes(reinterpret_cast<const std::byte*>(data.data()), size_t(data.size()));
}

QColor qcolour(Rgba c)
{
    return QColor(c.red, c.green, c.blue);
}

// Alpha is forced to 255: colours picked here are opaque, whatever the QColor carried.
Rgba rgba(const QColor& c)
{
    return Rgba{uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()), 255};
}

// The picture drawn centred on the black pane, scaled to fit it.
QPixmap onBlack(const QImage& picture)
{
    // The pane is 149 by 137 and the fitted picture at most 148 by 136. A 300 by 100 picture
    // becomes 148 by 49 and is drawn at x = 0, y = (137 - 49) / 2 = 44. Smaller pictures are
    // enlarged to fit as well, and a null picture leaves the pane black.
    QPixmap pane(paneWidth - 1, paneHeight - 1);
    pane.fill(Qt::black);
    if (!picture.isNull()) {
        const QImage fitted = picture.scaled(
            paneWidth - 2, paneHeight - 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&pane);
        painter.drawImage(
            (pane.width() - fitted.width()) / 2, (pane.height() - fitted.height()) / 2, fitted);
    }
    return pane;
}

// The coder that writes a file of this extension.
std::string coderFor(const QString& path)
{
    // The keys are lower case with the dot, matching what lowerExtension returns. An extension
    // that isn't listed is turned into a coder name by dropping the dot and upper-casing, so
    // ".webp" gives "WEBP"; a path without an extension gives "PNG".
    static const std::map<std::string, std::string> coders{{".bmp", "BMP3"}, {".jpg", "JPEG"},
        {".jpeg", "JPEG"}, {".jpe", "JPEG"}, {".png", "PNG"}, {".tif", "TIFF"}, {".tiff", "TIFF"},
        {".gif", "GIF"}, {".tga", "TGA"}};
    const std::string extension = lowerExtension(path.toStdString());
    const auto known = coders.find(extension);
    if (known != coders.end())
        return known->second;
    return extension.empty() ? std::string("PNG") : asciiUpper(extension.substr(1));
}

} // namespace

// The order matters: fillTree comes last because selecting its item runs selectionChanged, which
// needs the controls, the width of sample_ for slider ranges and sample_ itself for the preview.
EffectsChooser::EffectsChooser(EffectsHost& host, int code, QWidget* parent)
    : QDialog(parent)
    , host_(host)
{
    setWindowTitle(tr(" 滤镜"));
    sourceProfile_ = QColorSpace(QColorSpace::SRgb).iccProfile();
    // Has to be set before buildControls, which paints the colour 1 swatch from it.
    values_.colour1 = rgba(palette().color(QPalette::Button));
    buildControls();
    // The preview sample: the picture made to fit the pane, kept unchanged.
    if (auto picture = toMagick(host_.current())) {
        // The smaller ratio wins, so both sides fit. A 1024 by 768 picture has ratios 148/1024 and
        // 136/768; the first is smaller and gives a 148 by 111 sample. Pictures smaller than the
        // pane get a ratio above 1 and are enlarged.
        const double scale = std::min(double(paneWidth - 2) / std::max(1, picture->width()),
            double(paneHeight - 2) / std::max(1, picture->height()));
        // The lower bound of 1 matters for long, thin pictures: 2048 by 10 scales to a height of
        // 0.72, which would be cut to 0.
        const int width = std::max(1, int(picture->width() * scale));
        const int height = std::max(1, int(picture->height() * scale));
        if (auto small = picture->resized(width, height, "Triangle"))
            sample_ = std::move(*small);
    }
    const QPixmap shown = onBlack(toQImage(sample_, false));
    originalPane_->setPixmap(shown);
    previewPane_->setPixmap(shown);
    connect(
        &previewWatcher_, &QFutureWatcherBase::finished, this, &EffectsChooser::previewFinished);
    // Needed for the case where fillTree finds no item for the code: selectionChanged then doesn't
    // run, and nothing else would hide the parameter rows.
    hideParameters();
    fillTree(code);
}

// The worker's values can hold a pointer to overlay_, a member of this dialog, so the watched run
// has to end before the members are destroyed.
EffectsChooser::~EffectsChooser()
{
    previewWatcher_.waitForFinished();
}

// Creates every control once; layouts later only show or hide them. The widgets are made without a
// parent and get this dialog as theirs through the layouts installed on it. Signals of the tree,
// swatches and buttons are connected at the end, when everything their handlers touch exists.
void EffectsChooser::buildControls()
{
    auto* outer = new QHBoxLayout(this);
    auto* treeColumn = new QVBoxLayout;
    treeColumn->addWidget(new QLabel(tr("滤镜")));
    tree_ = new QTreeWidget;
    tree_->setHeaderHidden(true);
    tree_->setMinimumWidth(220);
    // Tall enough to show a category with its effects without scrolling at once.
    tree_->setMinimumHeight(360);
    treeColumn->addWidget(tree_);
    outer->addLayout(treeColumn);

    auto* right = new QVBoxLayout;
    auto* panes = new QGridLayout;
    originalPane_ = new QLabel;
    previewPane_ = new QLabel;
    for (QLabel* pane : {originalPane_, previewPane_}) {
        pane->setFixedSize(paneWidth, paneHeight);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
    }
    panes->addWidget(new QLabel(tr("原图:")), 0, 0);
    panes->addWidget(new QLabel(tr("效果预览:")), 0, 1);
    panes->addWidget(originalPane_, 1, 0);
    panes->addWidget(previewPane_, 1, 1);
    right->addLayout(panes);

    auto* grid = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        labels_[size_t(i)] = new QLabel;
        labels_[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sliders_[size_t(i)] = new QSlider(Qt::Horizontal);
        readouts_[size_t(i)] = new QLabel(QStringLiteral("0"));
        readouts_[size_t(i)]->setMinimumWidth(32);
        readouts_[size_t(i)]->setAlignment(Qt::AlignCenter);
        grid->addWidget(labels_[size_t(i)], i, 0);
        grid->addWidget(sliders_[size_t(i)], i, 1);
        grid->addWidget(readouts_[size_t(i)], i, 2);
        QSlider* slider = sliders_[size_t(i)];
        QLabel* readout = readouts_[size_t(i)];
        // During a drag only the read-out follows the handle, which spares a run of the effect for
        // each step of the way.
        connect(slider, &QSlider::valueChanged, this, [this, slider, readout](int value) {
            readout->setText(QString::number(value));
            // Keys and page clicks end at once; a drag ends at the release.
            if (!slider->isSliderDown())
                preview();
        });
        connect(slider, &QSlider::sliderReleased, this, [this] { preview(); });
    }
    auto swatch = [] {
        auto* button = new QPushButton;
        button->setFixedSize(40, 20);
        return button;
    };
    colour1Label_ = new QLabel(tr("颜色:"));
    colour1Swatch_ = swatch();
    colour1Button_ = new QPushButton(QStringLiteral("..."));
    colour2Label_ = new QLabel(tr("颜色:"));
    colour2Swatch_ = swatch();
    colour2Button_ = new QPushButton(QStringLiteral("..."));
    grid->addWidget(colour1Label_, 4, 0);
    grid->addWidget(colour1Swatch_, 4, 1, Qt::AlignLeft);
    grid->addWidget(colour1Button_, 4, 2);
    grid->addWidget(colour2Label_, 5, 0);
    grid->addWidget(colour2Swatch_, 5, 1, Qt::AlignLeft);
    grid->addWidget(colour2Button_, 5, 2);
    singleSwatch_ = swatch();
    singleSwatch_->setText(tr("颜色"));
    singleSwatch_->setFixedWidth(60);
    swatchA_ = swatch();
    swatchA_->setText(tr("颜色 1"));
    swatchA_->setFixedWidth(60);
    swatchB_ = swatch();
    swatchB_->setText(tr("颜色 2"));
    swatchB_->setFixedWidth(60);
    // Swatches, step buttons, shear arrows and the channel list share row 6. Hidden widgets take
    // no room in a Qt layout, so whichever ones the current layout shows move up to the left edge.
    auto* swatches = new QHBoxLayout;
    swatches->addWidget(singleSwatch_);
    swatches->addWidget(swatchA_);
    swatches->addWidget(swatchB_);
    stepUp_ = new QPushButton(tr("调高"));
    stepDown_ = new QPushButton(tr("调低"));
    normalize_ = new QPushButton(tr("调高"));
    swatches->addWidget(stepUp_);
    swatches->addWidget(stepDown_);
    swatches->addWidget(normalize_);
    shearFirst_ = new QRadioButton(QStringLiteral("←"));
    shearSecond_ = new QRadioButton(QStringLiteral("↑"));
    // Button groups are exclusive by default, so checking one arrow unchecks the other. The group
    // sits in no layout and therefore needs its parent given here.
    auto* shearGroup = new QButtonGroup(this);
    shearGroup->addButton(shearFirst_);
    shearGroup->addButton(shearSecond_);
    swatches->addWidget(shearFirst_);
    swatches->addWidget(shearSecond_);
    channels_ = new QComboBox;
    for (std::string_view name : channelNames())
        channels_->addItem(QString::fromUtf8(name.data(), qsizetype(name.size())));
    swatches->addWidget(channels_);
    swatches->addStretch();
    grid->addLayout(swatches, 6, 0, 1, 3);
    profileLabel_ = new QLabel(tr("配置文件:"));
    profilePath_ = new QLineEdit;
    profilePath_->setReadOnly(true);
    profileButton_ = new QPushButton(QStringLiteral("..."));
    grid->addWidget(profileLabel_, 7, 0);
    grid->addWidget(profilePath_, 7, 1);
    grid->addWidget(profileButton_, 7, 2);
    right->addLayout(grid);
    right->addStretch();
    progress_ = new QLabel;
    right->addWidget(progress_);

    auto* buttons = new QHBoxLayout;
    applyButton_ = new QPushButton(tr("应用(&A)"));
    saveButton_ = new QPushButton(tr("保存缩略图(&S)..."));
    autoSaveButton_ = new QPushButton(tr("自动保存(&S)"));
    cancelButton_ = new QPushButton(tr("取消(&C)"));
    for (QPushButton* button : {applyButton_, saveButton_, autoSaveButton_, cancelButton_})
        buttons->addWidget(button);
    right->addLayout(buttons);
    outer->addLayout(right);

    paintSwatch(colour1Swatch_, values_.colour1);
    paintSwatch(colour2Swatch_, values_.colour2);
    connect(tree_, &QTreeWidget::currentItemChanged, this, &EffectsChooser::selectionChanged);
    connect(colour1Button_, &QPushButton::clicked, this,
        [this] { pickColour(values_.colour1, colour1Swatch_); });
    connect(colour2Button_, &QPushButton::clicked, this,
        [this] { pickColour(values_.colour2, colour2Swatch_); });
    // The single swatch and swatch A edit the same value, colourA; a layout decides which of the
    // two is visible.
    connect(singleSwatch_, &QPushButton::clicked, this,
        [this] { pickColour(values_.colourA, singleSwatch_); });
    connect(
        swatchA_, &QPushButton::clicked, this, [this] { pickColour(values_.colourA, swatchA_); });
    connect(
        swatchB_, &QPushButton::clicked, this, [this] { pickColour(values_.colourB, swatchB_); });
    // The count is signed and starts at 0 for each selected effect, so two clicks up and three
    // down leave -1.
    connect(stepUp_, &QPushButton::clicked, this, [this] {
        ++values_.steps;
        preview();
    });
    connect(stepDown_, &QPushButton::clicked, this, [this] {
        --values_.steps;
        preview();
    });
    connect(normalize_, &QPushButton::clicked, this, &EffectsChooser::normalizeAgain);
    connect(profileButton_, &QPushButton::clicked, this, &EffectsChooser::chooseProfile);
    // One arrow is enough to watch: the group is exclusive, so switching either way toggles the
    // first one, and a switch starts one preview instead of two.
    connect(shearFirst_, &QRadioButton::toggled, this, [this] { preview(); });
    connect(channels_, &QComboBox::currentIndexChanged, this, [this] { preview(); });
    connect(applyButton_, &QPushButton::clicked, this, &EffectsChooser::apply);
    connect(saveButton_, &QPushButton::clicked, this, &EffectsChooser::saveThumbnail);
    connect(autoSaveButton_, &QPushButton::clicked, this, &EffectsChooser::autoSave);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

// Builds the tree from the catalogue and selects the item that `code` stands for. Categories come
// first, so that rows can look up their parent by name; groups are created when the first row that
// names them turns up. If nothing matches the code, no item is selected.
void EffectsChooser::fillTree(int code)
{
    std::map<std::string, QTreeWidgetItem*> parents;
    QTreeWidgetItem* chosen = nullptr;
    for (std::string_view category : effectCategories()) {
        auto* item = new QTreeWidgetItem(
            tree_, {QString::fromUtf8(category.data(), qsizetype(category.size()))});
        parents[std::string(category)] = item;
        if (code == colourCategoryCode && !chosen)
            chosen = item;
    }
    const auto rows = effectCatalogue();
    for (size_t i = 0; i < rows.size(); ++i) {
        const EffectRow& row = rows[i];
        QTreeWidgetItem* parent = parents[std::string(row.category)];
        if (!row.group.empty()) {
            // The key includes the category, so groups of the same name in two categories stay
            // separate items.
            const std::string key = std::string(row.category) + "/" + std::string(row.group);
            auto& group = parents[key];
            if (!group) {
                group = new QTreeWidgetItem(
                    parent, {QString::fromUtf8(row.group.data(), qsizetype(row.group.size()))});
                if (row.group == "添加杂点")
                    group->setData(0, codeRole, noiseGroupCode);
            }
            parent = group;
        }
        auto* item = new QTreeWidgetItem(
            parent, {QString::fromUtf8(row.name.data(), qsizetype(row.name.size()))});
        item->setData(0, rowRole, int(i + 1));
        // Code 0 marks a row that can't be asked for by code, so it is never matched. If several
        // rows carried the same code, the last would be selected.
        if (row.code != 0 && row.code == code)
            chosen = item;
        // The noise group only exists once one of its rows has been reached, so it is picked here
        // through its children rather than in the category loop.
        if (code == noiseGroupCode && parent->data(0, codeRole).toInt() == noiseGroupCode)
            chosen = parent;
    }
    tree_->setFocus();
    if (chosen) {
        // Fires currentItemChanged, so the selected effect is set up, and its preview possibly
        // started, while the constructor is still running.
        tree_->setCurrentItem(chosen);
        tree_->scrollToItem(chosen);
    }
}

bool EffectsChooser::applyEnabled() const
{
    return applyButton_->isEnabled();
}

// Clears the way for showLayout, which only ever shows slider and colour rows and relies on this
// call to remove those of the previous effect.
void EffectsChooser::hideParameters()
{
    for (size_t i = 0; i < 4; ++i) {
        labels_[i]->hide();
        sliders_[i]->hide();
        readouts_[i]->hide();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{colour1Label_, colour1Swatch_, colour1Button_,
             colour2Label_, colour2Swatch_, colour2Button_, singleSwatch_, swatchA_, swatchB_,
             stepUp_, stepDown_, normalize_, profileLabel_, profilePath_, profileButton_,
             shearFirst_, shearSecond_, channels_})
        w->hide();
}

// Shows the controls of one layout, going by its spec. Call hideParameters first: slider rows,
// colour rows and the channel list are skipped here when unused, not hidden.
void EffectsChooser::showLayout(Layout layout)
{
    const LayoutSpec& spec = layoutSpec(layout);
    for (size_t i = 0; i < 4; ++i) {
        if (!spec.sliderShown[i])
            continue;
        sliders_[i]->show();
        if (!spec.labels[i].empty()) {
            labels_[i]->setText(
                QString::fromUtf8(spec.labels[i].data(), qsizetype(spec.labels[i].size())));
            labels_[i]->show();
        }
        if (spec.readoutShown[i])
            readouts_[i]->show();
    }
    if (!spec.colour1.empty()) {
        colour1Label_->setText(
            QString::fromUtf8(spec.colour1.data(), qsizetype(spec.colour1.size())));
        for (QWidget* w : {static_cast<QWidget*>(colour1Label_),
                 static_cast<QWidget*>(colour1Swatch_), static_cast<QWidget*>(colour1Button_)})
            w->show();
    }
    if (!spec.colour2.empty()) {
        colour2Label_->setText(
            QString::fromUtf8(spec.colour2.data(), qsizetype(spec.colour2.size())));
        for (QWidget* w : {static_cast<QWidget*>(colour2Label_),
                 static_cast<QWidget*>(colour2Swatch_), static_cast<QWidget*>(colour2Button_)})
            w->show();
    }
    singleSwatch_->setVisible(spec.singleSwatch);
    swatchA_->setVisible(spec.swatchPair);
    swatchB_->setVisible(spec.swatchPair);
    stepUp_->setVisible(spec.stepButtons);
    stepDown_->setVisible(spec.stepButtons);
    normalize_->setVisible(spec.normalizeButton);
    profileLabel_->setVisible(spec.profileRow);
    profilePath_->setVisible(spec.profileRow);
    profileButton_->setVisible(spec.profileRow);
    shearFirst_->setVisible(spec.shearDirection);
    shearSecond_->setVisible(spec.shearDirection);
    // If the first arrow was not already checked, this emits toggled and so starts a preview by
    // itself.
    if (spec.shearDirection)
        shearFirst_->setChecked(true);
    // The channel list takes the caption of slider 2. It is set here because the loop above skips
    // the caption when that slider isn't shown.
    if (spec.channelList) {
        labels_[1]->setText(
            QString::fromUtf8(spec.labels[1].data(), qsizetype(spec.labels[1].size())));
        labels_[1]->show();
        // Without the blocker, going back to the first channel would start a preview in the middle
        // of the set-up.
        const QSignalBlocker blocker(channels_);
        channels_->setCurrentIndex(0);
        channels_->show();
    }
}

// Switches the dialog to the current tree item. Raising the generation first makes previewFinished
// drop a run still going for the previous effect, and Apply stays off until a preview of the new
// one succeeds. A category or group ends with row_ null, no controls and no preview.
void EffectsChooser::selectionChanged()
{
    ++generation_;
    applyButton_->setEnabled(false);
    hideParameters();
    QTreeWidgetItem* item = tree_->currentItem();
    const int index = item ? item->data(0, rowRole).toInt() : 0;
    // row_ points straight into the catalogue, and workers are handed the same pointer, so the
    // catalogue has to stay in place while the dialog lives.
    row_ = index > 0 ? &effectCatalogue()[size_t(index - 1)] : nullptr;
    // Every slider takes the range of the new effect (0 to 100 unless its row says otherwise).
    for (size_t i = 0; i < 4; ++i) {
        // Unblocked, setRange and setValue would each be able to start a preview with sliders only
        // half reset. The blocker also silences the read-out's handler, which is why its text is
        // set by hand below.
        const QSignalBlocker blocker(sliders_[i]);
        const SliderRange range = row_ ? row_->sliders[i] : SliderRange{};
        // The range has to precede the position, since QSlider clamps a value to the range it has:
        // position 150 set under an old range of 0 to 100 would end up as 100. With toPictureWidth
        // the maximum is the sample's width, 148 for a 1024 by 768 picture, not that of the full
        // picture.
        sliders_[i]->setRange(
            range.minimum, range.toPictureWidth ? sample_.width() : range.maximum);
        sliders_[i]->setPageStep(range.page);
        sliders_[i]->setValue(range.position);
        readouts_[i]->setText(QString::number(sliders_[i]->value()));
    }
    if (!row_)
        return;
    // Colours A and B start afresh with each effect, as black and black or, for TwoTone, black and
    // white. Colours 1 and 2 are left alone and carry over from one effect to the next.
    values_.colourA = Rgba{0, 0, 0, 255};
    values_.colourB
        = row_->layout == Layout::TwoTone ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255};
    paintSwatch(swatchA_, values_.colourA);
    paintSwatch(swatchB_, values_.colourB);
    paintSwatch(singleSwatch_, values_.colourA);
    values_.steps = 0;
    // A new seed per selection; all previews and Apply within that selection are given the same
    // one.
    ++seed_;
    // If the file dialog is cancelled or the file can't be read, the row stays selected but shows
    // no controls and starts no preview, so Apply remains off.
    if (row_->needs == Needs::Overlay && !chooseOverlay())
        return;
    showLayout(row_->layout);
    // Puts the unchanged sample back, so that the previous effect's picture doesn't linger until a
    // preview arrives. Effects that start neither way below wait here until a control is used.
    previewPane_->setPixmap(onBlack(toQImage(sample_, false)));
    if (row_->start == Start::Immediate)
        preview();
    else if (row_->start == Start::FirstValue)
        preview(row_->firstValue);
}

// Gathers the input of one run: colours and steps come from values_, the rest from the widgets and
// the other members. Preview and apply both go through here, so they read the controls in the same
// way.
EffectValues EffectsChooser::currentValues() const
{
    EffectValues values = values_;
    for (size_t i = 0; i < 4; ++i)
        values.sliders[i] = sliders_[i]->value();
    values.channel = channels_->currentIndex();
    // False only when the second arrow alone is checked. Before a shear layout has been shown
    // neither is checked, and that counts as the first direction.
    values.shearFirstDirection = shearFirst_->isChecked() || !shearSecond_->isChecked();
    // A borrowed pointer: overlay_ has to stay alive and in place for as long as a run uses these
    // values.
    values.overlay = overlay_.empty() ? nullptr : &overlay_;
    values.sourceProfile = bytesOf(sourceProfile_);
    values.targetProfile = bytesOf(targetProfile_);
    values.seed = seed_;
    return values;
}

// Starts a run on the sample and returns at once; previewFinished collects it. A `firstValue` of 0
// or more replaces slider 1 for this run alone, without moving the slider, and the default of -1
// means the slider's own position.
void EffectsChooser::preview(int firstValue)
{
    if (!row_ || sample_.empty())
        return;
    EffectValues values = currentValues();
    if (firstValue >= 0)
        values.sliders[0] = firstValue;
    // The worker gets its own picture, so sample_ stays unchanged for the next preview and effects
    // never build on each other.
    auto copy = sample_.clone();
    if (!copy)
        return;
    const int generation = ++generation_;
    const EffectRow* row = row_;
    // The shared pointer makes the lambda copyable and lets it pass on a modifiable picture,
    // although the lambda itself isn't mutable.
    auto picture = std::make_shared<magick::Image>(std::move(*copy));
    // Records which run the watcher follows. If this is generation 5 and a new selection raises
    // generation_ to 6 before it ends, previewFinished sees 5 against 6 and drops the outcome.
    // Setting a new future doesn't stop an older run; the watcher merely no longer reports it.
    previewWatcher_.setProperty("generation", generation);
    previewWatcher_.setFuture(QtConcurrent::run([row, values, picture]() {
        return std::make_shared<Result<magick::Image>>(row->run(*picture, values));
    }));
}

void EffectsChooser::previewFinished()
{
    if (previewWatcher_.property("generation").toInt() != generation_)
        return;
    // Moves the outcome out of the shared object, so it can be taken only once per run.
    Result<magick::Image> result = std::move(*previewWatcher_.result());
    if (!result) {
        // Nothing to show yet (or the effect failed): Apply waits for a preview that works.
        applyButton_->setEnabled(false);
        return;
    }
    // Has to come before the next line, which moves the picture away.
    showPreview(*result);
    result_ = std::move(*result);
    applyButton_->setEnabled(true);
}

void EffectsChooser::showPreview(const magick::Image& result)
{
    previewPane_->setPixmap(onBlack(toQImage(result, false)));
}

// Normalizes result_, not the sample, so each click builds on the one before. It runs directly on
// the calling thread, and a failure leaves both the picture and the pane as they were. The next
// finished preview replaces what was built up.
void EffectsChooser::normalizeAgain()
{
    if (result_.empty())
        return;
    auto again = magick::effects::normalize(result_);
    if (!again)
        return;
    result_ = std::move(*again);
    showPreview(result_);
    applyButton_->setEnabled(true);
}

// Runs the effect on the host's full picture, not on the preview's result. The controls are read
// once, before the work starts. Only success pushes an edit and closes the dialog; each earlier
// return leaves it open for another try.
void EffectsChooser::apply()
{
    if (!row_)
        return;
    if (row_->needs == Needs::Overlay && overlay_.empty())
        return;
    const EffectValues values = currentValues();
    const EffectRow* row = row_;
    const QImage current = host_.current();
    // Begins as a failure, so it can't pass for a picture unless the worker has assigned one.
    Result<QImage> result = fail("");
    // The picture is made on the worker, so that the effect's own copies report to its watch.
    const bool finished = host_.runInBackground(
        [&](magick::Watch&) { result = applyEffect(*row, current, values); },
        [this](const QString& line) { progress_->setText(line); });
    // Stopped: the picture and the dialog stay as they were.
    if (!finished)
        return;
    if (!result) {
        QMessageBox::critical(this, QStringLiteral("Zelmorand"),
            widgets::failureText(tr("无法应用此效果。"), result.error()));
        return;
    }
    host_.pushEdit(std::move(*result));
    accept();
}

void EffectsChooser::paintSwatch(QPushButton* swatch, Rgba colour)
{
    const QColor c = qcolour(colour);
    // Keeps the caption readable on its own colour: light backgrounds get black text, dark ones
    // white. Pure red has half the full lightness, which is not above 128, so its text is white.
    const QColor text = c.lightness() > 128 ? Qt::black : Qt::white;
    swatch->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: 1px inset gray; }")
            .arg(c.name(), text.name()));
}

// `colour` refers to a field of values_, so the choice has to be stored before preview takes its
// copy. Cancelling the colour dialog returns an invalid colour and changes nothing.
void EffectsChooser::pickColour(Rgba& colour, QPushButton* swatch)
{
    const QColor chosen = QColorDialog::getColor(qcolour(colour), this);
    if (!chosen.isValid())
        return;
    colour = rgba(chosen);
    paintSwatch(swatch, colour);
    if (swatch == colour1Swatch_ || swatch == colour2Swatch_ || swatch == singleSwatch_
        || swatch == swatchA_ || swatch == swatchB_)
        preview();
}

// Returns true only when a new overlay has been read. Cancelling, or a file that can't be read,
// gives false and leaves overlay_ as it was, because it is assigned only after a successful read.
bool EffectsChooser::chooseOverlay()
{
    const QString file = QFileDialog::getOpenFileName(this, tr("Image File"), host_.startFolder(),
        tr("全部 (*.bmp, *.gif, *.jng, *.jpg, *.png) (*.bmp *.gif *.jng *.jpg *.jpe *.png);;"
           "BMP (*.bmp) (*.bmp);;GIF (*.gif) (*.gif);;JNG (*.jng) (*.jng);;"
           "JPEG (*.jpg, *.jpe) (*.jpg *.jpe);;PNG (*.png) (*.png)"));
    if (file.isEmpty())
        return false;
    auto overlay = magick::Image::readFile(file.toStdString());
    if (!overlay) {
        QMessageBox::critical(this, QStringLiteral("Zelmorand"),
            widgets::failureText(tr("无法读取文件 %1。").arg(file), overlay.error()));
        return false;
    }
    overlay_ = std::move(*overlay);
    return true;
}

void EffectsChooser::chooseProfile()
{
    const QString file = QFileDialog::getOpenFileName(this, tr("添加文件"), host_.startFolder(),
        tr("全部 (icc, icm) (*.icc *.icm);;International Color Consortium profile (*.icc) (*.icc);;"
           "Image Color Matching profile (*.icm) (*.icm)"));
    if (file.isEmpty())
        return;
    QFile profile(file);
    if (!profile.open(QIODevice::ReadOnly))
        return;
    // The profile's bytes are what the runs use; the path is only for display. Both stay when
    // another effect is selected, so the profile needs choosing only once per dialog.
    targetProfile_ = profile.readAll();
    profilePath_->setText(file);
    preview();
}

// Writes the sample-sized result_ at 8 bits per channel, in the format given by the path's
// extension. Failures are returned, not shown, and both callers put them in their own message box.
Status EffectsChooser::writeResult(const QString& path)
{
    if (result_.empty())
        return fail("no preview to save yet");
    const std::string coder = coderFor(path);
    // Asked beforehand, so that an unsupported extension gives a message naming the coder.
    if (!magick::canWrite(coder))
        return fail("this build cannot write " + coder + " files");
    return result_.writeFile(path.toStdString(), {.coder = coder, .depth = 8});
}

void EffectsChooser::saveThumbnail()
{
    if (result_.empty())
        return;
    const QFileInfo picture(host_.pictureFile());
    const QString suffix = picture.suffix().isEmpty() ? QStringLiteral("bmp") : picture.suffix();
    // For cat.png the first name offered is cat_1.png in the target folder; a picture without an
    // extension is offered as bmp. The user may change the name, and the extension finally chosen
    // decides the format.
    const QString offered = QStringLiteral("%1/%2_%3.%4")
                                .arg(host_.targetFolder(), picture.completeBaseName())
                                .arg(thumbnailNumber_)
                                .arg(suffix);
    const QString file
        = QFileDialog::getSaveFileName(this, QString(), offered, tr("Window 位图 (.bmp) (*)"));
    if (file.isEmpty())
        return;
    if (Status written = writeResult(file); !written) {
        QMessageBox::critical(this, QStringLiteral("Zelmorand"),
            widgets::failureText(tr("无法保存 %1。").arg(file), written.error()));
        return;
    }
    // Counted only after a successful save, so a cancelled or failed one offers the same number
    // again. autoSave shares this counter.
    ++thumbnailNumber_;
}

void EffectsChooser::autoSave()
{
    if (result_.empty())
        return;
    const QFileInfo picture(host_.pictureFile());
    const QString suffix = picture.suffix().isEmpty() ? QStringLiteral("bmp") : picture.suffix();
    // The next number whose file does not exist yet: earlier saves are never overwritten.
    std::filesystem::path target;
    // The number is raised before the test, so it ends one past the name used. Starting at 1 with
    // cat_1.png and cat_2.png present, the loop stops at cat_3.png and leaves the counter at 4.
    // The number counts as used even if the write then fails.
    do {
        target = std::filesystem::path(host_.targetFolder().toStdString())
            / QStringLiteral("%1_%2.%3")
                  .arg(picture.completeBaseName())
                  .arg(thumbnailNumber_)
                  .arg(suffix)
                  .toStdString();
        ++thumbnailNumber_;
    } while (std::filesystem::exists(target));
    const QString path = QString::fromStdString(target.string());
    if (Status written = writeResult(path); !written)
        QMessageBox::critical(this, QStringLiteral("Zelmorand"),
            widgets::failureText(tr("无法保存 %1。").arg(path), written.error()));
}

} // namespace zel::effects
