// FormDialog: a dialog whose body is one Form. It loads the settings when shown, and on OK checks
// the rules and stores; Cancel stores nothing. FormSheet is the same with a tab for each page.
#pragma once

#include "widgets/Form.h"

#include <QDialog>

#include <memory>
#include <vector>

class QDialogButtonBox;
class QTabWidget;
class QVBoxLayout;

namespace zel::widgets {

class FormDialog : public QDialog
{
    Q_OBJECT
public:
    FormDialog(const QString& title, QWidget* parent);
    ~FormDialog() override;

    Form& form() { return *form_; }
    QDialogButtonBox* buttons() const { return buttons_; }

    void accept() override;
    // The text of the last refused OK; empty when OK was taken.
    QString refusal() const { return refusal_; }

protected:
    void showEvent(QShowEvent* event) override;
    // Called after the values are stored; a dialog that must also do something on OK adds it here.
    virtual void stored() { }

private:
    // Fills the controls from the values the first time the dialog is shown or accepted.
    void loadOnce();

    std::unique_ptr<Form> form_;
    QDialogButtonBox* buttons_;
    bool loaded_ = false;
    QString refusal_;
};

class FormSheet : public QDialog
{
    Q_OBJECT
public:
    FormSheet(const QString& title, QWidget* parent);
    ~FormSheet() override;

    Form& page(const QString& title);
    QTabWidget* tabs() const { return tabs_; }

    void accept() override;
    QString refusal() const { return refusal_; }

protected:
    void showEvent(QShowEvent* event) override;
    virtual void stored() { }

private:
    void loadOnce();

    QTabWidget* tabs_;
    std::vector<std::unique_ptr<Form>> pages_;
    bool loaded_ = false;
    QString refusal_;
};

} // namespace zel::widgets
