/*
 * Drives the data-maintenance dialogs through their widgets and checks what they do to a test
 * store, to the recorded messages and to the operation-log callback each dialog is given.
 * MaintenanceWindowTest runs once per database engine. Its SetUp resets the sign-in state and
 * grants every right, so each test starts as an administrator, and grantAll(false) takes the
 * rights away. In the backup/restore test the dialog's file chooser is replaced by a lambda that
 * returns `answer` and records each title it is asked with, so an empty `answer` stands for a
 * cancelled choice. The work-mode tests need no store: they use a temporary folder and read the
 * written moshi.ini back through IniFile.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "app/SignInState.h"
#include "core/Messages.h"
#include "core/db/Query.h"
#include "core/ini/IniFile.h"
#include "core/store/OperationLog.h"
#include "core/store/StoreCreator.h"
#include "settings/StoreBackup.h"
#include "settings/StoreInitialisation.h"
#include "settings/StoreRestore.h"
#include "settings/ui/TFgongzuo_moshi.h"
#include "settings/ui/TFshujv_chushihua.h"
#include "settings/ui/Tshujv_guanli.h"
#include "signin/Permissions.h"
#include "tests/support/TestStore.h"
#include "tests/support/WindowDriver.h"

using namespace lanze;
using namespace lanze::test;

namespace {

// Returns count(*) for the named table, or -1 if the query yields no row, so a failed count cannot
// pass for an empty table.
qint64 count(Database& db, const QString& table) {
    Query q(db, QStringLiteral("select count(*) as n from %1").arg(table));
    q.exec();
    return q.next() ? q.integer(QStringLiteral("n")) : -1;
}

// Loads moshi.ini from the folder again on each call, so each check sees what the dialog last
// wrote to disk.
IniFile moshi(const QString& dir) {
    return IniFile::load(QDir(dir).filePath(QStringLiteral("moshi.ini")));
}

class MaintenanceWindowTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Resetting the shared sign-in state first keeps rights left by an earlier test from
        // carrying into this one.
        signInState() = SignInState();
        grantAll(true);
    }
    // The operator's rights: all of them (an administrator), or none.
    static void grantAll(bool all) {
        // Only the rights strings already present are rewritten, each to kNewOperatorLength copies
        // of '1' or '0'; none are added.
        for (QString& r : signInState().rights) {
            r = QString(Permissions::kNewOperatorLength, all ? QLatin1Char('1') : QLatin1Char('0'));
        }
    }
    // Captures the messages the dialogs show and supplies the queued answers (answerNext) to their
    // questions; texts() and last() read back what was shown.
    MessageRecorder messages;
};

}  // namespace

// Walks one dialog through a backup, a cancelled backup, a refused non-backup file, a restore
// blocked for a non-administrator and an allowed restore, checking the log after each step.
TEST_P(MaintenanceWindowTest, BackupAndRestoreThroughTheDialogLogTheirEntries) {
    // This row is deleted before restoring, so finding it again afterwards shows the backup's
    // content came back.
    db().execute(QStringLiteral("insert into 区域 (区域) values ('东区')"));
    QStringList logged;
    Tshujv_guanli w(db(), store->folder(), [&](const QString& entry) { logged << entry; });
    const QString chosen = QDir(store->folder()).filePath(QStringLiteral("周末"));
    QString answer = chosen;
    QStringList titles;
    // The chooser returns whatever `answer` holds at the moment of the click; the other two
    // arguments are ignored.
    w.setFileChooser([&](const QString& title, const QString&, bool) {
        titles << title;
        return answer;
    });
    w.backupMode();
    EXPECT_TRUE(w.findChild<QPushButton*>(QStringLiteral("备份"))->isEnabled());
    EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("恢复"))->isEnabled());
    click(&w, QStringLiteral("备份"));
    // The written file is the chosen name plus an engine-dependent suffix from
    // StoreBackup::suffixFor, so no fixed extension is assumed.
    const QString written = chosen + StoreBackup::suffixFor(GetParam());
    ASSERT_TRUE(QFile::exists(written));
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("数据文件备份成功！")))
        << messages.last().toStdString();
    ASSERT_EQ(logged.size(), 1);
    // Only the prefix is compared: the entry names the written path and a count of 0, and whatever
    // follows is not checked.
    EXPECT_TRUE(logged.first().startsWith(QStringLiteral("数据备份到文件：") + written +
                                          QStringLiteral("  开票总条数：0")));

    // A cancelled choice does nothing.
    answer.clear();
    // The chooser is still asked, so `titles` gains a second backup title here, which the final
    // check counts.
    click(&w, QStringLiteral("备份"));
    EXPECT_EQ(logged.size(), 1);

    db().execute(QStringLiteral("delete from 区域"));
    // After restoreMode the backup button is disabled.
    w.restoreMode();
    EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("备份"))->isEnabled());
    // A file that is no backup is refused with the reason; nothing is logged or replaced.
    answer = QDir(store->folder()).filePath(QStringLiteral("笔记.txt"));
    {
        // The file is closed at the end of this block, so its three bytes are on disk before the
        // restore reads them.
        QFile f(answer);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("abc");
    }
    click(&w, QStringLiteral("恢复"));
    EXPECT_TRUE(messages.last().startsWith(StoreRestore::kRefused)) << messages.last().toStdString();
    EXPECT_EQ(logged.size(), 1);
    // The table is still empty, so the refused file replaced nothing.
    EXPECT_EQ(count(db(), QStringLiteral("区域")), 0);

    answer = written;
    // Only an administrator restores, on the server's store as on one station's folder (which
    // workstations may share without this station knowing).
    grantAll(false);
    // Without the rights the restore is refused before the chooser is asked, which is why the
    // final list holds only two restore titles.
    click(&w, QStringLiteral("恢复"));
    EXPECT_EQ(count(db(), QStringLiteral("区域")), 0);
    EXPECT_TRUE(messages.last().contains(QStringLiteral("只有管理员"))) << messages.last().toStdString();
    grantAll(true);
    click(&w, QStringLiteral("恢复"));
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("数据文件恢复成功，退出系统后重新进入后方可生效")))
        << messages.last().toStdString();
    // The deleted row is back, taken from the backup written earlier.
    EXPECT_EQ(count(db(), QStringLiteral("区域")), 1);
    ASSERT_EQ(logged.size(), 2);
    // The restore entry carries the same path and count, then further text, so only its prefix is
    // compared.
    EXPECT_TRUE(logged.last().startsWith(QStringLiteral("数据还原从文件：") + written +
                                         QStringLiteral("  开票总条数：0时间为：")));
    // Two backups (one cancelled), the refused file and the restore; an operator without the right is
    // asked for no file.
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("选择备份路径和文件名"), QStringLiteral("选择备份路径和文件名"),
                           QStringLiteral("选择备份文件"), QStringLiteral("选择备份文件")}));
}

TEST_P(MaintenanceWindowTest, InitialisationNeedsThePasswordAndEmptiesOnlyTheTickedGroups) {
    // With the password table emptied, the dialog has to seed it; the password that then unlocks
    // it is StoreCreator::kInitialisationPassword (used below).
    db().execute(QStringLiteral("delete from 初始化密码"));
    db().execute(QStringLiteral("insert into 员工列表 (姓名) values ('小李')"));
    db().execute(QStringLiteral("insert into 区域 (区域) values ('东区')"));
    QStringList logged;
    TFshujv_chushihua w(db(), store->folder(), [&logged](const QString& entry) { logged << entry; });
    w.show();
    // The empty table got the default password when the dialog opened.
    EXPECT_EQ(count(db(), QStringLiteral("初始化密码")), 1);
    // Only the 员工资料 group is ticked, so 区域 keeps its row until its own box is ticked further down.
    w.findChild<QCheckBox*>(QStringLiteral("员工资料"))->setChecked(true);
    type(&w, QStringLiteral("初始化密码"), QStringLiteral("123"));
    click(&w, QStringLiteral("初始化"));
    // A wrong password shows only kWrongPassword: no question is asked and the employee row stays.
    EXPECT_EQ(messages.texts(), QStringList{StoreInitialisation::kWrongPassword});
    EXPECT_EQ(count(db(), QStringLiteral("员工列表")), 1);

    messages.clear();
    type(&w, QStringLiteral("初始化密码"), StoreCreator::kInitialisationPassword);
    messages.answerNext(true);   // the question
    messages.answerNext(false);  // no backup first
    // The expected messages come in order: the question, the backup offer, then kDone; the offer
    // was declined, so no backup is made.
    click(&w, QStringLiteral("初始化"));
    EXPECT_EQ(messages.texts(), (QStringList{StoreInitialisation::kQuestion, TFshujv_chushihua::kBackupFirst,
                                             StoreInitialisation::kDone}));
    EXPECT_EQ(count(db(), QStringLiteral("员工列表")), 0);
    EXPECT_EQ(count(db(), QStringLiteral("区域")), 1);

    // The offered backup is made first, in the store folder.
    messages.clear();
    // The 员工资料 box is still ticked from the first run; this run adds the 区域 group.
    w.findChild<QCheckBox*>(QStringLiteral("客户类型及区域"))->setChecked(true);
    messages.answerNext(true);
    messages.answerNext(true);
    click(&w, QStringLiteral("初始化"));
    EXPECT_EQ(count(db(), QStringLiteral("区域")), 0);
    // Exactly one backup in the folder shows that the declined offer in the first run wrote none.
    const QStringList backups = StoreBackup::backupsIn(store->folder());
    ASSERT_EQ(backups.size(), 1);
    EXPECT_TRUE(QFileInfo(backups.first()).fileName().startsWith(QStringLiteral("初始化前-")));
    // By the end `logged` holds only the backup's entry, so neither initialisation wrote an entry
    // through this callback.
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.first().startsWith(QStringLiteral("数据备份到文件：") + backups.first()))
        << logged.first().toStdString();
    EXPECT_EQ(messages.texts().last(), StoreInitialisation::kDone);
}

// Runs each TEST_P of this fixture for the engines INSTANTIATE_ENGINES lists; GetParam() yields
// the engine.
INSTANTIATE_ENGINES(MaintenanceWindowTest);

TEST(WorkModeDialogTest, SavesTheModeAndKeepsTheFolderWhenSwitchingBack) {
    MessageRecorder messages;
    QTemporaryDir dir;
    // The dialog reads and writes moshi.ini in the folder it is given; a fresh temporary folder
    // has no such file.
    TFgongzuo_moshi w(dir.path());
    w.show();
    auto* server = w.findChild<QRadioButton*>(QStringLiteral("单机或服务器"));
    auto* workstation = w.findChild<QRadioButton*>(QStringLiteral("工作站"));
    auto* box = w.findChild<QLineEdit*>(QStringLiteral("目录"));
    // Without moshi.ini: stand-alone, the box off and showing the example.
    EXPECT_TRUE(server->isChecked());
    EXPECT_FALSE(box->isEnabled());
    EXPECT_EQ(box->text(), TFgongzuo_moshi::kExample);

    workstation->setChecked(true);
    EXPECT_TRUE(box->isEnabled());
    // The C++ literal holds two leading backslashes and one separator; the file must return it
    // unchanged, including the trailing $.
    box->setText(QStringLiteral("\\\\店里\\共享$"));
    click(&w, QStringLiteral("保存"));
    EXPECT_EQ(messages.last(), TFgongzuo_moshi::kSaved);
    EXPECT_EQ(moshi(dir.path()).value(QStringLiteral("工作模式"), QStringLiteral("值")),
              QStringLiteral("工作站"));
    EXPECT_EQ(moshi(dir.path()).value(QStringLiteral("目录"), QStringLiteral("值")),
              QStringLiteral("\\\\店里\\共享$"));

    // Switching back disables the box, but saving keeps the folder stored under 目录.
    server->setChecked(true);
    EXPECT_FALSE(box->isEnabled());
    click(&w, QStringLiteral("保存"));
    // The first radio button is named 单机或服务器, but the word saved for it is 服务器.
    EXPECT_EQ(moshi(dir.path()).value(QStringLiteral("工作模式"), QStringLiteral("值")),
              QStringLiteral("服务器"));
    EXPECT_EQ(moshi(dir.path()).value(QStringLiteral("目录"), QStringLiteral("值")),
              QStringLiteral("\\\\店里\\共享$"));

    // Changes left unsaved are gone when it is shown again: the stored mode and folder.
    workstation->setChecked(true);
    box->setText(QStringLiteral("\\\\别处\\未保存"));
    w.hide();
    // Showing again reloads from moshi.ini; with the server mode stored, the box shows kExample
    // rather than the stored folder.
    w.show();
    EXPECT_TRUE(server->isChecked());
    EXPECT_FALSE(box->isEnabled());
    EXPECT_EQ(box->text(), TFgongzuo_moshi::kExample);
    // A new dialog reads the same.
    TFgongzuo_moshi again(dir.path());
    again.show();
    EXPECT_TRUE(again.findChild<QRadioButton*>(QStringLiteral("单机或服务器"))->isChecked());
    EXPECT_EQ(again.findChild<QLineEdit*>(QStringLiteral("目录"))->text(), TFgongzuo_moshi::kExample);
}

TEST(WorkModeDialogTest, AServerAddressIsSavedOnlyWhenTheStoreAnswersThere) {
    MessageRecorder messages;
    QTemporaryDir dir;
    TFgongzuo_moshi w(dir.path());
    w.show();
    w.findChild<QRadioButton*>(QStringLiteral("工作站"))->setChecked(true);
    // Nothing is expected to answer on port 1 of the loopback address, so this save must be
    // refused.
    const QString unreachable = QStringLiteral("postgresql://店长:秘密@127.0.0.1:1/store");
    type(&w, QStringLiteral("目录"), unreachable);
    click(&w, QStringLiteral("保存"));
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("未保存："))) << messages.last().toStdString();
    // The error text must not echo the password part of the address.
    EXPECT_FALSE(messages.last().contains(QStringLiteral("秘密")));
    // A refused save leaves no moshi.ini at all.
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("moshi.ini"))));

    // The second half needs a reachable PostgreSQL server; with serverUri() empty, only the
    // refusal above is checked.
    if (serverUri().isEmpty()) {
        return;
    }
    // A real PostgreSQL store, whose location() is an address the dialog can reach and therefore
    // save.
    TestStore store(Engine::PostgreSQL);
    type(&w, QStringLiteral("目录"), store.location());
    click(&w, QStringLiteral("保存"));
    EXPECT_EQ(messages.last(), TFgongzuo_moshi::kSaved);
    EXPECT_EQ(moshi(dir.path()).value(QStringLiteral("目录"), QStringLiteral("值")), store.location());
}
