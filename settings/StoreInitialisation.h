#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace lanze {

class Database;

// 数据初始化: empties chosen groups of tables of the store in use, behind the initialisation password.
class StoreInitialisation {
  public:
    struct Group {
        QString caption;     // the check box
        QStringList tables;  // emptied in this order
    };
    // In the order the groups are emptied.
    static const std::vector<Group>& groups();

    static inline const QString kWrongPassword = QStringLiteral("初始化密码错误！！");
    static inline const QString kQuestion =
        QStringLiteral("确实要进行数据初始化吗？如果进行的话，所有数据将恢复到原始状态");
    static inline const QString kDone = QStringLiteral("数据初始化完毕,请退出系统后重新登陆！！");

    // The stored password; an empty table gets the default row first. Throws DbError.
    static QString password(Database& db);

    // Empties the tables of the chosen groups (captions of groups()) in the order of groups(), all in
    // one transaction, and marks the store as replaced so that other stations sign in again. Throws
    // DbError; nothing is emptied then.
    static void run(Database& db, const QStringList& chosen);
};

}  // namespace lanze
