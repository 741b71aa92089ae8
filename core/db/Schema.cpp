/*
 * Holds the store's whole layout as data. buildTables and buildIndexes fill function-local statics
 * once, and every other member reads those lists. createStatements turns them into CREATE TABLE
 * and CREATE INDEX text through the Dialect's column types, create runs that text on a Database,
 * and dropIndexes and createIndexes redo only the ordinary indexes. createFragmentIndexes adds the
 * server's trigram indexes, each under a savepoint, and returns failure texts. missing compares a
 * live store with the lists and names each absent table or column.
 */
#include "core/db/Schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/db/Database.h"
#include "core/db/Query.h"
#include "core/text/PhoneNumber.h"

namespace lanze {

namespace {
using K = ColumnKind;

// The key id must stay first, because deletedOrderLineColumns changes cols[0] by position.
std::vector<ColumnDef> orderLineColumns() {
    return {
        {"id", K::AutoNumber},
        {"单据编号", K::Text},
        {"购物日期", K::DateTime},
        {"时间", K::Text},
        {"开单日期时间", K::DateTime},
        {"产品名称", K::Text},
        {"数量", K::Number},
        {"已发数量", K::Number},
        {"单价", K::Money},
        {"原价", K::Money},
        {"应付货款", K::Money},
        {"口味", K::Text},
        {"提成", K::Money},
        {"打折", K::Number},
        {"折后金额", K::Money},
        {"抹零金额", K::Money},
        {"实付货款", K::Money},
        {"实付票数", K::Number},
        {"欠款", K::Money},
        {"收款方式", K::Text},
        {"签单人姓名", K::Text},
        {"账户支付", K::Money},
        {"现金收入", K::Money},
        {"代金卷", K::Money},
        {"信用卡收取", K::Money},
        {"账户余额", K::Money},
        {"积分", K::Number},
        {"历史购物总额", K::Money},
        {"发货完毕", K::YesNo},
        {"交款完毕", K::YesNo},
        {"订单状态", K::Text},
        {"订单类型", K::Text},
        {"上下午", K::Text},
        {"餐台号", K::Text},
        {"配送工", K::Text},
        {"发货时间", K::Text},
        {"收款时间", K::Text},
        {"送货时间", K::Text},
        {"送餐日期", K::DateTime},
        {"送餐时间", K::DateTime},
        {"发货备注", K::Text},
        {"用户反馈", K::Text},
        {"客户编号", K::Text},
        {"客户姓名", K::Text},
        {"客户单位", K::Text},
        {"客户类型", K::Text},
        {"区域", K::Text},
        {"地址", K::Text},
        {"电话", K::Text},
        {"QQ", K::Text},
        {"录音文件", K::Text},
    };
}

std::vector<ColumnDef> deletedOrderLineColumns() {
    // Same layout as the order lines, so that lines are copied across whole; the key is a copied value
    // here, not a new number.
    std::vector<ColumnDef> cols = orderLineColumns();
    // Index 0 is id; as Integer it takes the copied key as given. The two extra columns go at the
    // end, so the shared columns keep the same positions in both tables.
    cols[0].kind = K::Integer;
    cols.push_back({"删除人", K::Text});
    cols.push_back({"删除时间", K::Text});
    return cols;
}

// Tables are created, and missing() reports them, in this order. Schema::table looks up table
// names exactly, while TableDef::column looks up column names without regard to case.
std::vector<TableDef> buildTables() {
    std::vector<TableDef> t;
    t.push_back({"产品销售开票", orderLineColumns()});
    t.push_back({"订单删除日志", deletedOrderLineColumns()});
    // The key here is spelled ID. TableDef::column and the record lookups in missing() match it as
    // id too.
    t.push_back({"销售临时表",
                 {{"ID", K::AutoNumber},
                  {"时间", K::Text},
                  {"产品名称", K::Text},
                  {"产品编号", K::Text},
                  {"数量", K::Integer},
                  {"单价", K::Money},
                  {"原价", K::Money},
                  {"应付货款", K::Money},
                  {"口味", K::Text},
                  {"提成", K::Number},
                  {"新老", K::Text}}});
    // One row per open cart: a cart whose window was lost is offered back to its station with these.
    t.push_back({"购物车表头",
                 {{"购物车", K::Text},
                  {"工作站", K::Text},
                  {"来电号码", K::Text},
                  {"客户编号", K::Text},
                  {"开单时间", K::Text},
                  {"开单方式", K::Text},
                  {"窗口标题", K::Text},
                  {"来电编号", K::Integer},
                  {"录音文件", K::Text}}});
    // Tickets of an order that did not print, by kind, until a reprint of that kind goes through.
    t.push_back(
        {"未打印小票", {{"单据编号", K::Text}, {"小票", K::Text}, {"原因", K::Text}, {"记录时间", K::Text}}});
    // A modified order's lines while its window is open, kept apart by station (工作站) and numbered
    // by the window's cart (行号).
    t.push_back({"订单修改临时表",
                 {{"单据编号", K::Text},
                  {"产品名称", K::Text},
                  {"数量", K::Integer},
                  {"单价", K::Money},
                  {"原价", K::Money},
                  {"应付货款", K::Money},
                  {"提成", K::Money},
                  {"口味", K::Text},
                  {"新老", K::Text},
                  {"工作站", K::Text},
                  {"行号", K::Integer}}});
    // 生日月 and 生日日 are separate integers next to 生日, and ix_客户_生日 indexes the pair.
    t.push_back(
        {"客户资料",
         {{"id", K::AutoNumber}, {"客户姓名", K::Text},   {"联系电话", K::Text},  {"联系地址", K::Text},
          {"客户单位", K::Text}, {"客户类型", K::Text},   {"客户地区", K::Text},  {"客户备注", K::Text},
          {"手工编码", K::Text}, {"购物次数", K::Number}, {"购物金额", K::Money}, {"帐户余额", K::Money},
          {"积分", K::Number},   {"黑名单", K::Text},     {"信用等级", K::Text},  {"QQ", K::Text},
          {"身份证号", K::Text}, {"生日", K::DateTime},   {"生日月", K::Integer}, {"生日日", K::Integer}}});
    // 客户编号 is an Integer here, while every other table shown that holds it declares it Text.
    t.push_back({"多个地址", {{"客户编号", K::Integer}, {"客户地址", K::Text}}});
    t.push_back({"客户类型", {{"客户类型", K::Text}, {"折扣率", K::Number}}});
    t.push_back({"区域", {{"区域", K::Text}}});
    t.push_back({"回访记录",
                 {{"客户编号", K::Text},
                  {"客户姓名", K::Text},
                  {"回访人员", K::Text},
                  {"成功失败", K::Text},
                  {"客户满意度", K::Text},
                  {"失败原因", K::Text},
                  {"回访备注", K::Text},
                  {"回访日期", K::DateTime},
                  {"回访时间", K::Text}}});
    t.push_back({"充值记录",
                 {{"客户编号", K::Text},
                  {"客户姓名", K::Text},
                  {"客户类型", K::Text},
                  {"客户地区", K::Text},
                  {"联系电话", K::Text},
                  {"会员卡号", K::Text},
                  {"充值前余额", K::Money},
                  {"充值金额", K::Money},
                  {"充值后余额", K::Money},
                  {"充值时间", K::DateTime}}});
    t.push_back({"积分兑换商品", {{"商品名称", K::Text}, {"兑换积分", K::Number}}});
    t.push_back({"积分兑换记录",
                 {{"客户编号", K::Text},
                  {"客户姓名", K::Text},
                  {"兑换礼品", K::Text},
                  {"备注", K::Text},
                  {"兑换积分", K::Number},
                  {"兑换日期", K::DateTime}}});
    t.push_back({"菜单表",
                 {{"id", K::AutoNumber},
                  {"食物总类", K::Text},
                  {"编号", K::Text},
                  {"名称", K::Text},
                  {"单价", K::Money},
                  {"备注", K::Memo},
                  {"拼音", K::Text},
                  {"当前库存", K::Money},
                  {"单位成本", K::Money},
                  {"库存总额", K::Money},
                  {"排序编号", K::Integer},
                  {"业务员提成", K::Money},
                  {"风味", K::Text}}});
    t.push_back({"种类", {{"编号", K::AutoNumber}, {"种类", K::Text}, {"排序编号", K::Integer}}});
    t.push_back({"菜品配料表",
                 {{"菜品名称", K::Text}, {"配料名称", K::Text}, {"使用量", K::Number}, {"单位", K::Text}}});
    t.push_back({"口味", {{"口味", K::Text}, {"加价", K::Money}}});
    t.push_back({"风味", {{"风味", K::Text}}});
    t.push_back({"优惠时段", {{"开始时间", K::Text}, {"结束时间", K::Text}, {"折扣率", K::Number}}});
    t.push_back({"服务项目", {{"名称", K::Text}, {"单位", K::Text}}});
    t.push_back({"员工列表",
                 {{"姓名", K::Text}, {"电话", K::Text}, {"所用车辆", K::Text}, {"送餐次数提成", K::Money}}});
    // Right1 to Right9 are unquoted, so the server stores them folded to lower case. missing() and
    // Query's readers still find them because record lookups ignore case.
    t.push_back({"登陆",
                 {{"id", K::AutoNumber},
                  {"用户", K::Text},
                  {"密码", K::Text},
                  {"权限", K::Text},
                  {"Right1", K::Text},
                  {"Right2", K::Text},
                  {"Right3", K::Text},
                  {"Right4", K::Text},
                  {"Right5", K::Text},
                  {"Right6", K::Text},
                  {"Right7", K::Text},
                  {"Right8", K::Text},
                  {"Right9", K::Text}}});
    t.push_back({"来电历史记录表",
                 {{"编号", K::AutoNumber},
                  {"电话号码", K::Text},
                  {"来电时间", K::DateTime},
                  {"方向", K::Text},
                  {"客户名称", K::Text},
                  {"客户编号", K::Text},
                  {"联系地址", K::Text},
                  {"处理结果", K::Text},
                  {"订单编号", K::Text},
                  {"录音文件", K::Text},
                  {"线路", K::Integer}}});
    t.push_back({"采购进货主表",
                 {{"货单编号", K::Text},
                  {"货单辅助编号", K::Integer},
                  {"单据类型", K::Text},
                  {"填表日期", K::DateTime},
                  {"经手员工", K::Text},
                  {"供货商", K::Text},
                  {"采购备注", K::Text},
                  {"应付货款", K::Money},
                  {"实付货款", K::Money},
                  {"应收帐款", K::Money},
                  {"实收帐款", K::Money}}});
    // One column list feeds both tables, so the two layouts cannot drift apart.
    for (const char* name : {"采购进货明细表", "采购退货明细表"}) {
        t.push_back({name,
                     {{"货单编号", K::Text},
                      {"项目名称", K::Text},
                      {"单位成本", K::Money},
                      {"数量", K::Number},
                      {"金额", K::Money},
                      {"填表日期", K::DateTime}}});
    }
    // Likewise for these two tables, each with its own AutoNumber 编号.
    for (const char* name : {"采购进货临时表", "采购退货临时表"}) {
        t.push_back({name,
                     {{"编号", K::AutoNumber},
                      {"货单编号", K::Text},
                      {"项目编码", K::Text},
                      {"项目名称", K::Text},
                      {"单位成本", K::Money},
                      {"数量", K::Number},
                      {"金额", K::Money}}});
    }
    t.push_back({"采购商品管理",
                 {{"名称", K::Text},
                  {"类别", K::Text},
                  {"单位", K::Text},
                  {"当前库存", K::Number},
                  {"单位成本", K::Money},
                  {"库存总额", K::Money}}});
    t.push_back({"采购商品类别", {{"类别", K::Text}}});
    t.push_back({"fasongneirong",
                 {{"zdid", K::AutoNumber},
                  {"xingming", K::Text},
                  {"shouji", K::Text},
                  {"neirong", K::Memo},
                  {"fssj", K::Text},
                  {"fasongwanbi", K::YesNo},
                  {"zt", K::Text},
                  {"cishu", K::Integer},
                  {"xiaci", K::Text}}});
    t.push_back({"短信帐户", {{"用户名", K::Text}, {"密码", K::Text}}});
    t.push_back({"店名",
                 {{"店名", K::Text},
                  {"电话", K::Text},
                  {"网址", K::Text},
                  {"服务用语", K::Text},
                  {"打印幅面", K::Text},
                  {"打印样式", K::Text},
                  {"标题左边距", K::Integer},
                  {"左边距", K::Integer},
                  {"右边距", K::Integer},
                  {"上边距", K::Integer},
                  {"下边距", K::Integer},
                  {"打印图片", K::YesNo},
                  {"积分规则", K::Money},
                  {"单价修改", K::Text},
                  {"退菜规则", K::Text},
                  {"提成设置", K::Text},
                  {"次提成金额", K::Money},
                  {"区号", K::Text},
                  {"短信网关", K::Text}}});
    t.push_back({"餐台号", {{"餐台号", K::Text}}});
    t.push_back({"串口编号", {{"编号", K::Integer}}});
    t.push_back({"来电路数", {{"路数", K::Text}}});
    t.push_back({"录音设备", {{"录音设备", K::Text}, {"路数", K::Text}}});
    t.push_back({"颜色显示", {{"需要颜色", K::YesNo}}});
    t.push_back({"主窗口订单显示顺序", {{"字段名称", K::Text}, {"排序编号", K::Integer}}});
    t.push_back({"初始化密码", {{"初始化密码", K::Text}}});
    // Both tables share this one three-column list.
    for (const char* name : {"送餐时间统计临时表", "点餐时间统计临时表"}) {
        t.push_back({name, {{"时间段1", K::Text}, {"时间段2", K::Text}, {"数量", K::Number}}});
    }
    // Versions are digit strings without dots, compared by their numeric value.
    t.push_back({"版本号", {{"版本号", K::Integer}}});
    return t;
}

// Indexes are dropped and created by name alone, so each name must be unique in the store. Every
// table named here must be one of buildTables' tables, since indexes are created after the tables.
std::vector<IndexDef> buildIndexes() {
    return {
        {"ix_订单_单据编号", "产品销售开票", {"单据编号"}},
        {"ix_订单_购物日期", "产品销售开票", {"购物日期", "上下午"}},
        {"ix_订单_客户编号", "产品销售开票", {"客户编号"}},
        // The caller at a glance counts a customer's orders and favourite items from these alone, without
        // reading the lines: a regular of five years has thousands of them.
        {"ix_订单_客户_单据", "产品销售开票", {"客户编号", "单据编号", "折后金额"}},
        {"ix_订单_客户_菜品", "产品销售开票", {"客户编号", "产品名称", "数量"}},
        {"ix_订单_配送工", "产品销售开票", {"配送工", "购物日期"}},
        // The order query's period is the entry time, not the business day.
        {"ix_订单_开单日期时间", "产品销售开票", {"开单日期时间"}},
        // Customer consumption totals every order of every customer name: read from this index alone.
        {"ix_订单_客户姓名_单据", "产品销售开票", {"客户姓名", "客户编号", "单据编号", "折后金额"}},
        {"ix_删除_单据编号", "订单删除日志", {"单据编号"}},
        {"ix_购物车_时间", "销售临时表", {"时间"}},
        {"ix_购物车表头_工作站", "购物车表头", {"工作站"}},
        {"ix_未打印_单据编号", "未打印小票", {"单据编号"}},
        {"ix_修改_单据编号", "订单修改临时表", {"单据编号"}},
        {"ix_客户_手工编码", "客户资料", {"手工编码"}},
        {"ix_客户_联系电话", "客户资料", {"联系电话"}},
        {"ix_客户_生日", "客户资料", {"生日月", "生日日"}},
        {"ix_地址_客户编号", "多个地址", {"客户编号"}},
        {"ix_菜单_名称", "菜单表", {"名称"}},
        {"ix_配料_菜品名称", "菜品配料表", {"菜品名称"}},
        {"ix_登陆_用户", "登陆", {"用户"}},
        {"ix_来电_来电时间", "来电历史记录表", {"来电时间"}},
        {"ix_来电_电话号码", "来电历史记录表", {"电话号码"}},
        {"ix_充值_客户编号", "充值记录", {"客户编号"}},
        {"ix_充值_充值时间", "充值记录", {"充值时间"}},
        {"ix_回访_回访日期", "回访记录", {"回访日期"}},
        {"ix_进货明细_货单编号", "采购进货明细表", {"货单编号"}},
        {"ix_退货明细_货单编号", "采购退货明细表", {"货单编号"}},
        {"ix_短信_发送完毕", "fasongneirong", {"fasongwanbi"}},
    };
}
}  // namespace

QStringList TableDef::columnNames() const {
    QStringList names;
    for (const ColumnDef& c : columns) {
        names << c.name;
    }
    return names;
}

// Returns the first match ignoring case, so "right1" finds Right1. The pointer refers into this
// TableDef's columns, and nullptr means there is no such column.
const ColumnDef* TableDef::column(const QString& n) const {
    for (const auto& c : columns) {
        if (c.name.compare(n, Qt::CaseInsensitive) == 0) {
            return &c;
        }
    }
    return nullptr;
}

// Built on the first call and kept for the program's life. C++ runs the initialisation once even
// with several threads, and the returned reference stays valid.
const std::vector<TableDef>& Schema::tables() {
    static const std::vector<TableDef> all = buildTables();
    return all;
}

const std::vector<IndexDef>& Schema::indexes() {
    static const std::vector<IndexDef> all = buildIndexes();
    return all;
}

// Matches the name exactly, with case, unlike TableDef::column. Returns nullptr for an unknown
// table.
const TableDef* Schema::table(const QString& name) {
    for (const auto& t : tables()) {
        if (t.name == name) {
            return &t;
        }
    }
    return nullptr;
}

// Every listed kind returns inside the switch. The last line is reached only by a value outside
// them, which then gets the text type. Text and Memo share one type, so Memo differs only in the
// definitions.
QString Schema::sqlType(ColumnKind kind, const Dialect& d) {
    switch (kind) {
        case K::Text:
        case K::Memo:
            return d.textType();
        case K::Integer:
            return d.integerType();
        case K::Number:
            return d.numberType();
        case K::Money:
            return d.moneyType();
        case K::YesNo:
            return d.boolType();
        case K::DateTime:
            return d.dateTimeType();
        case K::AutoNumber:
            return d.autoNumberType();
    }
    return d.textType();
}

// Uses plain CREATE TABLE without IF NOT EXISTS, so the list fits an empty store; on a store that
// already has a table, running it fails at that statement.
QStringList Schema::createStatements(const Dialect& dialect, bool withIndexes) {
    QStringList out;
    for (const auto& t : tables()) {
        QStringList cols;
        for (const auto& c : t.columns) {
            QString def = c.name + QLatin1Char(' ') + sqlType(c.kind, dialect);
            // A flag that nobody has set yet reads as "no", not as unknown.
            if (c.kind == K::YesNo) {
                // The default literal matches what Query::bindYesNo binds on each engine.
                def += QStringLiteral(" DEFAULT ") +
                       (dialect.isSQLite() ? QStringLiteral("0") : QStringLiteral("false"));
            }
            cols << def;
        }
        // For example, 区域 gives "CREATE TABLE 区域 (区域 " followed by the dialect's text type and
        // ")".
        out << QStringLiteral("CREATE TABLE %1 (%2)").arg(t.name, cols.join(QStringLiteral(", ")));
    }
    if (withIndexes) {
        for (const auto& i : indexes()) {
            // ix_订单_购物日期, for example, becomes "CREATE INDEX ix_订单_购物日期 ON 产品销售开票 (购物日期, 上下午)".
            out << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                       .arg(i.name, i.table, i.columns.join(QStringLiteral(", ")));
        }
    }
    return out;
}

// Statements run one at a time. The first that fails throws DbError from execute, and those before
// it stay done unless the caller's transaction is rolled back.
void Schema::create(Database& db, bool withIndexes) {
    for (const QString& sql : createStatements(db.dialect(), withIndexes)) {
        db.execute(sql);
    }
}

// IF EXISTS lets this run on a store that lacks some or all of the indexes.
void Schema::dropIndexes(Database& db) {
    for (const auto& i : indexes()) {
        db.execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(i.name));
    }
}

// IF NOT EXISTS adds only the absent indexes, so this can follow dropIndexes or run on a store
// that already has them.
void Schema::createIndexes(Database& db) {
    for (const auto& i : indexes()) {
        db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                       .arg(i.name, i.table, i.columns.join(QStringLiteral(", "))));
    }
}

namespace {
// expression is the indexed text; name is what the catalogue check in createFragmentIndexes looks
// for.
struct FragmentIndex {
    QString name;
    QString table;
    QString expression;
};

// The second expression equals the stripped side of Dialect::containsWithout only when that is
// called for 联系电话 with PhoneNumber::kSeparators as dropped.
std::vector<FragmentIndex> fragmentIndexes() {
    // The customer search compares the stored numbers as typed and, for those holding separators, with
    // the separators out: one index for each side of that "or".
    return {{QStringLiteral("ix_客户_联系电话_片段"), QStringLiteral("客户资料"), QStringLiteral("联系电话")},
            {QStringLiteral("ix_客户_电话数字_片段"), QStringLiteral("客户资料"),
             Dialect::withoutChars(QStringLiteral("联系电话"), PhoneNumber::kSeparators)}};
}

// On the server, an error inside a transaction leaves it unusable until it is rolled back. Rolling
// back to the savepoint undoes only the failed statement, so the caller's transaction can go on.
// The engine's text is added to failures, and the savepoint is released on both paths.
bool runUnderSavepoint(Database& db, const QString& sql, QStringList& failures) {
    db.execute(QStringLiteral("savepoint lanze_fragment_index"));
    QSqlQuery q(db.handle());
    const bool ok = q.exec(sql);
    if (!ok) {
        db.execute(QStringLiteral("rollback to savepoint lanze_fragment_index"));
        failures << q.lastError().text();
    }
    db.execute(QStringLiteral("release savepoint lanze_fragment_index"));
    return ok;
}
}  // namespace

// Returns the engine texts of whatever failed; a refused CREATE does not throw. The embedded
// engine gets no fragment indexes and an empty list.
QStringList Schema::createFragmentIndexes(Database& db) {
    QStringList failures;
    if (db.dialect().isSQLite()) {
        return failures;
    }
    QStringList wanted;
    for (const auto& i : fragmentIndexes()) {
        // The names are fixed in the code, so they are quoted by hand for the in(...) list.
        wanted << QStringLiteral("'%1'").arg(i.name);
    }
    // Most starts find every index there: one catalogue read and nothing else.
    QSqlQuery present(db.handle());
    if (!present.exec(QStringLiteral("select count(*) from pg_indexes where schemaname = current_schema() "
                                     "and indexname in (%1)")
                          .arg(wanted.join(QLatin1Char(',')))) ||
        !present.next()) {
        // A failed catalogue read is reported like any other failure, and no index is attempted.
        failures << present.lastError().text();
        return failures;
    }
    // Two names are wanted: a count of 2 ends here, while 0 or 1 goes on to create what is absent.
    if (present.value(0).toInt() == int(wanted.size())) {
        return failures;
    }
    // The extension is one per server database, while several stores may each live in a schema of their
    // own there: it goes into the shared schema "public" where the role may, else into the store's schema.
    // Another station adding it at the same moment makes ours fail; what counts is that it is there.
    const auto extensionSchema = [&db]() -> QString {
        // Returns the schema pg_trgm lives in, or an empty QString when it is not installed or the
        // catalogue query fails.
        QSqlQuery q(db.handle());
        if (q.exec(QStringLiteral("select extnamespace::regnamespace::text from pg_extension "
                                  "where extname = 'pg_trgm'")) &&
            q.next()) {
            return q.value(0).toString();
        }
        return QString();
    };
    QStringList tries;
    // Runs only when the extension is absent. It tries public first and, when that is refused, the
    // current schema, which is where CREATE EXTENSION puts it without a SCHEMA clause.
    if (extensionSchema().isEmpty() &&
        !runUnderSavepoint(db, QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm SCHEMA public"),
                           tries)) {
        runUnderSavepoint(db, QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"), tries);
    }
    // Asked again, because either try or another station may have installed it. The failures in
    // tries matter only if the extension is still absent.
    const QString schema = extensionSchema();
    if (schema.isEmpty()) {
        // Without the extension every index attempt would fail, so the extension failures are
        // returned instead.
        return failures << tries;
    }
    for (const auto& i : fragmentIndexes()) {
        // The operator class is qualified with the extension's schema, which need not be on the
        // search path; public, for example, gives public.gin_trgm_ops. Each index has its own
        // savepoint, so one refused index does not stop the other.
        runUnderSavepoint(
            db,
            QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 USING gin ((%3) %4.gin_trgm_ops)")
                .arg(i.name, i.table, i.expression, schema),
            failures);
    }
    return failures;
}

// Reports each absent table once, skipping its columns, and each absent column of a present table.
// Extra columns in the store and column types are not checked.
QStringList Schema::missing(Database& db) {
    // Asking each table for an empty result works alike on both engines and in any server schema.
    QStringList out;
    for (const auto& t : tables()) {
        QSqlQuery q(db.handle());
        // where 1=0 returns no rows yet still yields the column record. A failure here counts as
        // the table being absent.
        if (!q.exec(QStringLiteral("select * from %1 where 1=0").arg(t.name))) {
            out << QStringLiteral("表 %1").arg(t.name);
            continue;
        }
        const QSqlRecord rec = q.record();
        for (const auto& c : t.columns) {
            // indexOf ignores case, so a server's lower-cased right1 satisfies Right1.
            if (rec.indexOf(c.name) < 0) {
                out << QStringLiteral("表 %1 的列 %2").arg(t.name, c.name);
            }
        }
    }
    return out;
}

}  // namespace lanze
