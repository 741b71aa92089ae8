/*
 * A dialog for editing a template file as plain text, with a live preview. Each edit restarts a
 * 300 ms single-shot timer. refresh then parses the text, lists the errors and marks their lines,
 * and, when parsing succeeds, lays the template out with sample data and paints its pages into an
 * image. saved_ holds the text last read or saved, and isModified compares the editor against it.
 * revert reloads the file from disk, and reject asks before closing with unsaved edits.
 */
#include "core/report/ui/TemplateDesigner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Messages.h"
#include "core/report/ReportPainter.h"
#include "core/report/ReportTemplates.h"
#include "core/report/SampleReportData.h"
#include "core/store/FileWrite.h"
#include "core/text/Gbk.h"

namespace lanze {

namespace {
// At 110 dpi, an 80 mm wide page is 346 px wide in the preview.
constexpr int kPreviewDpi = 110;
}

TemplateDesigner::TemplateDesigner(const QString& filePath, QWidget* parent)
    : QDialog(parent),
      path_(filePath),
      editor_(new QPlainTextEdit),
      faults_(new QListWidget),
      previewLabel_(new QLabel),
      status_(new QLabel),
      lines_(new QSpinBox),
      saveButton_(new QPushButton(QStringLiteral("保存"))),
      revertButton_(new QPushButton(QStringLiteral("还原"))),
      pause_(new QTimer(this)) {
    setWindowTitle(QStringLiteral("报表设计 - %1").arg(QFileInfo(filePath).fileName()));
    editor_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    faults_->setMaximumHeight(110);

    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(editor_, 1);
    leftLayout->addWidget(new QLabel(QStringLiteral("错误：")));
    leftLayout->addWidget(faults_);

    previewLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* scroll = new QScrollArea;
    scroll->setWidget(previewLabel_);
    scroll->setWidgetResizable(true);
    scroll->setBackgroundRole(QPalette::Dark);
    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* linesRow = new QHBoxLayout;
    linesRow->addWidget(new QLabel(QStringLiteral("预览（示例数据），明细行数：")));
    // From 0 to 50 sample detail lines, starting at 3.
    lines_->setRange(0, 50);
    lines_->setValue(3);
    linesRow->addWidget(lines_);
    linesRow->addStretch();
    rightLayout->addLayout(linesRow);
    rightLayout->addWidget(scroll, 1);

    auto* splitter = new QSplitter;
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    auto* closeButton = new QPushButton(QStringLiteral("关闭"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(status_, 1);
    buttons->addWidget(saveButton_);
    buttons->addWidget(revertButton_);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    resize(1200, 800);

    pause_->setSingleShot(true);
    pause_->setInterval(300);
    connect(pause_, &QTimer::timeout, this, &TemplateDesigner::refresh);
    // Each keystroke restarts the timer, so parsing runs only after typing has paused for 300 ms.
    connect(editor_, &QPlainTextEdit::textChanged, pause_, qOverload<>(&QTimer::start));
    // A change in the line count redraws at once, without the pause.
    connect(lines_, &QSpinBox::valueChanged, this, &TemplateDesigner::refresh);
    connect(faults_, &QListWidget::itemActivated, this, &TemplateDesigner::jumpToFault);
    connect(faults_, &QListWidget::itemClicked, this, &TemplateDesigner::jumpToFault);
    connect(saveButton_, &QPushButton::clicked, this, &TemplateDesigner::save);
    connect(revertButton_, &QPushButton::clicked, this, &TemplateDesigner::revert);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    // Loads the file and draws the first preview.
    revert();
}

void TemplateDesigner::design(const QString& folder, const QString& fileName, QWidget* parent) {
    const QString path = QDir(folder).filePath(fileName);
    // A missing or empty file gets the shipped defaults installed first, the same as when a
    // template is loaded for printing.
    if (FileWrite::missingOrEmpty(path)) {
        QString error;
        ReportTemplates::installMissing(folder, &error);
        if (FileWrite::missingOrEmpty(path)) {
            // If the install reported nothing but the file is still missing, a not-found message
            // is shown instead.
            Messages::current().warning(error.isEmpty() ? QStringLiteral("找不到报表模板文件 %1").arg(path)
                                                        : error);
            return;
        }
    }
    TemplateDesigner designer(path, parent);
    designer.exec();
}

bool TemplateDesigner::isModified() const {
    return editor_->toPlainText() != saved_;
}

void TemplateDesigner::revert() {
    QFile f(path_);
    if (f.open(QIODevice::ReadOnly)) {
        // Saving always writes UTF-8, so a file read here as GBK is written back in another
        // encoding.
        saved_ = Gbk::decodeUtf8OrGbk(f.readAll());
    } else {
        // When the file cannot be read, the editor starts empty and counts as unmodified.
        saved_.clear();
        Messages::current().warning(
            QStringLiteral("无法读取报表模板：%1").arg(QDir::toNativeSeparators(path_)));
    }
    editor_->setPlainText(saved_);
    refresh();
}

void TemplateDesigner::reject() {
    // Escape and the Close button both come here, so unsaved edits are never dropped without
    // asking.
    if (isModified()) {
        switch (Messages::current().askToSave(
            QStringLiteral("模板 %1 已修改，是否保存？").arg(QFileInfo(path_).fileName()))) {
            case Messages::SaveChoice::Save:
                if (!save()) {
                    return;  // not saved (a refused or failed save): the edits stay on screen
                }
                break;
            case Messages::SaveChoice::Discard:
                break;
            case Messages::SaveChoice::Stay:
                return;
        }
    }
    QDialog::reject();
}

bool TemplateDesigner::save() {
    // Refreshes first, so load_ matches the exact text being saved even if the pause timer has not
    // fired yet.
    refresh();
    // A template with errors is saved only after the user confirms.
    if (!load_.ok() &&
        !Messages::current().confirm(QStringLiteral("模板还有错误，保存后将无法打印，仍然保存吗？"))) {
        return false;
    }
    const QString text = editor_->toPlainText();
    QString error;
    if (!FileWrite::replace(path_, text.toUtf8(), &error)) {
        Messages::current().warning(QStringLiteral("无法保存报表模板：%1").arg(error));
        return false;
    }
    // saved_ moves only after a successful write, so a failed save leaves the editor marked as
    // modified.
    saved_ = text;
    status_->setText(QStringLiteral("已保存"));
    return true;
}

void TemplateDesigner::refresh() {
    // Stops any pending timer, so a direct call is not followed by a second refresh.
    pause_->stop();
    const QFileInfo info(path_);
    load_ = TemplateParser::parse(editor_->toPlainText(), info.fileName(), info.absolutePath());
    showFaults();
    QStringList status;
    if (isModified()) {
        status << QStringLiteral("已修改，未保存");
    }
    // The preview is redrawn only when parsing succeeds; with errors, the last good image stays on
    // screen.
    if (load_.ok()) {
        const QStringList unanswered = renderPreview();
        if (!unanswered.isEmpty()) {
            status << QStringLiteral("没有示例值的变量：%1").arg(unanswered.join(QStringLiteral("、")));
        }
    }
    status_->setText(status.join(QStringLiteral("；")));
}

void TemplateDesigner::showFaults() {
    faults_->clear();
    QList<QTextEdit::ExtraSelection> marks;
    for (const TemplateError& e : load_.errors) {
        auto* item = new QListWidgetItem(e.text(), faults_);
        // The line is stored for jumpToFault.
        item->setData(Qt::UserRole, e.line);
        const QTextBlock block = editor_->document()->findBlockByNumber(e.line - 1);
        if (block.isValid()) {
            QTextEdit::ExtraSelection mark;
            mark.format.setBackground(QColor(255, 210, 210));
            mark.format.setProperty(QTextFormat::FullWidthSelection, true);
            mark.cursor = QTextCursor(block);
            marks << mark;
        }
    }
    editor_->setExtraSelections(marks);
    if (load_.ok()) {
        // This item has no line stored, so jumpToFault reads 0 for it, finds no block and does
        // nothing.
        new QListWidgetItem(QStringLiteral("没有错误"), faults_);
    }
}

QStringList TemplateDesigner::renderPreview() {
    // A copy, so lengthening the first page leaves load_ untouched.
    ReportTemplate t = *load_.report;
    const int lines = lines_->value();
    // The first page is lengthened by ReportTemplate::extraLengthForLines for the chosen number of
    // lines.
    t.lengthenFirstPage(ReportTemplate::extraLengthForLines(22, lines));
    const ReportRows sample = SampleReportData::rows();
    ReportRows rows;
    rows.columns = sample.columns;
    for (int i = 0; i < lines; ++i) {
        // Sample rows repeat in turn; with 3 sample rows and 5 lines, the rows used are 0, 1, 2,
        // 0, 1.
        rows.rows.append(sample.rows.at(i % sample.rows.size()));
    }
    const LaidOutReport laidOut = ReportLayout::layOut(t, SampleReportData::variables(), rows);
    const double pxPerMm = kPreviewDpi / 25.4;
    const int gap = 12;
    int width = 0;
    int height = gap;
    for (const LaidOutPage& page : laidOut.pages) {
        width = std::max(width, int(page.width * pxPerMm));
        // Each page adds its height plus a gap, on top of the gap above the first sheet.
        height += int(page.height * pxPerMm) + gap;
    }
    // Keep the preview within a sane size whatever the template claims.
    width = std::clamp(width + 2 * gap, 50, 4000);
    height = std::clamp(height, 50, 12000);
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(kPreviewDpi / 0.0254));
    image.setDotsPerMeterY(int(kPreviewDpi / 0.0254));
    // Grey background, so the gaps between the white sheets stand out.
    image.fill(QColor(0x80, 0x80, 0x80));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    int y = gap;
    for (const LaidOutPage& page : laidOut.pages) {
        const QRect sheet(gap, y, int(page.width * pxPerMm), int(page.height * pxPerMm));
        painter.fillRect(sheet, Qt::white);
        painter.save();
        painter.translate(sheet.topLeft());
        // Clipping keeps items that lie outside the page from drawing over the neighbouring
        // sheets.
        painter.setClipRect(QRect(QPoint(0, 0), sheet.size()));
        ReportPainter::paintPage(painter, laidOut, page);
        painter.restore();
        y += sheet.height() + gap;
        // Stops once past the clamped image height, since further pages would not be visible.
        if (y > height) {
            break;
        }
    }
    painter.end();
    preview_ = image;
    previewLabel_->setPixmap(QPixmap::fromImage(image));
    // Names that neither the sample rows nor the sample variables could fill, for the status line.
    return laidOut.unanswered;
}

void TemplateDesigner::jumpToFault() {
    // Uses the current item, which both clicking and activating set.
    QListWidgetItem* item = faults_->currentItem();
    if (!item) {
        return;
    }
    const int line = item->data(Qt::UserRole).toInt();
    const QTextBlock block = editor_->document()->findBlockByNumber(line - 1);
    if (block.isValid()) {
        editor_->setTextCursor(QTextCursor(block));
        editor_->setFocus();
    }
}

}  // namespace lanze
