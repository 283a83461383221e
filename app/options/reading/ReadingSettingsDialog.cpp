/*
 * Shows a list of file kinds beside a stack of pages, one form each, that edit how files of that
 * kind are read. The constructor calls declare, which adds the kinds and ties their controls to
 * fields of the caller's settings, so those settings must outlive the dialog. The forms are loaded
 * once, at the first show or in accept if that comes earlier. OK validates every form, stores them
 * all and then corrects the fields that need a special value. A kind's list row, page index and
 * place in forms_ are the same number throughout.
 */
#include "options/reading/ReadingSettingsDialog.h"

#include "options/RunOptions.h"

#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace zel::options {

using widgets::Form;

namespace {

// Frames count from 1 here, so the 0 to 0 that accept stores for "all frames" of some films can't
// be mistaken for a range the user entered.
const widgets::Range frames{1, 1000000};
const widgets::Range pages{0, 100000};

// A function rather than a constant like the ranges above, so that the text is translated when the
// dialog is built, not at program start before a translator can be installed.
QString pageRefusal()
{
    return QObject::tr("请检查“起始页”和“终止页”的数值。");
}

} // namespace

// A stored width of -1 means "ask when reading". The size boxes start at 1 and can't show it, so
// it is split off into a flag of its own: width -1 gives askRaw_ 1, width 640 gives 0. The flags
// must be set before declare ties check boxes to them.
ReadingSettingsDialog::ReadingSettingsDialog(core::Settings& settings, QWidget* parent)
    : QDialog(parent)
    , kinds_(new QListWidget(this))
    , pages_(new QStackedWidget(this))
    , settings_(settings)
    , askRaw_(settings.fromRaw.width == -1 ? 1 : 0)
    , askRgb_(settings.fromRgb.width == -1 ? 1 : 0)
    , askYuv_(settings.fromYuv.width == -1 ? 1 : 0)
{
    setWindowTitle(tr(" 读取设置"));
    auto* column = new QVBoxLayout(this);
    auto* line = new QHBoxLayout;
    kinds_->setMaximumWidth(140);
    line->addWidget(kinds_);
    line->addWidget(pages_, 1);
    column->addLayout(line, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    declare(settings);
    // Connected once all kinds exist, so list and stack already match; the row number is passed
    // straight on as the page index.
    connect(kinds_, &QListWidget::currentRowChanged, pages_, &QStackedWidget::setCurrentIndex);
    kinds_->setCurrentRow(0);
}

ReadingSettingsDialog::~ReadingSettingsDialog() = default;

// Adds one row, one page and one form together; adding to only one of the three would shift every
// later kind against its page. The returned reference stays good while forms_ grows, because the
// vector holds pointers and the forms themselves don't move.
Form& ReadingSettingsDialog::kind(const QString& name)
{
    kinds_->addItem(name);
    auto* box = new QGroupBox(name, pages_);
    auto* holder = new QVBoxLayout(box);
    auto* body = new QWidget(box);
    holder->addWidget(body);
    holder->addStretch(1);
    pages_->addWidget(box);
    forms_.push_back(std::make_unique<Form>(body));
    return *forms_.back();
}

// The order of the kind() calls is the order of the list. Controls are given the fields
// themselves, not copies, and accept and storeSizes later correct the same fields through
// settings_.
void ReadingSettingsDialog::declare(core::Settings& s)
{
    // Films: 0 all frames, 1 the range.
    const Form::RangeCodes film{0, 1};
    const QString allFrames = tr("所有帧");
    const QString fromFrame = tr("起始帧:");
    const QString toFrame = tr("终止帧:");
    kind(tr("ASF / WMV"))
        .pageRange(allFrames, fromFrame, toFrame, s.fromAsf.extract_all, film, s.fromAsf.from_page,
            s.fromAsf.to_page, frames, pageRefusal());
    kind(tr("AVI")).pageRange(allFrames, fromFrame, toFrame, s.fromAvi.extract_all, film,
        s.fromAvi.from_page, s.fromAvi.to_page, frames, pageRefusal());

    auto& camera = kind(tr("摄影机图像"));
    camera.check(tr("使用自动白平衡"), s.cameras.white_balance);
    camera.check(tr("使用摄影机白平衡 (如果可能的话)"), s.cameras.camera_white_balance);
    camera.text(tr("伽马值: (默认: 0.60)"), s.cameras.gamma, 4);
    camera.text(tr("亮度: (默认: 0.85)"), s.cameras.brightness, 4);
    camera.text(tr("红色增益: (默认: 1.00)"), s.cameras.red, 4);
    camera.text(tr("蓝色增益: (默认: 1.00)"), s.cameras.blue, 4);

    kind(tr("DXF")).spin(tr("使用的宽度 (象素):"), s.dxf.width, {0, 100000});

    // GIF: 1 all frames, 0 the range.
    kind(tr("GIF")).pageRange(allFrames, fromFrame, toFrame, s.gif.extract_all, {1, 0},
        s.gif.from_page, s.gif.to_page, frames, tr("请检查“起始帧”和“终止帧”的数值。"));

    auto& hpgl = kind(tr("HPGL"));
    hpgl.spin(tr("旋转:"), s.hpgl.rotation, {0, 359}, tr("°"));
    hpgl.codes(tr("DPI:"), s.hpgl.dpi,
        {{tr("75"), 75}, {tr("100"), 100}, {tr("150"), 150}, {tr("300"), 300}, {tr("600"), 600}},
        3);
    hpgl.check(tr("保持大小"), s.hpgl.keep_size);
    hpgl.check(tr("保持颜色"), s.hpgl.keep_color);

    // Each choice carries its own code, which need not be its position: the first button here
    // stores 1, the second 0.
    kind(tr("ICO")).codeRadios(
        {}, s.ico.extract_all, {{tr("释放所有大小"), 1}, {tr("仅第一个"), 0}}, 0);

    auto& jpm = kind(tr("JPM"));
    jpm.group(tr("释放"));
    auto& allPages = jpm.codeRadios(
        {}, s.jpm.extract_all_pages, {{tr("所有页面"), 1}, {tr("指定页面: (0 = 第一页)"), 0}}, 0);
    // The page number counts from 0 and can be edited only while "specified page" is chosen. The
    // test receives the code of the choice, not its position: that button is second but has code
    // 0.
    jpm.spin({}, s.jpm.extract_this_page, {0, 100000}).enabledWhen(allPages, [](int all) {
        return all == 0;
    });
    jpm.group(tr("要编码的层"));
    jpm.codeRadios({}, s.jpm.extract_layer,
        {{tr("所有可用的"), 0}, {tr("图像"), 1}, {tr("文本"), 2}, {tr("文本 + 图像"), 3}}, 3);
    jpm.group(tr("缩放比率"));
    jpm.text(tr("缩放:"), s.jpm.extract_scale, 4);

    kind(tr("MPG")).pageRange(allFrames, fromFrame, toFrame, s.fromMpeg.extract_all, film,
        s.fromMpeg.from_page, s.fromMpeg.to_page, frames, pageRefusal());

    // Codes 0 to 6 double the size at each step: 96 x 64 times 2 to the power of the code, so code
    // 3 gives 768 x 512. Code 7 is no size but stands for all of them.
    auto& pcd = kind(tr("PCD"));
    pcd.group(tr("默认大小 (宽 x 高)"));
    pcd.codeRadios({}, s.fromPcd.format,
        {{tr("96 x 64"), 0}, {tr("192 x 128"), 1}, {tr("384 x 256"), 2}, {tr("768 x 512"), 3},
            {tr("1536 x 1024"), 4}, {tr("3072 x 2048"), 5}, {tr("6144 x 4096"), 6},
            {tr("使用所有大小"), 7}},
        2);

    const QString allPagesText = tr("所有页面");
    const QString fromPage = tr("起始页:");
    const QString toPage = tr("终止页:");
    // The reverse of the film codes: here 1 means everything and 0 the range. Swapping the two
    // would turn "all" into a range and back.
    const Form::RangeCodes document{1, 0};
    auto& pdf = kind(tr("PDF"));
    pdf.group(tr("分辨率"));
    pdf.spin({}, s.pdf.dpi, {1, 9600}, tr(" 象素/英寸"));
    pdf.group(tr("释放"));
    // PDF pages start at 1, while PS and TIFF use the shared range, which allows 0.
    pdf.pageRange(allPagesText, fromPage, toPage, s.pdf.all_pages, document, s.pdf.from_page,
        s.pdf.to_page, {1, 100000}, pageRefusal());
    // Tied to the run options rather than to the settings object, unlike the other fields of this
    // page.
    pdf.text(tr("密码:"), runOptions().pdfPassword, 255);

    kind(tr("PS")).pageRange(allPagesText, fromPage, toPage, s.ps.all_pages, document,
        s.ps.from_page, s.ps.to_page, pages, pageRefusal());

    kind(tr("PSD")).codeRadios({}, s.psd.one_layer_one_file,
        {{tr("将所有层置入单个文件中"), 1}, {tr("每一层创建一个文件"), 0}}, 0);

    // Ticking "ask" disables both size boxes. The flag passed in must be a member, not a local,
    // because the form still uses it when it is stored in accept.
    const auto sizeOf = [this](const QString& name, int& ask, int& width, int& height) {
        auto& form = kind(name);
        form.note(tr("使用指定的大小 (宽 x 高):"));
        auto& asked = form.check(tr("询问"), ask);
        form.spin(tr("宽:"), width, {1, 100000}).disabledBy(asked);
        form.spin(tr("高:"), height, {1, 100000}).disabledBy(asked);
    };
    sizeOf(tr("RAW"), askRaw_, s.fromRaw.width, s.fromRaw.height);
    sizeOf(tr("RGB"), askRgb_, s.fromRgb.width, s.fromRgb.height);

    kind(tr("TIFF"))
        .pageRange(allPagesText, fromPage, toPage, s.tiff.all_pages, document, s.tiff.from_page,
            s.tiff.to_page, pages, pageRefusal());

    auto& text = kind(tr("TXT"));
    text.group(tr("输入"));
    auto& font = text.text(tr("字体:"), s.fromTxt.font, 259);
    auto* chooseFont = new QPushButton(QStringLiteral("..."));
    text.besidePrevious();
    text.widget(chooseFont);
    auto& size = text.spin(tr("大小:"), s.fromTxt.font_size, {0, 500});
    // The casts are unchecked: they hold only while the font control is edited in a QLineEdit and
    // the size in a QSpinBox. Changing either control's type means changing this too.
    connect(chooseFont, &QPushButton::clicked, this,
        [this, face = static_cast<QLineEdit*>(font.editor()),
            points = static_cast<QSpinBox*>(size.editor())] {
            bool chosen = false;
            // The size box may hold 0, which QFont would take as a request for its default size,
            // so at least 1 is passed.
            const QFont picked = QFontDialog::getFont(
                &chosen, QFont(face->text(), std::max(1, points->value())), this);
            if (!chosen)
                return;
            face->setText(picked.family());
            // Adding 0.5 before the cut to int rounds to the nearest point: 10.5 becomes 11, 10.4
            // becomes 10.
            points->setValue(int(picked.pointSizeF() + 0.5));
        });
    text.check(tr("粗体"), s.fromTxt.bold);
    text.group(tr("输出"));
    text.spin(tr("图像宽度:"), s.fromTxt.image_width, {0, 100000});
    text.spin(tr("图像高度:"), s.fromTxt.image_height, {0, 100000});

    kind(tr("XIF")).pageRange(allFrames, fromFrame, toFrame, s.xif.all_pages, document,
        s.xif.from_page, s.xif.to_page, pages, pageRefusal());
    sizeOf(tr("YUV"), askYuv_, s.fromYuv.width, s.fromYuv.height);
}

void ReadingSettingsDialog::showKind(int row)
{
    kinds_->setCurrentRow(row);
}

// A dialog can get several show events, for example when hidden and shown again. Loading only at
// the first keeps later ones from overwriting what the user has typed.
void ReadingSettingsDialog::showEvent(QShowEvent* event)
{
    if (!loaded_) {
        for (const auto& form : forms_)
            form->load();
        loaded_ = true;
    }
    QDialog::showEvent(event);
}

// Works on a dialog that was never shown too: the forms are loaded first, so that storing doesn't
// write unfilled controls over the settings. After the forms are stored, AVI or ASF with all
// frames chosen and a range of 5 to 20 ends up with 0 to 0.
void ReadingSettingsDialog::accept()
{
    if (!loaded_) {
        for (const auto& form : forms_)
            form->load();
        loaded_ = true;
    }
    // Nothing is stored until every kind is accepted.
    for (size_t index = 0; index < forms_.size(); ++index) {
        refusal_ = forms_[index]->validate();
        if (!refusal_.isEmpty()) {
            showKind(int(index));
            // Run again now that the refused page is in front; the result is ignored, as refusal_
            // already holds the text.
            forms_[index]->validate();
            // open() returns at once, so the box must live on the heap and delete itself when
            // closed. Returning before QDialog::accept keeps the dialog open with the user's
            // entries.
            auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Zelmorand"),
                refusal_, QMessageBox::Ok, this);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
            return;
        }
    }
    for (const auto& form : forms_)
        form->store();
    // Must follow the stores above: they bring the ask flags up to date and write the size boxes'
    // values, which would otherwise replace the -1.
    storeSizes();
    // All frames of an AVI or ASF film keep no range.
    for (auto [choice, from, to] : {std::tuple{&settings_.fromAvi.extract_all,
                                        &settings_.fromAvi.from_page, &settings_.fromAvi.to_page},
             std::tuple{&settings_.fromAsf.extract_all, &settings_.fromAsf.from_page,
                 &settings_.fromAsf.to_page}})
        if (*choice == 0)
            *from = *to = 0;
    QDialog::accept();
}

// With askRaw_ at 1 and boxes showing 640 x 480, both fields become -1, and the next dialog reads
// that width as "ask" again. With the flag at 0 the stored size stays.
void ReadingSettingsDialog::storeSizes()
{
    // Asking at reading time is stored as a size of -1 by -1.
    for (auto [ask, width, height] :
        {std::tuple{askRaw_, &settings_.fromRaw.width, &settings_.fromRaw.height},
            std::tuple{askRgb_, &settings_.fromRgb.width, &settings_.fromRgb.height},
            std::tuple{askYuv_, &settings_.fromYuv.width, &settings_.fromYuv.height}}) {
        if (ask) {
            *width = -1;
            *height = -1;
        }
    }
}

} // namespace zel::options
