// The base of the edit dialogs: "测试" shows the result of the dialog's operation on the current
// version in the viewer (or on a sample in the dialog's own preview) without touching the history,
// "撤消" takes the trial back, "确定" hands one result over as one undo step and "取消" leaves the
// picture as it was. Each trial starts from the current version, never from an earlier trial.
#pragma once

#include "base/Result.h"

#include <QDialog>
#include <QImage>

#include <optional>

class QPushButton;
class QVBoxLayout;

namespace zel::viewer {

// What an edit dialog works on: the viewer's current version and its display.
class EditTarget
{
public:
    virtual ~EditTarget() = default;
    virtual const QImage& current() const = 0;
    virtual void showTrial(const QImage* trial) = 0;
    virtual void pushEdit(QImage edited) = 0;
};

class EditDialog : public QDialog
{
    Q_OBJECT
public:
    EditDialog(const QString& title, EditTarget& target, QWidget* parent, bool withTest = true);

    void accept() override;
    void reject() override;
    bool tested() const { return tested_; }

public slots:
    void test();
    void undoTest();

protected:
    QVBoxLayout* body() const { return body_; }
    // The two trial buttons (null without them), for a dialog that names or keeps them otherwise.
    QPushButton* testButton() const { return testButton_; }
    QPushButton* undoButton() const { return undoButton_; }
    // The dialog's operation on one picture; an error is shown and keeps the dialog open.
    virtual Result<QImage> apply(const QImage& picture) = 0;
    // Puts the controls back after Undo.
    virtual void resetControls() { }
    // A trial is the operation on the current version, shown in the viewer; a dialog with a
    // preview of its own tries a sample instead and shows the trial (null: none) itself.
    virtual Result<QImage> trial() { return apply(target_.current()); }
    virtual void showTrial(const QImage* trial) { target_.showTrial(trial); }
    const EditTarget& target() const { return target_; }

private:
    // The operation, run off the window's thread; nothing when Escape stopped it.
    std::optional<Result<QImage>> run(bool forTrial);
    void showError(const Error& error);

    EditTarget& target_;
    QVBoxLayout* body_;
    QPushButton* testButton_ = nullptr;
    QPushButton* undoButton_ = nullptr;
    bool tested_ = false;
    QImage trial_;
};

} // namespace zel::viewer
