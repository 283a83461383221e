/*
 * Builds settings pages whose controls are tied to the caller's variables. Each kind of field
 * makes its control and a FormField with closures that load, store and, where needed, check or
 * report its state; add() places the control and keeps the field. The closures hold references, so
 * the variables must outlive the form's use. A page is built first, then load() fills the
 * controls, validate() looks for a refusal and store() writes back. Changes travel through
 * changed() to dependent fields, whose refresh() enables or disables them.
 */
#include "widgets/Form.h"

#include "widgets/StoredColour.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>

namespace zel::widgets {

namespace {

// A negative number stands for no colour and shows a word instead. Text and style are both set in
// either case, so nothing of the previous state remains.
void paintSwatch(QPushButton* button, int stored)
{
    if (stored < 0) {
        button->setText(QObject::tr("无"));
        button->setStyleSheet({});
        return;
    }
    button->setText({});
    button->setStyleSheet(
        QStringLiteral("background-color: %1; min-width: 48px;").arg(fromStored(stored).name()));
}

// Room for a path or a line of text to be read whole, whatever the rest of the dialog needs.
void leaveRoomFor(QLineEdit* edit, int characters)
{
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * characters);
}

constexpr int pathCharacters = 32;
constexpr int textCharacters = 24;

} // namespace

// A callback is usually the refresh() of a dependent field, which calls changed() in turn, so a
// change runs down a whole chain of fields. Dependencies must not form a circle, as the calls
// would then never end.
void FormField::changed()
{
    for (const auto& notify : onChange_)
        notify();
}

bool FormField::isOn() const
{
    // A field without an on/off state counts as on.
    return on_ ? on_() : true;
}

// Conditions add up: the field is enabled only while each of them holds. The source keeps a plain
// pointer to this field, which stays good because the form holds its fields through unique_ptr, so
// they do not move when the list grows.
void FormField::when(FormField& source, std::function<bool()> condition)
{
    conditions_.push_back(std::move(condition));
    source.onChange_.push_back([this] { refresh(); });
    refresh();
}

void FormField::refresh()
{
    bool enabled = true;
    for (const auto& condition : conditions_)
        enabled = enabled && condition();
    editor_->setEnabled(enabled);
    if (label_)
        label_->setEnabled(enabled);
    // Passed on even if nothing changed here, because dependent fields may look at whether this
    // editor is enabled.
    changed();
}

FormField& FormField::enabledBy(FormField& check)
{
    // The check must be enabled as well as on. If A switches B off, a field enabled by B is
    // disabled too, although B's box may still be ticked.
    when(check, [&check] { return check.isOn() && check.editor_->isEnabled(); });
    return *this;
}

FormField& FormField::disabledBy(FormField& check)
{
    // Looks only at the state of the check, not at whether it is enabled.
    when(check, [&check] { return !check.isOn(); });
    return *this;
}

FormField& FormField::enabledWhen(FormField& other, std::function<bool(int)> test)
{
    // The test is copied into the condition, while the other field is held by reference. A
    // disabled field fails the condition whatever its value.
    when(other, [&other, test] { return test(other.current()) && other.editor_->isEnabled(); });
    return *this;
}

FormField& FormField::required(const QString& refusal)
{
    // The editor of a path is a row, so its line edit is searched for among the children. A spin
    // box has an inner line edit as well, which is why the rule below asks for the number first.
    // The editor must already be set, so this can be called only on a field that add() has
    // returned.
    auto* edit = qobject_cast<QLineEdit*>(editor_);
    if (!edit)
        edit = editor_->findChild<QLineEdit*>();
    auto* number = qobject_cast<QSpinBox*>(editor_);
    auto* lines = qobject_cast<QPlainTextEdit*>(editor_);
    rule_ = [edit, number, lines, refusal] {
        // For a number, 0 counts as not filled in; for text, blanks alone do.
        if (number)
            return number->value() == 0 ? refusal : QString();
        if (lines)
            return lines->toPlainText().trimmed().isEmpty() ? refusal : QString();
        return edit && edit->text().trimmed().isEmpty() ? refusal : QString();
    };
    return *this;
}

FormField& FormField::refusedWith(RefusalIcon icon)
{
    refusalIcon_ = icon;
    return *this;
}

FormField& FormField::rule(std::function<QString()> check)
{
    // A field has a single rule: this replaces one set by required() or by pageRange(), and a
    // later required() replaces this one.
    rule_ = std::move(check);
    return *this;
}

FormField& FormField::tip(const QString& text)
{
    editor_->setToolTip(text);
    return *this;
}

FormField& FormField::browseTitle(const QString& title)
{
    // Only path() creates the title. The string is shared with the browse button's handler, so a
    // title set after the field was built still reaches the dialog.
    if (browseTitle_)
        *browseTitle_ = title;
    return *this;
}

FormField& FormField::inactive()
{
    // A condition that never holds; as conditions add up, none added later can enable the field
    // again. validate() skips such a field, but store() still writes its value.
    conditions_.push_back([] { return false; });
    refresh();
    return *this;
}

Form::Form(QWidget* page)
    : page_(page)
    , column_(new QVBoxLayout(page))
{
}

Form::~Form() = default;

QFormLayout* Form::currentLayout()
{
    // Made on demand, so that rows added after a group has ended start a new layout below the
    // group's box.
    if (!layout_) {
        layout_ = new QFormLayout;
        layout_->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
        column_->addLayout(layout_);
    }
    return layout_;
}

void Form::group(const QString& title)
{
    auto* box = new QGroupBox(title, page_);
    layout_ = new QFormLayout(box);
    layout_->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    column_->addWidget(box);
}

void Form::endGroup()
{
    // The layout belongs to the group's box and lives on; the form only stops adding to it.
    layout_ = nullptr;
}

// Can be called again with each load(): closed_ is set by the first call, so at most one stretch
// is added.
void Form::closeColumn()
{
    // A page taller than its controls keeps the spare height below them, unless a list or a
    // picture on it can use it: the last group would otherwise stretch into an empty frame.
    if (std::exchange(closed_, true) || (column_->expandingDirections() & Qt::Vertical))
        return;
    column_->addStretch(1);
}

void Form::note(const QString& text)
{
    auto* label = new QLabel(text, page_);
    label->setWordWrap(true);
    currentLayout()->addRow(label);
}

void Form::widget(QWidget* control)
{
    // The wish to stand beside the previous field holds for one control only. It is cleared even
    // when there is no field yet, and the control then gets a row of its own.
    if (std::exchange(besidePrevious_, false) && !fields_.empty())
        lineOfPrevious()->addWidget(control);
    else
        currentLayout()->addRow(control);
}

// Puts a new row widget in the place of the last field's editor and moves that editor into it,
// leaving space for a neighbour. There must be a last field, and its editor must lie in the
// current layout, where it is looked up.
QHBoxLayout* Form::lineOfPrevious()
{
    QWidget* previous = fields_.back()->editor_;
    auto* pair = new QWidget(page_);
    auto* line = new QHBoxLayout(pair);
    line->setContentsMargins(0, 0, 0, 0);
    // replaceWidget() hands back the old layout item, which the caller owns. Deleting it does not
    // delete the editor.
    delete currentLayout()->replaceWidget(previous, pair);
    // A text grows with the line; numbers and lists keep their size, as a pair "640 x 480".
    const bool grows = previous->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
    line->addWidget(previous, grows ? 1 : 0);
    pair->setFocusProxy(previous);
    return line;
}

// Takes over the field and places its editor: beside the previous one, on a full row without a
// label, or behind its label. The order of the calls is also the order in which fields are loaded,
// checked and stored. The returned reference stays good when more fields follow.
FormField& Form::add(const QString& label, QWidget* editor, std::unique_ptr<FormField> field)
{
    field->editor_ = editor;
    if (std::exchange(besidePrevious_, false) && !fields_.empty()) {
        QHBoxLayout* line = lineOfPrevious();
        if (!label.isEmpty()) {
            auto* caption = new QLabel(label, line->parentWidget());
            caption->setBuddy(editor);
            field->label_ = caption;
            line->addWidget(caption);
        }
        line->addWidget(editor);
        // Stretch 0 means that the previous editor keeps its size. The spare width then goes
        // behind the pair, which stays together at the left.
        if (line->stretch(0) == 0)
            line->addStretch(1);
    } else if (label.isEmpty()) {
        currentLayout()->addRow(editor);
    } else {
        auto* caption = new QLabel(label, page_);
        caption->setBuddy(editor);
        field->label_ = caption;
        currentLayout()->addRow(caption, editor);
    }
    fields_.push_back(std::move(field));
    return *fields_.back();
}

// A number other than 0 loads as ticked and is stored as 1, so a 5 becomes 1 once stored.
FormField& Form::check(const QString& label, int& value)
{
    auto* box = new QCheckBox(label, page_);
    auto field = std::make_unique<FormField>();
    // Moving the unique_ptr into add() does not move the field, so this pointer still fits when
    // the box is toggled later.
    FormField* self = field.get();
    field->load_ = [box, &value] { box->setChecked(value != 0); };
    field->store_ = [box, &value] { value = box->isChecked() ? 1 : 0; };
    field->on_ = [box] { return box->isChecked(); };
    field->current_ = [box] { return box->isChecked() ? 1 : 0; };
    QObject::connect(box, &QCheckBox::toggled, box, [self] { self->changed(); });
    return add({}, box, std::move(field));
}

FormField& Form::check(const QString& label, bool& value)
{
    auto* box = new QCheckBox(label, page_);
    auto field = std::make_unique<FormField>();
    FormField* self = field.get();
    field->load_ = [box, &value] { box->setChecked(value); };
    field->store_ = [box, &value] { value = box->isChecked(); };
    field->on_ = [box] { return box->isChecked(); };
    field->current_ = [box] { return box->isChecked() ? 1 : 0; };
    QObject::connect(box, &QCheckBox::toggled, box, [self] { self->changed(); });
    return add({}, box, std::move(field));
}

namespace {

// Loads and stores a number of a slider or spin box. A stored number outside the range is shown
// at the nearest end; OK with the control left there keeps the stored number, which is what the
// writer reads.
template <typename Control>
std::pair<std::function<void()>, std::function<void()>> numberBinding(
    Control* control, int& value, Range range)
{
    // Shared by both closures: loading notes whether the number was out of range, and storing
    // needs to know it.
    auto outside = std::make_shared<bool>(false);
    auto load = [control, &value, outside, range] {
        *outside = value < range.minimum || value > range.maximum;
        control->setValue(value);
    };
    auto store = [control, &value, outside, range] {
        // With a range of 1 to 100, a stored 250 is shown as 100. If the control still says 100,
        // it equals the clamped 250 and the 250 stays; if the user moves it to 80, the 80 is
        // stored.
        if (!*outside || control->value() != std::clamp(value, range.minimum, range.maximum))
            value = control->value();
    };
    return {load, store};
}

} // namespace

FormField& Form::slider(const QString& label, int& value, Range range)
{
    auto* row = new QWidget(page_);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* slider = new QSlider(Qt::Horizontal, row);
    slider->setRange(range.minimum, range.maximum);
    auto* shown = new QSpinBox(row);
    shown->setRange(range.minimum, range.maximum);
    line->addWidget(slider, 1);
    line->addWidget(shown);
    // The two controls drive each other. This comes to rest because valueChanged is sent only when
    // a value really changes.
    QObject::connect(slider, &QSlider::valueChanged, shown, &QSpinBox::setValue);
    QObject::connect(shown, &QSpinBox::valueChanged, slider, &QSlider::setValue);
    row->setFocusProxy(shown);
    auto field = std::make_unique<FormField>();
    // Binding the slider is enough, since the spin box follows it in both directions.
    std::tie(field->load_, field->store_) = numberBinding(slider, value, range);
    FormField& added = add(label, row, std::move(field));
    return added;
}

FormField& Form::spin(const QString& label, int& value, Range range, const QString& suffix)
{
    auto* box = new QSpinBox(page_);
    box->setRange(range.minimum, range.maximum);
    box->setSuffix(suffix);
    auto field = std::make_unique<FormField>();
    std::tie(field->load_, field->store_) = numberBinding(box, value, range);
    field->current_ = [box] { return box->value(); };
    return add(label, box, std::move(field));
}

FormField& Form::number(
    const QString& label, double& value, double minimum, double maximum, int decimals)
{
    auto* box = new QDoubleSpinBox(page_);
    box->setRange(minimum, maximum);
    box->setDecimals(decimals);
    auto field = std::make_unique<FormField>();
    // The box rounds to its decimals and keeps to its range, and the result is what gets stored:
    // with two decimals, 1.234 comes back as 1.23. Unlike the whole numbers above, a value out of
    // range is not preserved.
    field->load_ = [box, &value] { box->setValue(value); };
    field->store_ = [box, &value] { value = box->value(); };
    return add(label, box, std::move(field));
}

FormField& Form::text(const QString& label, std::string& value, int maximumLength)
{
    auto* edit = new QLineEdit(page_);
    // A limit of 0 means none is set here. The limit counts the characters of a QString, not the
    // bytes of the stored UTF-8, which can be more.
    if (maximumLength > 0)
        edit->setMaxLength(maximumLength);
    if (maximumLength == 0 || maximumLength >= textCharacters)
        leaveRoomFor(edit, textCharacters);
    auto field = std::make_unique<FormField>();
    field->load_ = [edit, &value] { edit->setText(QString::fromStdString(value)); };
    field->store_ = [edit, &value] { value = edit->text().toStdString(); };
    return add(label, edit, std::move(field));
}

FormField& Form::lines(const QString& label, std::string& value, int maximumLength, int rows)
{
    auto* edit = new QPlainTextEdit(page_);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab goes to the next control instead of being typed into the text.
    edit->setTabChangesFocus(true);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * textCharacters);
    // Room for the given number of lines plus the margin and the frame on both sides: 3 lines of
    // 17 with a margin of 4 and a frame of 1 give 51 + 8 + 2 = 61.
    edit->setFixedHeight(edit->fontMetrics().lineSpacing() * rows
        + int(edit->document()->documentMargin() * 2) + edit->frameWidth() * 2);
    // Typing or pasting beyond the limit keeps the first characters.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, maximumLength] {
        const QString text = edit->toPlainText();
        // Unlike in text(), a limit of 0 is a real limit here and leaves no text at all.
        if (text.size() <= maximumLength)
            return;
        // Replacing the text would call this handler again, so signals are held back. The cursor
        // would otherwise jump to the start.
        const QSignalBlocker blocker(edit);
        edit->setPlainText(text.left(maximumLength));
        edit->moveCursor(QTextCursor::End);
    });
    auto field = std::make_unique<FormField>();
    field->load_ = [edit, &value] { edit->setPlainText(QString::fromStdString(value)); };
    field->store_ = [edit, &value] { value = edit->toPlainText().toStdString(); };
    return add(label, edit, std::move(field));
}

FormField& Form::choice(const QString& label, int& value, const QStringList& rows)
{
    auto* box = new QComboBox(page_);
    box->addItems(rows);
    auto field = std::make_unique<FormField>();
    FormField* self = field.get();
    field->load_
        = [box, &value] { box->setCurrentIndex(value >= 0 && value < box->count() ? value : -1); };
    // A value without a row, such as 7 among 3 rows, is loaded as no selection, and then the
    // stored value is left alone.
    field->store_ = [box, &value] {
        if (box->currentIndex() >= 0)
            value = box->currentIndex();
    };
    // On means any row but the first, so enabledBy() can be used with a list whose first row
    // stands for nothing.
    field->on_ = [box] { return box->currentIndex() > 0; };
    field->current_ = [box] { return box->currentIndex(); };
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [self] { self->changed(); });
    return add(label, box, std::move(field));
}

FormField& Form::radios(const QString& label, int& value, const QStringList& rows)
{
    auto* box = new QWidget(page_);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QButtonGroup(box);
    for (int index = 0; index < rows.size(); ++index) {
        auto* button = new QRadioButton(rows[index], box);
        if (index == 0)
            box->setFocusProxy(button);
        buttons->addButton(button, index);
        column->addWidget(button);
    }
    auto field = std::make_unique<FormField>();
    FormField* self = field.get();
    // Unlike choice(), a value without a button selects the first one, so with 3 buttons a stored
    // 9 becomes 0 once stored. The lower limit in store_ covers the case of no button checked,
    // where the id is -1.
    field->load_ = [buttons, &value] {
        if (auto* button
            = buttons->button(value >= 0 && value < int(buttons->buttons().size()) ? value : 0))
            button->setChecked(true);
    };
    field->store_ = [buttons, &value] { value = std::max(buttons->checkedId(), 0); };
    field->on_ = [buttons] { return buttons->checkedId() > 0; };
    field->current_ = [buttons] { return buttons->checkedId(); };
    QObject::connect(buttons, &QButtonGroup::idToggled, box, [self] { self->changed(); });
    return add(label, box, std::move(field));
}

FormField& Form::codes(
    const QString& label, int& value, const std::vector<Coded>& rows, int fallback)
{
    auto* box = new QComboBox(page_);
    for (const Coded& row : rows)
        box->addItem(row.text, row.code);
    auto field = std::make_unique<FormField>();
    FormField* self = field.get();
    // Remembers from loading to storing that the value matched no row.
    auto unmatched = std::make_shared<bool>(false);
    field->load_ = [box, &value, fallback, unmatched] {
        const int row = box->findData(value);
        *unmatched = row < 0;
        // The fallback is a row number, not a code.
        box->setCurrentIndex(row >= 0 ? row : fallback);
    };
    // With codes 10 and 20, fallback 0 and a stored 15, row 0 is shown. If it is still selected
    // when storing, the 15 stays; row 1 stores 20. Picking the fallback row on purpose cannot be
    // told apart from leaving it.
    field->store_ = [box, &value, fallback, unmatched] {
        if (box->currentIndex() >= 0 && !(*unmatched && box->currentIndex() == fallback))
            value = box->currentData().toInt();
    };
    // Goes by the position of the row, not by its code.
    field->on_ = [box] { return box->currentIndex() > 0; };
    field->current_ = [box] { return box->currentIndex() >= 0 ? box->currentData().toInt() : -1; };
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [self] { self->changed(); });
    return add(label, box, std::move(field));
}

FormField& Form::names(const QString& label, std::string& value, const std::vector<Named>& rows)
{
    auto* box = new QComboBox(page_);
    for (const Named& row : rows)
        box->addItem(row.text, QString::fromStdString(row.name));
    auto field = std::make_unique<FormField>();
    field->load_ = [box, &value] {
        const QString stored = QString::fromStdString(value);
        // Cleared first, so that an unknown name shows no row and is kept when storing. Names
        // match regardless of case, and storing writes the row's own spelling.
        box->setCurrentIndex(-1);
        for (int row = 0; row < box->count(); ++row) {
            if (box->itemData(row).toString().compare(stored, Qt::CaseInsensitive) == 0) {
                box->setCurrentIndex(row);
                break;
            }
        }
    };
    field->store_ = [box, &value] {
        if (box->currentIndex() >= 0)
            value = box->currentData().toString().toStdString();
    };
    return add(label, box, std::move(field));
}

FormField& Form::codeRadios(
    const QString& label, int& value, const std::vector<Coded>& rows, int fallback)
{
    auto* box = new QWidget(page_);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QButtonGroup(box);
    for (int index = 0; index < int(rows.size()); ++index) {
        auto* button = new QRadioButton(rows[index].text, box);
        if (index == 0)
            box->setFocusProxy(button);
        buttons->addButton(button, index);
        column->addWidget(button);
    }
    // The closures outlive this call, so they take a copy of the codes instead of a reference to
    // the caller's rows.
    std::vector<int> codes;
    for (const Coded& row : rows)
        codes.push_back(row.code);
    auto field = std::make_unique<FormField>();
    FormField* self = field.get();
    auto unmatched = std::make_shared<bool>(false);
    field->load_ = [buttons, codes, &value, fallback, unmatched] {
        // The search runs to the end, so if a code occurs twice the later button is chosen.
        int chosen = fallback;
        for (int index = 0; index < int(codes.size()); ++index)
            if (codes[index] == value)
                chosen = index;
        *unmatched = std::ranges::find(codes, value) == codes.end();
        // An exclusive group does not let its checked button be unchecked, so exclusiveness is
        // lifted while the buttons are cleared. A fallback that names no button then leaves none
        // checked.
        buttons->setExclusive(false);
        for (QAbstractButton* button : buttons->buttons())
            button->setChecked(false);
        buttons->setExclusive(true);
        if (auto* button = buttons->button(chosen))
            button->setChecked(true);
    };
    // As in codes(), an unknown value survives while the fallback button stays checked. The ids
    // are the row numbers given above, so they index the codes directly.
    field->store_ = [buttons, codes, &value, fallback, unmatched] {
        if (buttons->checkedId() >= 0 && !(*unmatched && buttons->checkedId() == fallback))
            value = codes[buttons->checkedId()];
    };
    field->on_ = [buttons] { return buttons->checkedId() > 0; };
    field->current_
        = [buttons, codes] { return buttons->checkedId() >= 0 ? codes[buttons->checkedId()] : -1; };
    QObject::connect(buttons, &QButtonGroup::idToggled, box, [self] { self->changed(); });
    return add(label, box, std::move(field));
}

FormField& Form::pageRange(const QString& allText, const QString& fromText, const QString& toText,
    int& choice, RangeCodes codes, int& from, int& to, Range range, const QString& refusal)
{
    auto* box = new QWidget(page_);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* every = new QRadioButton(allText, box);
    auto* part = new QRadioButton(fromText, box);
    auto* first = new QSpinBox(box);
    auto* last = new QSpinBox(box);
    first->setRange(range.minimum, range.maximum);
    last->setRange(range.minimum, range.maximum);
    grid->addWidget(every, 0, 0, 1, 3);
    grid->addWidget(part, 1, 0);
    grid->addWidget(first, 1, 1);
    grid->addWidget(new QLabel(toText, box), 1, 2, Qt::AlignRight);
    grid->addWidget(last, 1, 3);
    grid->setColumnStretch(4, 1);
    box->setFocusProxy(first);
    auto enable = [part, first, last] {
        first->setEnabled(part->isChecked());
        last->setEnabled(part->isChecked());
    };
    QObject::connect(part, &QRadioButton::toggled, box, enable);
    auto field = std::make_unique<FormField>();
    field->load_ = [=, &choice, &from, &to] {
        // Ends of 0 and 0 name no frame: they read as all.
        const bool ranged = choice == codes.range && !(from == 0 && to == 0);
        (ranged ? part : every)->setChecked(true);
        first->setValue(from);
        last->setValue(to);
        // Needed besides the connection: if the range button was unchecked already, setting the
        // other one sends no toggled signal for it, and the two number boxes would stay enabled.
        enable();
    };
    // When the whole is chosen, the old ends are kept. Ends of 0 and 0 that were loaded as the
    // whole are stored with the code for it.
    field->store_ = [=, &choice, &from, &to] {
        choice = part->isChecked() ? codes.range : codes.all;
        if (part->isChecked()) {
            from = first->value();
            to = last->value();
        }
    };
    // Equal ends are accepted, so 5 to 5 is a valid range; 6 to 5 is refused. With the whole
    // chosen the ends do not matter.
    field->rule_
        = [=] { return part->isChecked() && first->value() > last->value() ? refusal : QString(); };
    return add({}, box, std::move(field));
}

FormField& Form::colour(const QString& label, int& value, bool allowNone)
{
    auto* row = new QWidget(page_);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* swatch = new QPushButton(row);
    // Holds the colour picked so far. The caller's value changes only in store_, so a dialog that
    // is cancelled leaves it untouched.
    auto shown = std::make_shared<int>(value);
    line->addWidget(swatch);
    if (allowNone) {
        auto* none = new QPushButton(QObject::tr("无"), row);
        line->addWidget(none);
        QObject::connect(none, &QPushButton::clicked, swatch, [swatch, shown] {
            *shown = -1;
            paintSwatch(swatch, *shown);
        });
    }
    line->addStretch(1);
    QObject::connect(swatch, &QPushButton::clicked, swatch, [swatch, shown] {
        const QColor chosen
            = QColorDialog::getColor(*shown >= 0 ? fromStored(*shown) : Qt::white, swatch);
        // A cancelled colour dialog returns an invalid colour, and the swatch stays as it was.
        if (chosen.isValid()) {
            *shown = toStored(chosen);
            paintSwatch(swatch, *shown);
        }
    });
    auto field = std::make_unique<FormField>();
    // Where no colour is not allowed, a negative value is shown as 0, and storing writes that 0.
    field->load_ = [swatch, shown, &value, allowNone] {
        *shown = (value < 0 && !allowNone) ? 0 : value;
        paintSwatch(swatch, *shown);
    };
    field->store_ = [shown, &value] { value = *shown; };
    return add(label, row, std::move(field));
}

FormField& Form::path(
    const QString& label, std::string& value, PathKind kind, const QString& filter)
{
    auto* row = new QWidget(page_);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QLineEdit(row);
    auto* browse = new QPushButton(QObject::tr("浏览..."), row);
    leaveRoomFor(edit, pathCharacters);
    line->addWidget(edit, 1);
    line->addWidget(browse);
    row->setFocusProxy(edit);
    auto field = std::make_unique<FormField>();
    // Shared with the click handler below, so that browseTitle() can fill it in later; until then
    // the title is empty.
    field->browseTitle_ = std::make_shared<QString>();
    QObject::connect(
        browse, &QPushButton::clicked, edit, [edit, kind, filter, title = field->browseTitle_] {
            QString chosen;
            if (kind == PathKind::Folder)
                chosen = QFileDialog::getExistingDirectory(edit, *title, edit->text());
            else if (kind == PathKind::OpenFile)
                chosen = QFileDialog::getOpenFileName(edit, *title, edit->text(), filter);
            else
                chosen = QFileDialog::getSaveFileName(edit, *title, edit->text(), filter);
            // A cancelled dialog returns an empty path, which must not wipe out the text.
            if (!chosen.isEmpty())
                edit->setText(chosen);
        });
    field->load_ = [edit, &value] { edit->setText(QString::fromStdString(value)); };
    field->store_ = [edit, &value] { value = edit->text().toStdString(); };
    return add(label, row, std::move(field));
}

void Form::load()
{
    closeColumn();
    for (const auto& field : fields_)
        if (field->load_)
            field->load_();
    // A second pass, once the controls hold their values. During the first, a condition may have
    // looked at a field that was not loaded yet, and a control whose value did not change sends no
    // signal.
    for (const auto& field : fields_)
        field->changed();
}

// Returns the first refusal in the order of the fields, or an empty text if there is none. The
// refused field gets the focus, and its icon is kept for the caller. Disabled fields are passed
// over, so a rule counts only while its field can be edited.
QString Form::validate()
{
    for (const auto& field : fields_) {
        if (!field->rule_ || !field->editor_->isEnabled())
            continue;
        const QString refusal = field->rule_();
        if (!refusal.isEmpty()) {
            field->editor_->setFocus();
            refusalIcon_ = field->refusalIcon_;
            return refusal;
        }
    }
    return {};
}

// Writes disabled fields as well and applies no rules, so validate() has to be asked beforehand.
void Form::store()
{
    for (const auto& field : fields_)
        if (field->store_)
            field->store_();
}

} // namespace zel::widgets
