/*
 * Empties chosen groups of store tables, and reads the initialisation password, storing the
 * default one when none is stored. groups() fixes which tables belong to each check box and the
 * order they are emptied. run() walks that list inside one exclusive transaction, then renews the
 * store's generation mark and notifies other stations before its single commit.
 */
#include "settings/StoreInitialisation.h"

#include "board/StoreChangeWatcher.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/store/StoreCreator.h"
#include "core/store/StoreGeneration.h"

namespace lanze {

const std::vector<StoreInitialisation::Group>& StoreInitialisation::groups() {
    static const std::vector<Group> all = {
        {QStringLiteral("客户数据"), {QStringLiteral("客户资料"), QStringLiteral("多个地址")}},
        {QStringLiteral("服务项目"), {QStringLiteral("菜单表")}},
        {QStringLiteral("业务数据"),
         {QStringLiteral("产品销售开票"), QStringLiteral("销售临时表"), QStringLiteral("来电历史记录表"),
          QStringLiteral("订单删除日志")}},
        {QStringLiteral("客户类型及区域"), {QStringLiteral("客户类型"), QStringLiteral("区域")}},
        {QStringLiteral("服务项目及要求"), {QStringLiteral("种类"), QStringLiteral("口味")}},
        {QStringLiteral("工具资料管理"), {QStringLiteral("采购商品类别"), QStringLiteral("采购商品管理")}},
        {QStringLiteral("员工资料"), {QStringLiteral("员工列表")}},
    };
    return all;
}

QString StoreInitialisation::password(Database& db) {
    // The write lock is taken before the read, so the check for an existing row and the insert of
    // the default are one step. When a row is found it returns without committing, having written
    // nothing.
    Transaction t(db, Transaction::Lock::Write);
    Query q(db, QStringLiteral("select 初始化密码 from 初始化密码"));
    q.exec();
    if (q.next()) {
        return q.text(QStringLiteral("初始化密码"));
    }
    Query(db, QStringLiteral("insert into 初始化密码 (初始化密码) values (:初始化密码)"))
        .bindText(QStringLiteral("初始化密码"), StoreCreator::kInitialisationPassword)
        .exec();
    t.commit();
    return StoreCreator::kInitialisationPassword;
}

void StoreInitialisation::run(Database& db, const QStringList& chosen) {
    Transaction t(db, Transaction::Lock::Exclusive);
    for (const Group& g : groups()) {
        // Captions that match no group, and captions repeated in chosen, change nothing: each
        // group is visited once, in list order.
        if (!chosen.contains(g.caption)) {
            continue;
        }
        for (const QString& table : g.tables) {
            db.execute(QStringLiteral("delete from %1").arg(table));
        }
    }
    StoreGeneration::renew(db);
    // Other stations hear of it at once (their boards empty, and they are asked to sign in again).
    notifyOrdersChanged(db);
    t.commit();
}

}  // namespace lanze
