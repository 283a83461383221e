// The effects chooser: a tree of every effect of the catalogue, the controls of the chosen
// effect's layout, the original sample beside a live preview, and Apply, which runs the same
// effect on the whole picture and hands it back as one undo step. Previews and Apply run off the
// window's thread; the preview only ever works on the small sample, and Apply shows how far it is
// and stops on Escape.
#pragma once

#include "effects/catalogue/Catalogue.h"
#include "effects/chooser/EffectsHost.h"
#include "magick/Image.h"

#include <QDialog>
#include <QFutureWatcher>

#include <array>
#include <memory>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTreeWidget;
class QTreeWidgetItem;

namespace zel::effects {

class EffectsChooser : public QDialog
{
    Q_OBJECT
public:
    // `code` chooses the item selected first (-1: the colour category).
    EffectsChooser(EffectsHost& host, int code, QWidget* parent);
    ~EffectsChooser() override;

    // The row of the selected item, or nullptr for a category.
    const EffectRow* selectedEffect() const { return row_; }
    bool applyEnabled() const;

private:
    void buildControls();
    void fillTree(int code);
    void selectionChanged();
    void hideParameters();
    void showLayout(Layout layout);
    EffectValues currentValues() const;
    void preview(int firstValue = -1);
    void previewFinished();
    void showPreview(const magick::Image& result);
    void apply();
    void pickColour(Rgba& colour, QPushButton* swatch);
    void paintSwatch(QPushButton* swatch, Rgba colour);
    void chooseProfile();
    bool chooseOverlay();
    void normalizeAgain();
    void saveThumbnail();
    void autoSave();
    Status writeResult(const QString& path);

    EffectsHost& host_;
    magick::Image sample_;
    magick::Image overlay_;
    magick::Image result_;
    QByteArray sourceProfile_;
    QByteArray targetProfile_;
    const EffectRow* row_ = nullptr;
    EffectValues values_;
    int thumbnailNumber_ = 1;
    int generation_ = 0;
    uint32_t seed_ = 1;

    QTreeWidget* tree_ = nullptr;
    QLabel* originalPane_ = nullptr;
    QLabel* previewPane_ = nullptr;
    std::array<QLabel*, 4> labels_{};
    std::array<QSlider*, 4> sliders_{};
    std::array<QLabel*, 4> readouts_{};
    QLabel* colour1Label_ = nullptr;
    QPushButton* colour1Swatch_ = nullptr;
    QPushButton* colour1Button_ = nullptr;
    QLabel* colour2Label_ = nullptr;
    QPushButton* colour2Swatch_ = nullptr;
    QPushButton* colour2Button_ = nullptr;
    QPushButton* singleSwatch_ = nullptr;
    QPushButton* swatchA_ = nullptr;
    QPushButton* swatchB_ = nullptr;
    QPushButton* stepUp_ = nullptr;
    QPushButton* stepDown_ = nullptr;
    QPushButton* normalize_ = nullptr;
    QLabel* profileLabel_ = nullptr;
    QLineEdit* profilePath_ = nullptr;
    QPushButton* profileButton_ = nullptr;
    QRadioButton* shearFirst_ = nullptr;
    QRadioButton* shearSecond_ = nullptr;
    QComboBox* channels_ = nullptr;
    QLabel* progress_ = nullptr;
    QPushButton* applyButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* autoSaveButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    // Futures need copyable results: the outcome travels in a shared pointer.
    using Outcome = std::shared_ptr<Result<magick::Image>>;
    QFutureWatcher<Outcome> previewWatcher_;
};

} // namespace zel::effects
