// The dialogs of the user's own filters: the 1 x 1 and 3 x 3 filter dialogs, where a preset is
// picked, its numbers edited, tried on the picture as often as wanted and saved under a name; and
// the list of saved filters. Tries build on each other and are shown without touching the
// history; OK hands every try over as an undo step, Undo and Cancel drop them.
#pragma once

#include "effects/filters/OwnFilters.h"

#include <QDialog>
#include <QImage>

#include <array>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace zel::effects {

// The picture that a filter dialog works on (the viewer's current version and its display).
class FilterTarget
{
public:
    virtual ~FilterTarget() = default;
    virtual const QImage& current() const = 0;
    virtual void showTrial(const QImage* trial) = 0;
    virtual void pushEdit(QImage edited) = 0;
};

// The tries of one dialog.
class FilterTries
{
public:
    explicit FilterTries(FilterTarget& target)
        : target_(target)
    {
    }
    void tryFilter(const OwnFilter& filter);
    void undo();
    void keep();
    size_t count() const { return tries_.size(); }

private:
    FilterTarget& target_;
    std::vector<QImage> tries_;
};

class OwnFilterDialog : public QDialog
{
    Q_OBJECT
public:
    // `matrix` is 1 for the point filter, 3 for the 3 x 3 filter.
    OwnFilterDialog(int matrix, FilterTarget& target, std::filesystem::path file, QWidget* parent);

    OwnFilter filter() const;
    void choosePreset(int row);
    void test();
    void undo();
    void save();
    void accept() override;
    void reject() override;

private:
    int matrix_;
    FilterTries tries_;
    std::filesystem::path file_;
    QComboBox* presets_ = nullptr;
    QLineEdit* multiplier_ = nullptr;
    QLineEdit* divisor_ = nullptr;
    QLineEdit* bias_ = nullptr;
    std::array<QSpinBox*, 9> kernel_{};
};

class SavedFiltersDialog : public QDialog
{
    Q_OBJECT
public:
    SavedFiltersDialog(FilterTarget& target, std::filesystem::path file, QWidget* parent);

    int rows() const;
    void test();
    void remove();
    void accept() override;
    void reject() override;

private:
    void showSelected();

    FilterTries tries_;
    OwnFilterFile file_;
    QListWidget* list_ = nullptr;
    QLineEdit* type_ = nullptr;
    QLineEdit* matrix_ = nullptr;
};

} // namespace zel::effects
