/*
 * Drives TemplateDesigner and ReportPreview as real widgets. A designer opens a template file,
 * parses the editor text again on refresh or save, lists faults and marks their lines in the
 * editor, and can revert to the file. It asks through Messages before saving a faulty template or
 * closing with unsaved edits. MessageRecorder captures those questions and gives back the answers
 * queued before each action. The preview test lays out a two-page report and checks that the
 * dialog shows both pages, takes the copy count and offers PDF export.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "core/Messages.h"
#include "core/report/ui/ReportPreview.h"
#include "core/report/ui/TemplateDesigner.h"

using namespace lanze;

namespace {
// "band data" sits on the fourth line, which the fault test below depends on.
const QByteArray kTemplate = QByteArray(R"(page width=75 height=60
band title height=10
text x=0 y=0 w=71 h=6 size=12 bold "[公司名称]"
band data height=6
text x=0 y=0 w=50 h=5 "[产品名称]"
)");

QByteArray readAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, so the comparisons fail rather than throw.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

TEST(TemplateDesigner, MarksFaultsKeepsThemFromTheFileUnlessConfirmedAndReverts) {
    MessageRecorder messages;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("自定义报表.frf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kTemplate);
    f.close();

    TemplateDesigner designer(path);
    designer.show();
    EXPECT_TRUE(designer.lastLoad().ok());
    EXPECT_FALSE(designer.previewImage().isNull());
    // A good template still fills the fault list with one entry, the "no errors" text.
    EXPECT_EQ(designer.faults()->count(), 1);
    EXPECT_EQ(designer.faults()->item(0)->text(), QStringLiteral("没有错误"));

    // A fault on line 4 is listed with its line and marked in the editor.
    designer.editor()->setPlainText(
        QString::fromUtf8(kTemplate).replace(QStringLiteral("band data"), QStringLiteral("band dta")));
    designer.refresh();
    ASSERT_FALSE(designer.lastLoad().ok());
    ASSERT_EQ(designer.faults()->count(), 1);
    EXPECT_TRUE(designer.faults()->item(0)->text().contains(QStringLiteral("第 4 行")));
    ASSERT_EQ(designer.editor()->extraSelections().size(), 1);
    EXPECT_EQ(designer.editor()->extraSelections()[0].cursor.blockNumber(), 3);

    // Screenshots are taken only when the environment variable names a folder.
    if (const char* shots = getenv("LANZE_SCREENSHOTS")) {
        designer.grab().save(
            QDir(QString::fromLocal8Bit(shots)).filePath(QStringLiteral("designer-fault.png")));
    }

    // Saving a faulty template asks first; Cancel leaves the file as it was.
    messages.answerNext(false);
    EXPECT_FALSE(designer.save());
    EXPECT_EQ(readAll(path), kTemplate);
    EXPECT_TRUE(messages.last().contains(QStringLiteral("错误")));

    // A good edit is saved as typed.
    const QString edited =
        QString::fromUtf8(kTemplate).replace(QStringLiteral("h=6 size=12"), QStringLiteral("h=8 size=16"));
    designer.editor()->setPlainText(edited);
    // A template without faults saves with no question asked, written as UTF-8, and the modified
    // flag clears.
    EXPECT_TRUE(designer.save());
    EXPECT_EQ(readAll(path), edited.toUtf8());
    EXPECT_FALSE(designer.isModified());

    // Revert throws away what was typed since.
    designer.editor()->setPlainText(QStringLiteral("nonsense"));
    // Revert reloads the file as last saved and parses it again, so lastLoad is good once more.
    designer.revert();
    EXPECT_EQ(designer.editor()->toPlainText(), edited);
    EXPECT_TRUE(designer.lastLoad().ok());
    if (const char* shots = getenv("LANZE_SCREENSHOTS")) {
        designer.grab().save(QDir(QString::fromLocal8Bit(shots)).filePath(QStringLiteral("designer.png")));
    }
}

TEST(TemplateDesigner, ClosingWithUnsavedEditsAsksToSaveDiscardOrStay) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("自定义报表.frf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kTemplate);
    f.close();
    const QString edited =
        QString::fromUtf8(kTemplate).replace(QStringLiteral("h=6 size=12"), QStringLiteral("h=8 size=16"));

    // Each way out of the window: 关闭 (reject), the title bar (close), Esc.
    const std::vector<std::function<void(TemplateDesigner&)>> closers = {
        [](TemplateDesigner& d) { d.reject(); },
        [](TemplateDesigner& d) { d.close(); },
        [](TemplateDesigner& d) { QTest::keyClick(&d, Qt::Key_Escape); },
    };
    for (size_t way = 0; way < closers.size(); ++way) {
        MessageRecorder messages;
        TemplateDesigner designer(path);
        designer.show();
        designer.editor()->setPlainText(edited);

        // Stay keeps the window open with the edit intact, after exactly one save question.
        messages.answerSaveNext(Messages::SaveChoice::Stay);
        closers[way](designer);
        EXPECT_TRUE(designer.isVisible()) << way;
        EXPECT_EQ(designer.editor()->toPlainText(), edited) << way;
        ASSERT_EQ(messages.shown().size(), 1u) << way;
        EXPECT_EQ(messages.shown()[0].kind, Messages::Kind::SaveQuestion);

        // Discard closes the window and leaves the file as originally written.
        messages.answerSaveNext(Messages::SaveChoice::Discard);
        closers[way](designer);
        EXPECT_FALSE(designer.isVisible()) << way;
        EXPECT_EQ(readAll(path), kTemplate) << way;
    }

    MessageRecorder messages;
    TemplateDesigner designer(path);
    designer.show();
    designer.editor()->setPlainText(edited);
    // Save writes the edit to the file before the window closes.
    messages.answerSaveNext(Messages::SaveChoice::Save);
    designer.close();
    EXPECT_FALSE(designer.isVisible());
    EXPECT_EQ(readAll(path), edited.toUtf8());

    // Nothing typed: it closes without asking.
    TemplateDesigner untouched(path);
    untouched.show();
    // The recorder is cleared so only a question from closing the untouched designer could be
    // counted.
    messages.clear();
    untouched.close();
    EXPECT_FALSE(untouched.isVisible());
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST(ReportPreview, ShowsEveryPageAndOffersPdfExport) {
    const TemplateLoad load = TemplateParser::parse(QString::fromUtf8(kTemplate), QStringLiteral("预览.frf"));
    ASSERT_TRUE(load.ok());
    ReportTemplate t = *load.report;
    // Lengthening the first page for 3 lines and then laying out 12 rows gives two pages.
    t.lengthenFirstPage(ReportTemplate::extraLengthForLines(22, 3));
    ReportRows rows;
    rows.columns = {QStringLiteral("产品名称")};
    for (int i = 0; i < 12; ++i) {
        rows.rows.append({QStringLiteral("菜%1").arg(i)});
    }
    const LaidOutReport report =
        ReportLayout::layOut(t, VariableMap{{QStringLiteral("公司名称"), QStringLiteral("岚泽小馆")}}, rows);
    ASSERT_EQ(report.pages.size(), 2u);
    QPrinter printer(QPrinter::HighResolution);
    // The copy count handed to create ends up on the printer.
    auto dialog = ReportPreview::create(report, printer, 2);
    dialog->show();
    // Processing events lets the dialog build its preview before the pages are counted.
    QApplication::processEvents();
    EXPECT_EQ(printer.copyCount(), 2);
    auto* pages = dialog->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->pageCount(), 2);
    const auto actions = dialog->findChildren<QAction*>();
    // PDF export is found as a child action with the label 导出PDF.
    EXPECT_TRUE(std::any_of(actions.begin(), actions.end(),
                            [](QAction* a) { return a->text() == QStringLiteral("导出PDF"); }));
    if (const char* shots = getenv("LANZE_SCREENSHOTS")) {
        pages->setViewMode(QPrintPreviewWidget::AllPagesView);
        QApplication::processEvents();
        dialog->grab().save(QDir(QString::fromLocal8Bit(shots)).filePath(QStringLiteral("preview.png")));
    }
}
