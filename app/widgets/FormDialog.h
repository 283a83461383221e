// FormDialog: a dialog whose body is one Form. It loads the settings when shown, and on OK checks
// the rules and stores; Cancel stores nothing. FormSheet is the same with a tab for each page.
#pragma once

#include "widgets/Form.h"

#include <QDialog>

#include <memory>
#include <vector>

class QDialogButtonBox;
class QTabWidget;

namespace zel::widgets {

// What FormDialog and FormSheet share: their forms are loaded when the dialog is first shown (or
// accepted), and OK checks them in order and stores them all only when none refuses.
class BoundDialog : public QDialog
{
    Q_OBJECT
public:
    ~BoundDialog() override;

    void accept() override;
    // The text of the last refused OK; empty when OK was taken.
    QString refusal() const { return refusal_; }

protected:
    BoundDialog(const QString& title, QWidget* parent);

    // A form over `body`, which the subclass has placed.
    Form& addForm(QWidget* body);
    Form& formAt(size_t index) { return *forms_[index]; }
    size_t formCount() const { return forms_.size(); }
    void showEvent(QShowEvent* event) override;
    // Called after the values are stored; a dialog that must also do something on OK adds it here.
    virtual void stored() { }
    // Brings the form at `index` into view before its refusal is shown.
    virtual void showForm(size_t index) { (void)index; }

private:
    void loadOnce();

    std::vector<std::unique_ptr<Form>> forms_;
    bool loaded_ = false;
    QString refusal_;
};

class FormDialog : public BoundDialog
{
    Q_OBJECT
public:
    FormDialog(const QString& title, QWidget* parent);
    ~FormDialog() override;

    Form& form() { return *form_; }
    QDialogButtonBox* buttons() const { return buttons_; }

private:
    Form* form_;
    QDialogButtonBox* buttons_;
};

class FormSheet : public BoundDialog
{
    Q_OBJECT
public:
    FormSheet(const QString& title, QWidget* parent);
    ~FormSheet() override;

    Form& page(const QString& title);
    QTabWidget* tabs() const { return tabs_; }

protected:
    void showForm(size_t index) override;

private:
    QTabWidget* tabs_;
    int shownPage_ = 0; // the page that a change of tab leaves
};

} // namespace zel::widgets
