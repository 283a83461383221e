#include "widgets/FormDialog.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zel::widgets {

namespace {

// The refusal is shown without blocking, so that the focused field stays the one refused.
void showRefusal(QWidget* owner, const QString& refusal, RefusalIcon icon)
{
    const QMessageBox::Icon shown = icon == RefusalIcon::Error ? QMessageBox::Critical
        : icon == RefusalIcon::Warning                         ? QMessageBox::Warning
                                                               : QMessageBox::Information;
    auto* box
        = new QMessageBox(shown, QStringLiteral("Zelmorand"), refusal, QMessageBox::Ok, owner);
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

BoundDialog::BoundDialog(const QString& title, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
}

BoundDialog::~BoundDialog() = default;

Form& BoundDialog::addForm(QWidget* body)
{
    forms_.push_back(std::make_unique<Form>(body));
    return *forms_.back();
}

void BoundDialog::loadOnce()
{
    if (!loaded_) {
        for (const auto& form : forms_)
            form->load();
        loaded_ = true;
    }
}

void BoundDialog::showEvent(QShowEvent* event)
{
    loadOnce();
    QDialog::showEvent(event);
}

void BoundDialog::accept()
{
    loadOnce();
    for (size_t index = 0; index < forms_.size(); ++index) {
        refusal_ = forms_[index]->validate();
        if (!refusal_.isEmpty()) {
            showForm(index);
            showRefusal(this, refusal_, forms_[index]->refusalIcon());
            return;
        }
    }
    for (const auto& form : forms_)
        form->store();
    stored();
    QDialog::accept();
}

FormDialog::FormDialog(const QString& title, QWidget* parent)
    : BoundDialog(title, parent)
{
    auto* column = new QVBoxLayout(this);
    auto* body = new QWidget(this);
    form_ = &addForm(body);
    column->addWidget(body);
    buttons_ = okCancel(this);
    column->addWidget(buttons_);
}

FormDialog::~FormDialog() = default;

FormSheet::FormSheet(const QString& title, QWidget* parent)
    : BoundDialog(title, parent)
{
    auto* column = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    column->addWidget(tabs_);
    column->addWidget(okCancel(this));
    // A page is checked as it is left: one that refuses a value stays, and says why.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int current) {
        const int left = shownPage_;
        if (left == current || left < 0 || size_t(left) >= formCount())
            return;
        const QString refusal = formAt(size_t(left)).validate();
        if (refusal.isEmpty()) {
            shownPage_ = current;
            return;
        }
        {
            const QSignalBlocker quiet(tabs_);
            tabs_->setCurrentIndex(left);
        }
        formAt(size_t(left)).validate(); // the refused field takes the focus on its own page
        showRefusal(this, refusal, formAt(size_t(left)).refusalIcon());
    });
}

FormSheet::~FormSheet() = default;

Form& FormSheet::page(const QString& title)
{
    auto* body = new QWidget(tabs_);
    tabs_->addTab(body, title);
    return addForm(body);
}

void FormSheet::showForm(size_t index)
{
    tabs_->setCurrentIndex(int(index));
    // The refused field could not take the focus while its page was hidden: check it again.
    formAt(index).validate();
}

} // namespace zel::widgets
