/*
 * Simulates a full disk with FileSizeLimit, which caps file size at kFull bytes while it is in
 * scope. Within that scope each writer must fail and say why, leave no half-written or extra file
 * behind, and keep any old contents. After the scope ends, an empty file left by an interrupted
 * write counts as missing and is written again in full.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/ini/IniFile.h"
#include "core/report/ReceiptForm.h"
#include "core/report/ReportPainter.h"
#include "core/report/ReportTemplates.h"
#include "core/report/SampleReportData.h"
#include "core/report/TemplateParser.h"
#include "core/store/OperationLog.h"
#include "core/store/SkinFile.h"
#include "tests/support/FileFaults.h"

using namespace lanze;
using lanze::test::filesIn;
using lanze::test::FileSizeLimit;

namespace {
// A file that cannot be opened reads as empty, so a missing file and an empty one compare the
// same.
QByteArray readAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// The ASSERTs here only return from this helper, so the calling test keeps running after a failed
// write.
void writeFile(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}
// Far below any of the files written here: the disk "fills up" after these many bytes of a file.
constexpr rlim_t kFull = 16;
}  // namespace

// The failing ensure must name the skin file in its error. The folder must stay empty, which shows
// a partly written skin was removed.
TEST(FullDisk, TheSkinIsNotLeftEmptyAndAnEmptyOneIsWrittenAgain) {
    QTemporaryDir dir;
    const QString file = SkinFile::path(dir.path());
    {
        FileSizeLimit full(kFull);
        QString error;
        EXPECT_FALSE(SkinFile::ensure(dir.path(), &error));
        EXPECT_TRUE(error.contains(QStringLiteral("skin.skn"))) << error.toStdString();
    }
    EXPECT_TRUE(filesIn(dir.path()).isEmpty()) << filesIn(dir.path()).join(u' ').toStdString();

    // What an interrupted write left behind counts as missing once there is room again.
    writeFile(file, QByteArray());
    EXPECT_TRUE(SkinFile::ensure(dir.path()));
    EXPECT_EQ(QString::fromUtf8(readAll(file)), SkinFile::defaultStyleSheet());
}

// installMissing returns an empty list because nothing could be installed. Loading then fails too,
// since no template file exists.
TEST(FullDisk, TemplatesAreNotLeftEmptyAndAnEmptyOneIsWrittenAgain) {
    QTemporaryDir dir;
    {
        FileSizeLimit full(kFull);
        QString error;
        EXPECT_TRUE(ReportTemplates::installMissing(dir.path(), &error).isEmpty());
        EXPECT_TRUE(error.contains(QStringLiteral(".frf"))) << error.toStdString();
        const TemplateLoad load = ReportTemplates::load(dir.path(), ReportTemplates::kTicketB);
        EXPECT_FALSE(load.ok());
    }
    EXPECT_TRUE(filesIn(dir.path()).isEmpty()) << filesIn(dir.path()).join(u' ').toStdString();

    const QString ticketB = QDir(dir.path()).filePath(ReportTemplates::kTicketB);
    writeFile(ticketB, QByteArray());
    // Loading an empty template file rewrites it with the built-in text and succeeds.
    const TemplateLoad load = ReportTemplates::load(dir.path(), ReportTemplates::kTicketB);
    EXPECT_TRUE(load.ok()) << load.errorText().toStdString();
    EXPECT_EQ(QString::fromUtf8(readAll(ticketB)), ReportTemplates::builtInText(ReportTemplates::kTicketB));
}

// The ini save, the log append and the PDF export each fail under the limit with a reason.
// Afterwards the ini and the log keep their earlier bytes, and the folder lists the same files as
// before, so no temporary or partial file remains.
TEST(FullDisk, IniLogAndPdfKeepTheOldFileAndSayWhy) {
    QTemporaryDir dir;
    const QString ini = QDir(dir.path()).filePath(QStringLiteral("cysz.ini"));
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("小票.pdf"));
    writeFile(ini, "[旧]\n值=1\n");
    OperationLog log(dir.path());
    ASSERT_TRUE(log.add(QStringLiteral("第一行")));
    const QByteArray logBefore = readAll(log.path());
    const QStringList before = filesIn(dir.path());
    {
        FileSizeLimit full(kFull);
        IniFile file = IniFile::load(ini);
        file.setValue(QStringLiteral("开单后打印"), QStringLiteral("值"), QStringLiteral("直接打印"));
        QString error;
        EXPECT_FALSE(file.save(ini, &error));
        EXPECT_FALSE(error.isEmpty());

        error.clear();
        EXPECT_FALSE(log.add(QStringLiteral("第二行：这一行让文件变长很多很多很多很多"), &error));
        EXPECT_FALSE(error.isEmpty());

        error.clear();
        const LaidOutReport report =
            ReceiptForm::layOut(ReceiptForm::Layout::Normal, ReceiptForm::Width::Mm58,
                                SampleReportData::receiptValues(), SampleReportData::receiptLines(2));
        EXPECT_FALSE(ReportPainter::toPdf(report, pdf, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(readAll(ini), QByteArray("[旧]\n值=1\n"));
    EXPECT_EQ(readAll(log.path()), logBefore);
    EXPECT_EQ(filesIn(dir.path()), before);
}
