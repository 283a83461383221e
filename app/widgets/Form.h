// The form binder: a dialog declares which setting each control edits, and the binder loads the
// controls from the settings, validates them and stores them back on OK. Qt's layouts place them.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QFormLayout;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace zel::widgets {

struct Range
{
    int minimum = 0;
    int maximum = 100;
};

class Form;

// A row of a list that stands for a stored code or name.
struct Coded
{
    QString text;
    int code;
};

struct Named
{
    QString text;
    std::string name;
};

// The icon of the box that shows a control's refusal.
enum class RefusalIcon
{
    Information,
    Warning,
    Error
};

// One bound control. Returned by the Form's builders so that a declaration can go on:
// form.check(...).enabledBy(other).
class FormField
{
public:
    QWidget* editor() const { return editor_; }
    // Enabled only while `check` is ticked (or, for a choice, while its row is not 0).
    FormField& enabledBy(FormField& check);
    // Enabled only while `check` is not ticked.
    FormField& disabledBy(FormField& check);
    // Enabled only while `test` holds for what `other` shows now (see current()).
    FormField& enabledWhen(FormField& other, std::function<bool(int)> test);
    // Refuses OK with `refusal` while this text field is empty or this number is 0.
    FormField& required(const QString& refusal);
    // What the control shows now: a check 0 or 1, a list its row or code, a number its value.
    int current() const { return current_ ? current_() : 0; }
    // A rule checked on OK; a non-empty text refuses OK, shows it and focuses this control.
    FormField& rule(std::function<QString()> check);
    // The icon that this control's refusal is shown with; information unless given.
    FormField& refusedWith(RefusalIcon icon);
    FormField& tip(const QString& text);
    // The title of the chooser that a path field's browse button opens.
    FormField& browseTitle(const QString& title);
    // Shown greyed: a control that no action of the program is given to yet.
    FormField& inactive();
    // True while a check box is ticked or a choice is on a row other than 0.
    bool isOn() const;

private:
    friend class Form;

    QWidget* editor_ = nullptr;
    QWidget* label_ = nullptr;
    std::function<void()> load_;
    std::function<void()> store_;
    std::function<QString()> rule_;
    RefusalIcon refusalIcon_ = RefusalIcon::Information;
    std::function<bool()> on_;
    std::function<int()> current_;
    std::shared_ptr<QString> browseTitle_;
    std::vector<std::function<void()>> onChange_;
    // All must hold for the control to be enabled.
    std::vector<std::function<bool()>> conditions_;
    void changed();
    void when(FormField& source, std::function<bool()> condition);
    void refresh();
};

class Form
{
public:
    explicit Form(QWidget* page);
    ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    QWidget* page() const { return page_; }

    // A framed group of the controls that follow, until the next group() or endGroup().
    void group(const QString& title);
    void endGroup();
    // A line of text that edits nothing.
    void note(const QString& text);
    // A control of the dialog's own, which the binder does not load or store, on a line of its
    // own in the current group.
    void widget(QWidget* control);
    // The next control (or widget) goes on the same line as the one before, after its label if it
    // has one (a unit beside its number, the height after "x" and the width, a "..." button).
    void besidePrevious() { besidePrevious_ = true; }

    FormField& check(const QString& label, int& value);
    FormField& check(const QString& label, bool& value);
    // A number outside the range shows the nearest end; OK with the field left there keeps it.
    FormField& slider(const QString& label, int& value, Range range);
    FormField& spin(const QString& label, int& value, Range range, const QString& suffix = {});
    FormField& number(
        const QString& label, double& value, double minimum, double maximum, int decimals);
    FormField& text(const QString& label, std::string& value, int maximumLength = 0);
    FormField& text(std::string& value, int maximumLength = 0)
    {
        return text(QString(), value, maximumLength);
    }
    // A text of several lines, with a vertical scroll bar; `rows` lines show at once.
    FormField& lines(const QString& label, std::string& value, int maximumLength, int rows = 3);
    // A drop-down list; `value` is the row. A stored row outside the list shows no row, and OK
    // with no row chosen keeps the stored value.
    FormField& choice(const QString& label, int& value, const QStringList& rows);
    // A drop-down list whose rows stand for stored codes. A code that no row has shows the row
    // `fallback` (none when -1), the row that writes what that code does; OK with no row chosen,
    // or with that row still shown, keeps the stored code.
    FormField& codes(
        const QString& label, int& value, const std::vector<Coded>& rows, int fallback = -1);
    // A drop-down list whose rows stand for stored names, compared without regard to case.
    FormField& names(const QString& label, std::string& value, const std::vector<Named>& rows);
    // Radio buttons; `value` is the index of the one chosen.
    FormField& radios(const QString& label, int& value, const QStringList& rows);
    // Radio buttons that stand for stored codes, as `codes` does.
    FormField& codeRadios(
        const QString& label, int& value, const std::vector<Coded>& rows, int fallback = -1);
    // "All" or a range "from" - "to" of frames or pages. `choice` holds `allCode` for all and
    // `rangeCode` for the range; any other code, or ends of 0 and 0, shows all. A range whose
    // start lies after its end is refused with `refusal`.
    struct RangeCodes
    {
        int all;
        int range;
    };
    FormField& pageRange(const QString& allText, const QString& fromText, const QString& toText,
        int& choice, RangeCodes codes, int& from, int& to, Range range, const QString& refusal);
    // A colour as stored: 0x00BBGGRR, -1 for none when `allowNone` is set.
    FormField& colour(const QString& label, int& value, bool allowNone = false);
    // A file or folder path with a browse button.
    enum class PathKind
    {
        OpenFile,
        SaveFile,
        Folder
    };
    FormField& path(
        const QString& label, std::string& value, PathKind kind, const QString& filter = {});

    void load();
    // The first refusal, with its control focused; empty when all is well.
    QString validate();
    // The icon of the last refusal that validate() gave.
    RefusalIcon refusalIcon() const { return refusalIcon_; }
    void store();

private:
    FormField& add(const QString& label, QWidget* editor, std::unique_ptr<FormField> field);
    QFormLayout* currentLayout();
    // Puts the last control into a line of its own place and gives that line.
    QHBoxLayout* lineOfPrevious();
    // Once the page is whole: spare height goes below the last control.
    void closeColumn();

    QWidget* page_;
    QVBoxLayout* column_;
    QFormLayout* layout_ = nullptr;
    bool besidePrevious_ = false;
    bool closed_ = false;
    std::vector<std::unique_ptr<FormField>> fields_;
    RefusalIcon refusalIcon_ = RefusalIcon::Information;
};

} // namespace zel::widgets
