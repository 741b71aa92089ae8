// Several programs on one new store at once, and programs killed while they make or fill a store: the
// store must come out whole or not at all, and no run may report success for a store that is not there.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "core/db/Query.h"
#include "tests/support/ProcessTrials.h"
#include "tests/support/TestStore.h"

using namespace lanze;
using namespace lanze::test;

namespace {
const QString kAdmin = QStringLiteral(LANZE_ADMIN);
const QString kProgram = QStringLiteral(LANZE_PROGRAM);

ProgramRun admin(const QStringList& args) {
    return {kAdmin, args};
}

bool storeChecksOut(const QString& dir, QString* why) {
    const ProcessOutcome c = runToEnd(admin({QStringLiteral("check"), dir}));
    *why = c.out + c.err;
    return c.finished && c.exitCode == 0;
}

qint64 count(Database& db, const QString& table) {
    Query q(db, QStringLiteral("select count(*) as cc from ") + table);
    return q.first() ? q.integer(QStringLiteral("cc")) : -1;
}
}  // namespace

TEST(StoreTrials, CreatesStartedTogetherMakeOneWholeStoreAndOnlyTheMakerSaysSo) {
    for (int trial = 0; trial < 8; ++trial) {
        QTemporaryDir tmp;
        const QString dir = QDir(tmp.path()).filePath(QStringLiteral("新店"));
        std::vector<ProgramRun> runs(4, admin({QStringLiteral("create"), dir}));
        const auto outcomes = runTogether(runs);
        int succeeded = 0;
        for (const auto& o : outcomes) {
            ASSERT_TRUE(o.finished) << "trial " << trial;
            if (o.exitCode == 0) {
                ++succeeded;
                EXPECT_TRUE(o.out.contains(QStringLiteral("已建立新店铺")));
            } else {
                EXPECT_EQ(o.exitCode, 1) << o.err.toStdString();
                EXPECT_TRUE(o.err.contains(QStringLiteral("已经有店铺数据"))) << o.err.toStdString();
            }
        }
        EXPECT_EQ(succeeded, 1) << "trial " << trial;
        QString why;
        EXPECT_TRUE(storeChecksOut(dir, &why)) << "trial " << trial << ": " << why.toStdString();
        EXPECT_FALSE(QFileInfo::exists(QDir(dir).filePath(QStringLiteral(".lanze-creating"))));
    }
}

TEST(StoreTrials, ProgramsFirstStartedTogetherOnANewFolderShareOneStore) {
    for (int trial = 0; trial < 4; ++trial) {
        QTemporaryDir tmp;
        const QString dir = QDir(tmp.path()).filePath(QStringLiteral("shop"));
        std::vector<ProgramRun> runs(3, {kProgram, {QStringLiteral("--home"), dir}});
        // They wait at the sign-in (or at the new-store note) until the trial stops them.
        const auto outcomes = runTogether(runs, 3000);
        int made = 0;
        for (const auto& o : outcomes) {
            EXPECT_FALSE(o.finished) << "a program ended at start: " << o.err.toStdString();
            made += o.err.contains(QStringLiteral("新建店铺")) ? 1 : 0;
        }
        EXPECT_EQ(made, 1) << "trial " << trial;
        QString why;
        EXPECT_TRUE(storeChecksOut(dir, &why)) << "trial " << trial << ": " << why.toStdString();
    }
}

TEST(StoreTrials, CreateKilledAnywhereLeavesNoStoreOrAWholeOneAndTheNextCreateFinishes) {
    // How long a creation takes here, to spread the kill moments over all of it.
    QTemporaryDir probe;
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(runToEnd(admin({QStringLiteral("create"), QDir(probe.path()).filePath(QStringLiteral("s"))}))
                  .exitCode,
              0);
    const int full = int(clock.elapsed());
    int wholeAfterKill = 0;
    crashTrials(20, full, [&](int trial, int delayMs) {
        QTemporaryDir tmp;
        const QString dir = QDir(tmp.path()).filePath(QStringLiteral("shop"));
        const ProcessOutcome killed = killAfter(admin({QStringLiteral("create"), dir}), delayMs);
        const bool hasDatabase = QFileInfo::exists(QDir(dir).filePath(QStringLiteral("db1.db")));
        QString why;
        if (hasDatabase) {
            ++wholeAfterKill;
            EXPECT_TRUE(storeChecksOut(dir, &why))
                << "trial " << trial << " at " << delayMs << " ms: " << why.toStdString();
        } else {
            // No store: the folder is still free for a creation, which finishes or redoes the cut one.
            const ProcessOutcome again = runToEnd(admin({QStringLiteral("create"), dir}));
            EXPECT_EQ(again.exitCode, 0)
                << "trial " << trial << " at " << delayMs << " ms: " << again.err.toStdString();
            EXPECT_TRUE(storeChecksOut(dir, &why)) << "trial " << trial << ": " << why.toStdString();
        }
        (void)killed;
    });
    RecordProperty("whole_after_kill", wholeAfterKill);
}

TEST(StoreTrials, AFolderWithOtherFilesIsNeverMadeIntoANewStore) {
    QTemporaryDir tmp;
    // A station that lost its moshi.ini keeps its settings and recordings.
    QFile ini(QDir(tmp.path()).filePath(QStringLiteral("cysz.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[换肤]\n类型=是\n");
    ini.close();
    // The program stops at its connection-failure box; what it says is in its log too.
    const ProcessOutcome start = runToEnd({kProgram, {QStringLiteral("--home"), tmp.path()}}, 4000);
    EXPECT_TRUE(start.err.contains(QStringLiteral("数据库文件不存在"))) << start.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(tmp.path()).filePath(QStringLiteral("db1.db"))));
    const ProcessOutcome create = runToEnd(admin({QStringLiteral("create"), tmp.path()}));
    EXPECT_EQ(create.exitCode, 1);
    EXPECT_FALSE(QFileInfo::exists(QDir(tmp.path()).filePath(QStringLiteral("db1.db"))));
}

TEST(StoreTrials, PathsThatAreNotTextAreRefusedNotTurnedIntoAnotherFolder) {
    QTemporaryDir tmp;
    const QString shell = QStringLiteral("/bin/sh");
    // printf makes the bytes: QProcess arguments are text and cannot carry them.
    const QString badDir = QStringLiteral("\"$(printf '%1/\\377shop')\"").arg(tmp.path());
    // The program stops at the box that says why; its log says it too.
    const ProcessOutcome program = runToEnd(
        {shell, {QStringLiteral("-c"), QStringLiteral("exec \"$0\" --home ") + badDir, kProgram}}, 4000);
    EXPECT_TRUE(program.err.contains(QStringLiteral("--home 不是有效的 UTF-8"))) << program.err.toStdString();
    const ProcessOutcome fromEnv =
        runToEnd({shell,
                  {QStringLiteral("-c"),
                   QStringLiteral("LANZE_HOME=") + badDir + QStringLiteral(" exec \"$0\""), kProgram}},
                 4000);
    EXPECT_TRUE(fromEnv.err.contains(QStringLiteral("LANZE_HOME 不是有效的 UTF-8")))
        << fromEnv.err.toStdString();
    const ProcessOutcome create =
        runToEnd({shell, {QStringLiteral("-c"), QStringLiteral("exec \"$0\" create ") + badDir, kAdmin}});
    EXPECT_EQ(create.exitCode, 2) << create.err.toStdString();
    EXPECT_TRUE(QDir(tmp.path()).isEmpty()) << "a folder was made under another name";
}

class GenerateTrials : public EngineTest {};

TEST_P(GenerateTrials, TwoGeneratesAtOnceFillTheShopOnce) {
    for (int trial = 0; trial < 3; ++trial) {
        TestStore store(GetParam());
        const QString where = store.location();
        const QStringList args = {QStringLiteral("generate"),         where,
                                  QStringLiteral("--days"),           QStringLiteral("2"),
                                  QStringLiteral("--customers"),      QStringLiteral("30"),
                                  QStringLiteral("--orders-per-day"), QStringLiteral("10")};
        const auto outcomes = runTogether({admin(args), admin(args)});
        int succeeded = 0;
        for (const auto& o : outcomes) {
            ASSERT_TRUE(o.finished);
            succeeded += o.exitCode == 0 ? 1 : 0;
            // The one that lost says the shop is busy or filled, never that it was cut off.
            EXPECT_FALSE(o.err.contains(QStringLiteral("没有生成完"))) << o.err.toStdString();
        }
        EXPECT_EQ(succeeded, 1) << outcomes[0].err.toStdString() << outcomes[1].err.toStdString();
        EXPECT_EQ(count(store.db(), QStringLiteral("客户资料")), 30);
    }
}

TEST_P(GenerateTrials, AGenerateCutOffSaysSoAndTheNextOneRefusesWithWhatToDelete) {
    TestStore store(GetParam());
    const QString where = store.location();
    const QStringList args = {QStringLiteral("generate"),    where,
                              QStringLiteral("--days"),      QStringLiteral("60"),
                              QStringLiteral("--customers"), QStringLiteral("50")};
    // Killed once its first days are in.
    const ProgramRun run = admin(args);
    QProcess p;
    p.setReadChannel(QProcess::StandardError);  // the progress lines
    p.start(run.program, run.args);
    ASSERT_TRUE(p.waitForStarted());
    QByteArray progress;
    while (!progress.contains("30/60") && p.waitForReadyRead(60000)) {
        progress += p.readAllStandardError();
    }
    ASSERT_TRUE(progress.contains("30/60")) << progress.toStdString();
    ASSERT_EQ(p.state(), QProcess::Running) << "the generate ended before it could be cut off";
    ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished();

    const ProcessOutcome next = runToEnd(admin(args));
    EXPECT_EQ(next.exitCode, 1);
    EXPECT_TRUE(next.err.contains(QStringLiteral("没有生成完"))) << next.err.toStdString();
    EXPECT_TRUE(next.err.contains(QStringLiteral("请删除"))) << next.err.toStdString();
}

INSTANTIATE_ENGINES(GenerateTrials);
