#include "widgets/FormDialog.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zel::widgets {

namespace {

// The refusal is shown without blocking, so that the focused field stays the one refused.
void showRefusal(QWidget* owner, const QString& refusal)
{
    auto* box = new QMessageBox(
        QMessageBox::Information, QStringLiteral("Zelmorand"), refusal, QMessageBox::Ok, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

QDialogButtonBox* okCancel(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

FormDialog::FormDialog(const QString& title, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    auto* column = new QVBoxLayout(this);
    auto* body = new QWidget(this);
    form_ = std::make_unique<Form>(body);
    column->addWidget(body);
    buttons_ = okCancel(this);
    column->addWidget(buttons_);
}

FormDialog::~FormDialog() = default;

void FormDialog::loadOnce()
{
    if (!loaded_) {
        form_->load();
        loaded_ = true;
    }
}

void FormDialog::showEvent(QShowEvent* event)
{
    loadOnce();
    QDialog::showEvent(event);
}

void FormDialog::accept()
{
    loadOnce();
    refusal_ = form_->validate();
    if (!refusal_.isEmpty()) {
        showRefusal(this, refusal_);
        return;
    }
    form_->store();
    stored();
    QDialog::accept();
}

FormSheet::FormSheet(const QString& title, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    auto* column = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    column->addWidget(tabs_);
    column->addWidget(okCancel(this));
}

FormSheet::~FormSheet() = default;

Form& FormSheet::page(const QString& title)
{
    auto* body = new QWidget(tabs_);
    tabs_->addTab(body, title);
    pages_.push_back(std::make_unique<Form>(body));
    return *pages_.back();
}

void FormSheet::loadOnce()
{
    if (!loaded_) {
        for (const auto& page : pages_)
            page->load();
        loaded_ = true;
    }
}

void FormSheet::showEvent(QShowEvent* event)
{
    loadOnce();
    QDialog::showEvent(event);
}

void FormSheet::accept()
{
    loadOnce();
    for (size_t index = 0; index < pages_.size(); ++index) {
        refusal_ = pages_[index]->validate();
        if (!refusal_.isEmpty()) {
            tabs_->setCurrentIndex(int(index));
            pages_[index]->validate();
            showRefusal(this, refusal_);
            return;
        }
    }
    for (const auto& page : pages_)
        page->store();
    stored();
    QDialog::accept();
}

} // namespace zel::widgets
