// How sources of nineteen kinds are read: which frames, pages, layers, at which size. A list of
// the kinds on the left and the controls of the chosen kind on the right.
#pragma once

#include "core/settings/Settings.h"
#include "widgets/Form.h"

#include <QDialog>

#include <memory>
#include <vector>

class QListWidget;
class QStackedWidget;

namespace zel::options {

class ReadingSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    ReadingSettingsDialog(core::Settings& settings, QWidget* parent);
    ~ReadingSettingsDialog() override;

    void accept() override;
    QString refusal() const { return refusal_; }
    // Shows the kind of this row of the list.
    void showKind(int row);

protected:
    void showEvent(QShowEvent* event) override;

private:
    widgets::Form& kind(const QString& name);
    void declare(core::Settings& settings);
    void storeSizes();

    QListWidget* kinds_;
    QStackedWidget* pages_;
    std::vector<std::unique_ptr<widgets::Form>> forms_;
    core::Settings& settings_;
    // "Ask" for RAW, RGB and YUV, kept apart from the sizes until OK.
    int askRaw_;
    int askRgb_;
    int askYuv_;
    bool loaded_ = false;
    QString refusal_;
};

} // namespace zel::options
