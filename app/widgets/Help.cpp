/*
 * Shows help pages from the program's resources in one shared window, and adds the buttons that
 * open it. Both forms of addHelpButton end in showHelp, which makes the window when there is none
 * and then has it load the page.
 */
#include "widgets/Help.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

// The pages live in a resource of this static library, which must be named to be linked.
static void loadHelpPages()
{
    // The macro declares a function, so it must be expanded outside any namespace.
    Q_INIT_RESOURCE(help);
}

namespace zel::widgets {

namespace {

// The help window: one for the program, brought forward for each request.
class HelpWindow : public QDialog
{
public:
    explicit HelpWindow(QWidget* parent)
        : QDialog(parent)
    {
        setWindowTitle(tr("Zelmorand 帮助"));
        auto* column = new QVBoxLayout(this);
        browser_ = new QTextBrowser(this);
        browser_->setOpenLinks(true);
        browser_->setSearchPaths({QStringLiteral(":/help")});
        column->addWidget(browser_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
        column->addWidget(buttons);
        resize(640, 520);
    }

    void show(const QString& topic)
    {
        const QString page
            = QFile::exists(QStringLiteral(":/help/%1.html").arg(topic)) ? topic : help::contents;
        browser_->setSource(QUrl(QStringLiteral("qrc:/help/%1.html").arg(page)));
        QDialog::show();
        raise();
        activateWindow();
    }

private:
    QTextBrowser* browser_;
};

} // namespace

void showHelp(QWidget* parent, const QString& topic)
{
    static const bool loaded = (loadHelpPages(), true);
    (void)loaded;
    // Closing deletes the window, as does the end of its parent; QPointer then turns null and the
    // next request makes a new one.
    static QPointer<HelpWindow> window;
    if (!window) {
        window = new HelpWindow(parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show(topic);
}

void addHelpButton(QDialog& dialog, const QString& topic)
{
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        addHelpButton(*buttons, dialog, topic);
}

QPushButton* addHelpButton(QDialogButtonBox& buttons, QWidget& owner, const QString& topic)
{
    QPushButton* help = buttons.addButton(QObject::tr("帮助"), QDialogButtonBox::HelpRole);
    help->setEnabled(!topic.isEmpty());
    // With the owner as context, the connection ends when the owner is destroyed, so the captured
    // reference is not used after that.
    QObject::connect(
        help, &QPushButton::clicked, &owner, [&owner, topic] { showHelp(&owner, topic); });
    return help;
}

} // namespace zel::widgets
