/*
 * Fills a new, empty shop with sample data: areas, customer types, workers, flavours, tastes,
 * tables, a menu and customers, then a number of days of orders and phone calls, then each
 * customer's running totals. DemoData::generate checks the options, holds a GenerationLock for the
 * whole run and hands control to Generator::run, which draws every value from one seeded Random,
 * so the same seed gives the same data. Rows are written through BatchInsert as multi-row inserts.
 * DemoDataProgress keeps a marker row in 演示数据生成 with the days written, so a run cut off part way
 * makes later runs refuse instead of adding to half-made data.
 */
#include "core/store/DemoData.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <variant>
#include <vector>

#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/store/FolderLock.h"
#include "core/text/PinyinInitials.h"
#include "core/types/Money.h"

namespace lanze {

namespace {

// A seeded generator with its own fixed ways of drawing, so that a seed means the same data with any
// standard library.
class Random {
  public:
    explicit Random(quint64 seed) : engine_(seed) {}
    // below(0) gives 0 instead of dividing by zero.
    quint64 below(quint64 n) { return n == 0 ? 0 : engine_() % n; }
    // Both ends are included: range(1, 6) draws below(6) and so gives 1 to 6.
    int range(int lo, int hi) { return lo + int(below(quint64(hi - lo + 1))); }
    // The top 53 bits of the draw, scaled by 2^-53, give a double in [0, 1).
    double unit() { return double(engine_() >> 11) * 0x1.0p-53; }
    bool chance(double p) { return unit() < p; }
    template <typename T>
    const T& pick(const std::vector<T>& v) {
        return v[below(v.size())];
    }
    // An index drawn by weights.
    int weighted(const std::vector<int>& weights) {
        int total = 0;
        for (int w : weights) {
            total += w;
        }
        // With weights {50, 35, 15}, a draw of 60 is not below 50 and leaves 10, which is below
        // 35, so index 1 is returned.
        int r = int(below(quint64(total)));
        for (int i = 0; i < int(weights.size()); ++i) {
            if (r < weights[i]) {
                return i;
            }
            r -= weights[i];
        }
        // Reached when every weight is zero: the total is 0, below(0) gives 0, no weight exceeds
        // it, and the last index is returned.
        return int(weights.size()) - 1;
    }

  private:
    std::mt19937_64 engine_;
};

using Value = std::variant<std::monostate, QString, qint64, double, bool, Money, QDate, QDateTime>;

// Many rows per insert statement: the embedded engine and the server both take a few hundred rows a
// statement far faster than one row at a time.
class BatchInsert {
  public:
    // Rows are held until rowsPerStatement of them have been added, then written as one statement.
    BatchInsert(Database& db, QString table, QStringList columns, int rowsPerStatement = 20)
        : db_(db), table_(std::move(table)), columns_(std::move(columns)), perStatement_(rowsPerStatement) {}
    ~BatchInsert() = default;

    // Every row must have one value per column, in the order of columns_. A full batch is written
    // at once, so a caller only needs flush() for the short remainder at the end.
    void add(std::vector<Value> row) {
        if (int(row.size()) != columns_.size()) {
            throw DbError(QStringLiteral("生成数据：%1 的一行有 %2 个值").arg(table_).arg(row.size()));
        }
        rows_.push_back(std::move(row));
        ++written_;
        if (int(rows_.size()) == perStatement_) {
            flush();
        }
    }

    void flush() {
        if (rows_.empty()) {
            return;
        }
        const int n = int(rows_.size());
        // Two prepared statements are kept: full_ for batches of perStatement_ rows and partial_
        // for a shorter final batch, so repeated full batches reuse one prepared insert.
        std::unique_ptr<Query>& q = n == perStatement_ ? full_ : partial_;
        // partial_ is built again only when the short batch has a different row count from the one
        // it was prepared for.
        if (!q || n != preparedRows(q.get())) {
            q = std::make_unique<Query>(db_, statementFor(n));
            if (n != perStatement_) {
                partialRows_ = n;
            }
        }
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < columns_.size(); ++c) {
                // The placeholder names match statementFor: row r, column c is :vr_c.
                bind(*q, QStringLiteral("v%1_%2").arg(r).arg(c), rows_[r][c]);
            }
        }
        q->exec();
        rows_.clear();
    }

    qint64 written() const { return written_; }

  private:
    int preparedRows(const Query* q) const { return q == full_.get() ? perStatement_ : partialRows_; }

    // For two rows over columns a,b this gives "insert into t (a,b) values
    // (:v0_0,:v0_1),(:v1_0,:v1_1)".
    QString statementFor(int n) const {
        QStringList tuples;
        for (int r = 0; r < n; ++r) {
            QStringList names;
            for (int c = 0; c < columns_.size(); ++c) {
                names << QStringLiteral(":v%1_%2").arg(r).arg(c);
            }
            tuples << QLatin1Char('(') + names.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        return QStringLiteral("insert into %1 (%2) values %3")
            .arg(table_, columns_.join(QLatin1Char(',')), tuples.join(QLatin1Char(',')));
    }

    // Each alternative held by Value goes to the matching Query binder; an empty std::monostate
    // becomes SQL null.
    static void bind(Query& q, const QString& name, const Value& v) {
        struct Binder {
            Query& q;
            const QString& name;
            void operator()(std::monostate) { q.bindNull(name); }
            void operator()(const QString& s) { q.bindText(name, s); }
            void operator()(qint64 i) { q.bindInteger(name, i); }
            void operator()(double d) { q.bindNumber(name, d); }
            void operator()(bool b) { q.bindYesNo(name, b); }
            void operator()(Money m) { q.bindMoney(name, m); }
            void operator()(const QDate& d) { q.bindDate(name, d); }
            void operator()(const QDateTime& t) { q.bindDateTime(name, t); }
        };
        std::visit(Binder{q, name}, v);
    }

    Database& db_;
    QString table_;
    QStringList columns_;
    int perStatement_;
    int partialRows_ = 0;
    std::vector<std::vector<Value>> rows_;
    std::unique_ptr<Query> full_;
    std::unique_ptr<Query> partial_;
    qint64 written_ = 0;
};

// Runs of spaces produce no empty words.
QStringList split(const char* words) {
    return QString::fromUtf8(words).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

std::vector<QString> vec(const QStringList& l) {
    return std::vector<QString>(l.begin(), l.end());
}

// discount is on a scale of ten (9.5 means 95 percent, applied as total * discount / 10 in day());
// weight is this type's share in the weighted draw; member types get an account balance and a VIP
// code.
struct CustomerType {
    QString name;
    double discount;
    int weight;
    bool member;
};

struct MenuItem {
    QString name;
    QString category;
    Money price;
    Money commission;
};

struct Taste {
    QString name;
    Money surcharge;
};

// id is filled in after the insert. phones may add a landline after a comma, while firstPhone is
// always the mobile. balance, points, spent and visits grow order by order in day() and are
// written back by customerTotals().
struct Customer {
    qint64 id = 0;
    QString name;
    QString phones;
    QString firstPhone;
    QString address;
    struct Place {
        QString address;
        QString region;  // where that address lies: the order's 区域 follows the address it goes to
    };
    std::vector<Place> otherAddresses;
    QString company;
    int type = 0;
    QString region;
    QString qq;
    Money balance;
    double points = 0;
    Money spent;
    qint64 visits = 0;
};

QString mobile(Random& rnd) {
    static const std::vector<QString> prefixes =
        vec(split("130 131 132 135 136 137 138 139 150 151 152 155 158 159 "
                  "166 176 177 180 186 187 188 189"));
    // A three-digit prefix plus eight zero-padded digits makes an eleven-digit number.
    return rnd.pick(prefixes) + QStringLiteral("%1").arg(rnd.below(100000000), 8, 10, QLatin1Char('0'));
}

QString dateTimeText(const QDateTime& t) {
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

class Generator {
  public:
    Generator(Database& db, const DemoDataOptions& o) : db_(db), o_(o), rnd_(o.seed) {}

    // Each day is its own transaction, and its DemoDataProgress::dayDone runs inside it, so the
    // recorded day count always matches the committed days. The closing totals and the finish mark
    // share the last transaction.
    DemoDataSummary run(const std::function<void(int)>& progress) {
        // The emptiness check and the first rows are one exclusive transaction: a second generate started
        // at the same moment waits, then finds the shop already there and refuses, instead of doubling it.
        {
            Transaction tx(db_, Transaction::Lock::Exclusive);
            checkEmpty();
            DemoDataProgress::start(db_, o_.days);
            masterData();
            customers();
            tx.commit();
        }
        // With days = 30, first is lastDay minus 29 days, and d = 0 … 29 covers first through
        // lastDay. With days = 0 the loop is skipped and only the master data and customers are
        // written.
        const QDate first = o_.lastDay.addDays(1 - o_.days);
        for (int d = 0; d < o_.days; ++d) {
            Transaction tx(db_);
            // Only the last day gets orders still in progress.
            day(first.addDays(d), d == o_.days - 1);
            DemoDataProgress::dayDone(db_, d + 1);
            tx.commit();
            if (progress) {
                progress(d + 1);
            }
        }
        {
            Transaction tx(db_);
            customerTotals();
            DemoDataProgress::finish(db_);
            tx.commit();
        }
        summary_.customers = qint64(customers_.size());
        summary_.menuItems = qint64(menu_.size());
        return summary_;
    }

  private:
    void checkEmpty() {
        // A marker left by a run that was cut off is reported first, before the table counts.
        if (const auto cut = DemoDataProgress::unfinished(db_)) {
            throw DemoDataRefused(DemoDataProgress::unfinishedText(*cut));
        }
        for (const QString& table :
             {QStringLiteral("产品销售开票"), QStringLiteral("客户资料"), QStringLiteral("菜单表")}) {
            Query q(db_, QStringLiteral("select count(*) as cc from ") + table);
            if (q.first() && q.integer(QStringLiteral("cc")) > 0) {
                throw DemoDataRefused(
                    QStringLiteral("店铺的%1里已经有数据：演示数据只能生成到新建的店铺里").arg(table));
            }
        }
    }

    void masterData() {
        regions_ = vec(
            split("东城区 西城区 朝阳区 海淀区 丰台区 石景山区 通州区 昌平区 大兴区 顺义区 房山区 开发区"));
        {
            Query q(db_, QStringLiteral("insert into 区域 (区域) values (:区域)"));
            for (const QString& r : regions_) {
                q.bindText(QStringLiteral("区域"), r).exec();
            }
        }
        // The weights add up to 100, so each is a percentage of customers.
        types_ = {{QStringLiteral("普通客户"), 10, 70, false},
                  {QStringLiteral("会员客户"), 9.5, 15, true},
                  {QStringLiteral("金卡会员"), 9, 5, true},
                  {QStringLiteral("协议单位"), 8.8, 7, false},
                  {QStringLiteral("员工家属"), 8, 3, false}};
        {
            Query q(db_, QStringLiteral("insert into 客户类型 (客户类型,折扣率) values (:客户类型,:折扣率)"));
            for (const auto& t : types_) {
                q.bindText(QStringLiteral("客户类型"), t.name)
                    .bindNumber(QStringLiteral("折扣率"), t.discount)
                    .exec();
            }
        }
        {
            Query q(db_, QStringLiteral("insert into 员工列表 (姓名,电话,所用车辆,送餐次数提成) values "
                                        "(:姓名,:电话,:所用车辆,:送餐次数提成)"));
            const auto vehicles = vec(split("电动车 摩托车 自行车 电动三轮"));
            // A repeated name is drawn again, so the twelve workers have twelve different names.
            for (int i = 0; i < 12; ++i) {
                QString name;
                do {
                    name = personName();
                } while (std::find(workers_.begin(), workers_.end(), name) != workers_.end());
                workers_.push_back(name);
                q.bindText(QStringLiteral("姓名"), name)
                    .bindText(QStringLiteral("电话"), mobile(rnd_))
                    .bindText(QStringLiteral("所用车辆"), rnd_.pick(vehicles))
                    .bindMoney(QStringLiteral("送餐次数提成"), Money::fromYuan(2))
                    .exec();
            }
        }
        {
            Query q(db_, QStringLiteral("insert into 风味 (风味) values (:风味)"));
            for (const QString& f : split("川菜 粤菜 鲁菜 湘菜 家常菜")) {
                flavours_.push_back(f);
                q.bindText(QStringLiteral("风味"), f).exec();
            }
        }
        tastes_ = {{QStringLiteral("微辣"), Money()},
                   {QStringLiteral("中辣"), Money()},
                   {QStringLiteral("特辣"), Money()},
                   {QStringLiteral("少盐"), Money()},
                   {QStringLiteral("不要葱花"), Money()},
                   {QStringLiteral("不要香菜"), Money()},
                   {QStringLiteral("加饭"), Money::fromYuan(2)},
                   {QStringLiteral("加蛋"), Money::fromYuan(1)}};
        {
            Query q(db_, QStringLiteral("insert into 口味 (口味,加价) values (:口味,:加价)"));
            for (const auto& t : tastes_) {
                q.bindText(QStringLiteral("口味"), t.name)
                    .bindMoney(QStringLiteral("加价"), t.surcharge)
                    .exec();
            }
        }
        {
            Query q(db_, QStringLiteral("insert into 餐台号 (餐台号) values (:餐台号)"));
            for (int i = 1; i <= 20; ++i) {
                // Numbers 1 to 12 become A01 to A12 and 13 to 20 become B01 to B08; for example i
                // = 13 gives B01.
                const QString t = QStringLiteral("%1%2")
                                      .arg(i <= 12 ? QLatin1Char('A') : QLatin1Char('B'))
                                      .arg(i <= 12 ? i : i - 12, 2, 10, QLatin1Char('0'));
                tables_.push_back(t);
                q.bindText(QStringLiteral("餐台号"), t).exec();
            }
        }
        menu();
    }

    void menu() {
        struct Category {
            const char* name;
            std::vector<QString> names;
            int take;
            int minPrice;
            int maxPrice;
        };
        // Every first word is joined to every second word, so 16 prefixes and 20 ingredients give
        // 320 hot-dish names.
        auto cross = [](const char* a, const char* b) {
            std::vector<QString> out;
            for (const QString& x : split(a)) {
                for (const QString& y : split(b)) {
                    out.push_back(x + y);
                }
            }
            return out;
        };
        std::vector<Category> categories = {
            {"热菜",
             cross("红烧 清蒸 干煸 爆炒 香辣 糖醋 酸辣 蒜蓉 鱼香 宫保 水煮 麻辣 葱爆 京酱 椒盐 孜然",
                   "鸡丁 牛肉 排骨 鱼片 虾仁 茄子 豆腐 土豆丝 肉丝 鸡翅 里脊 鱿鱼 腰花 肥肠 羊肉 花菜 豆角 "
                   "白菜 藕片 扁豆"),
             120, 18, 68},
            {"凉菜",
             cross("凉拌 老醋 蒜泥 红油 麻酱 香油",
                   "黄瓜 木耳 海蜇 花生 豆皮 藕片 莴笋 白肉 猪耳 皮蛋 粉丝 菠菜"),
             36, 8, 28},
            {"汤类", cross("番茄 紫菜 酸辣 冬瓜 玉米 萝卜 菌菇 鲫鱼 老鸭 西湖", "蛋花汤 豆腐汤 丸子汤"), 24,
             10, 38},
            {"主食", cross("蛋 肉丝 牛肉 虾仁 鸡丁 腊肠 什锦 咖喱 扬州", "炒饭 炒面 盖饭 炒河粉"), 28, 10,
             26},
            {"面食", cross("牛肉 炸酱 阳春 番茄鸡蛋 担担 油泼 刀削 酸汤 排骨 雪菜肉丝", "面 拌面"), 18, 10,
             28},
            {"饺子",
             cross("猪肉白菜 猪肉大葱 韭菜鸡蛋 三鲜 羊肉胡萝卜 牛肉芹菜 素三鲜 虾仁", "水饺 蒸饺 锅贴"), 20,
             12, 32},
            {"粥品", cross("小米 皮蛋瘦肉 八宝 南瓜 绿豆 红枣 海鲜 生滚牛肉", "粥"), 8, 5, 18},
            {"小吃",
             vec(split("春卷 炸鸡翅 薯条 烤肠 煎饺 葱油饼 手抓饼 烧卖 小笼包 韭菜盒子 炸馒头片 鸡米花")), 12,
             5, 20},
            {"饮料", vec(split("可乐 雪碧 橙汁 凉茶 矿泉水 酸梅汤 豆浆 啤酒 奶茶 椰汁")), 10, 3, 12},
            {"套餐",
             cross("宫保鸡丁 鱼香肉丝 红烧肉 土豆牛肉 黑椒鸡排 梅菜扣肉 回锅肉 糖醋里脊", "套餐 双人套餐"),
             16, 22, 58},
        };
        Query cat(db_, QStringLiteral("insert into 种类 (种类,排序编号) values (:种类,:排序编号)"));
        BatchInsert items(
            db_, QStringLiteral("菜单表"),
            split("食物总类 编号 名称 单价 备注 拼音 当前库存 单位成本 库存总额 排序编号 业务员提成 风味"));
        int order = 0;
        for (int c = 0; c < int(categories.size()); ++c) {
            Category& k = categories[c];
            const QString category = QString::fromUtf8(k.name);
            cat.bindText(QStringLiteral("种类"), category)
                .bindInteger(QStringLiteral("排序编号"), c + 1)
                .exec();
            // A fixed shuffle picks which combinations this shop sells.
            for (int i = int(k.names.size()) - 1; i > 0; --i) {
                std::swap(k.names[i], k.names[rnd_.below(quint64(i + 1))]);
            }
            // A category with fewer names than its take sells all of them.
            const int take = std::min<int>(k.take, int(k.names.size()));
            for (int i = 0; i < take; ++i) {
                ++order;
                // Prices in whole yuan or half yuan, as menus are written.
                const Money price =
                    Money::fromUnits(qint64(rnd_.range(k.minPrice * 2, k.maxPrice * 2)) * Money::kScale / 2);
                // About three items in ten carry a commission of half of Money::kScale units, that
                // is half a yuan; the rest carry none.
                const Money commission = rnd_.chance(0.3) ? Money::fromUnits(Money::kScale / 2) : Money();
                // Cost is 40 percent of the price, and the stock value is that cost times the 200
                // units in stock.
                const Money cost = price * 0.4;
                const double stock = 200;
                menu_.push_back({k.names[i], category, price, commission});
                // The item code is the running order number padded to three digits, so the fifth
                // item is "005". Only the first category, c == 0, gets a flavour.
                items.add({category, QStringLiteral("%1").arg(order, 3, 10, QLatin1Char('0')), k.names[i],
                           price, QString(), pinyinKey(k.names[i]), Money::fromYuan(qint64(stock)), cost,
                           cost * stock, qint64(order), commission,
                           c == 0 ? Value(rnd_.pick(flavours_)) : Value(QString())});
            }
        }
        // A long menu (o_.menuItems): the same dishes again in house styles and portion sizes, each in
        // its dish's category at a price near the dish's, until the menu holds that many items.
        static const QStringList styles = split("招牌 家常 秘制 特色 农家 老式 精品 经典 风味 私房");
        static const QStringList sizes = split("小份 中份 大份 例份 双份 加量");
        const int dishes = order;
        // Each base dish has 10 styles times 6 sizes, so there are 60 variants per dish. The loop
        // stops at o_.menuItems items or when every variant has been made.
        for (int i = 0; order < o_.menuItems && i < dishes * int(styles.size() * sizes.size()); ++i) {
            // Copied rather than referenced: push_back below may reallocate menu_. i % dishes only
            // reaches the base dishes, never the variants added here.
            const MenuItem dish = menu_[size_t(i % dishes)];
            // With 292 base dishes, i = 300 gives dish 8 and variant 1, that is style 1 and size
            // 0. The size index, variant / 10, adds 0 to 10 yuan in steps of 2.
            const int variant = i / dishes;
            const QString name =
                styles.at(variant % styles.size()) + dish.name + sizes.at(variant / styles.size());
            const Money price = dish.price + Money::fromYuan(qint64(variant / styles.size()) * 2);
            const Money cost = price * 0.4;
            ++order;
            menu_.push_back({name, dish.category, price, dish.commission});
            items.add({dish.category, QStringLiteral("%1").arg(order, 4, 10, QLatin1Char('0')), name, price,
                       QString(), pinyinKey(name), Money::fromYuan(200), cost, cost * 200.0, qint64(order),
                       dish.commission, Value(QString())});
        }
        // Writes the short batch left after the last full one.
        items.flush();
    }

    QString personName() {
        static const std::vector<QString> surnames =
            vec(split("王 李 张 刘 陈 杨 黄 赵 吴 周 徐 孙 马 朱 胡 郭 何 高 林 罗 郑 梁 谢 宋 唐 许 韩 冯 "
                      "邓 曹 彭 曾 肖 田 董 袁 潘 "
                      "于 蒋 蔡 余 杜 叶 程 苏 魏 吕 丁 任 沈 姚 卢 姜 崔 钟 谭 陆 汪 范 金 石 廖 贾 夏 韦 "
                      "付 方 白 邹 孟 熊 秦 邱 江 尹"));
        static const std::vector<QString> given =
            vec(split("伟 芳 娜 秀英 敏 静 丽 强 磊 军 洋 勇 艳 杰 娟 涛 明 超 秀兰 霞 平 刚 桂英 华 建华 "
                      "建国 丹 萍 鑫 红 玉兰 斌 "
                      "宇 浩 凯 晨 婷 雪 琳 晶 欣 颖 鹏 辉 飞 波 宁 亮 慧 倩 志强 建军 海燕 文 博 子涵 梓轩 "
                      "一诺 思远 佳怡 雨桐"));
        // Names are not kept unique here; only masterData redraws repeated worker names.
        return rnd_.pick(surnames) + rnd_.pick(given);
    }

    QString address(const QString& region) {
        static const std::vector<QString> roads =
            vec(split("建设路 人民路 解放路 中山路 和平街 新华路 光明路 幸福路 朝阳路 文化路 学院路 长安街 "
                      "东风路 胜利路 青年路 "
                      "建国路 团结路 育才路 望京街 花园路"));
        static const std::vector<QString> estates =
            vec(split("阳光小区 金色家园 翠湖苑 和谐家园 幸福里 锦绣华庭 东方花园 绿地公寓 康居小区 紫薇苑 "
                      "丽景湾 华府"));
        // Builds region, road, house number, estate, building, unit and room. The room is floor
        // times 100 plus 1 to 4, for example 1203.
        return QStringLiteral("%1%2%3号%4%5号楼%6单元%7室")
            .arg(region, rnd_.pick(roads))
            .arg(rnd_.range(1, 300))
            .arg(rnd_.pick(estates))
            .arg(rnd_.range(1, 30))
            .arg(rnd_.range(1, 6))
            .arg(rnd_.range(1, 28) * 100 + rnd_.range(1, 4));
    }

    void customers() {
        static const std::vector<QString> companies =
            vec(split("华联商贸有限公司 宏达科技有限公司 新世纪广告公司 恒信会计师事务所 第一中学 市人民医院 "
                      "远航物流公司 "
                      "金鼎建筑工程公司 天成律师事务所 博雅培训学校"));
        std::vector<int> typeWeights;
        for (const auto& t : types_) {
            typeWeights.push_back(t.weight);
        }
        BatchInsert rows(
            db_, QStringLiteral("客户资料"),
            split("客户姓名 联系电话 联系地址 客户单位 客户类型 客户地区 客户备注 手工编码 购物次数 购物金额 "
                  "帐户余额 积分 黑名单 信用等级 QQ 身份证号 生日 生日月 生日日"));
        // At least one customer, so every order in day() has someone to belong to.
        customers_.resize(size_t(std::max(1, o_.customers)));
        for (size_t i = 0; i < customers_.size(); ++i) {
            Customer& c = customers_[i];
            c.name = personName() +
                     (rnd_.chance(0.15) ? (rnd_.chance(0.5) ? QStringLiteral("先生") : QStringLiteral("女士"))
                                        : QString());
            c.firstPhone = mobile(rnd_);
            c.phones = c.firstPhone;
            if (rnd_.chance(0.2)) {
                c.phones += QStringLiteral(",010-6%1").arg(rnd_.below(10000000), 7, 10, QLatin1Char('0'));
            }
            c.region = rnd_.pick(regions_);
            c.address = address(c.region);
            c.type = rnd_.weighted(typeWeights);
            // Every 协议单位 customer has a company; any other customer has one with a one-in-ten
            // chance.
            if (types_[size_t(c.type)].name == QStringLiteral("协议单位") || rnd_.chance(0.1)) {
                c.company = rnd_.pick(companies);
            }
            if (rnd_.chance(0.15)) {
                c.qq = QString::number(10000 + rnd_.below(900000000));
            }
            const bool member = types_[size_t(c.type)].member;
            // Member balances are 100 to 3000 yuan in steps of 50. Everyone else starts at zero.
            c.balance = member ? Money::fromYuan(qint64(rnd_.range(2, 60)) * 50) : Money();
            const bool birthday = rnd_.chance(0.3);
            // Birthdays fall within 20000 days after 1950-01-01. A customer without one gets null
            // and zeros for month and day.
            const QDate born = QDate(1950, 1, 1).addDays(qint64(rnd_.below(20000)));
            rows.add({c.name, c.phones, c.address, c.company, types_[size_t(c.type)].name, c.region,
                      rnd_.chance(0.05) ? Value(QStringLiteral("老客户，送餐前先打电话")) : Value(QString()),
                      member ? Value(QStringLiteral("VIP%1").arg(i + 1, 5, 10, QLatin1Char('0')))
                             : Value(QString()),
                      0.0, Money(), c.balance, 0.0,
                      rnd_.chance(0.01) ? QStringLiteral("是") : QStringLiteral("否"),
                      rnd_.chance(0.2) ? Value(QStringLiteral("好")) : Value(QString()), c.qq, QString(),
                      birthday ? Value(born) : Value(),
                      birthday ? Value(qint64(born.month())) : Value(qint64(0)),
                      birthday ? Value(qint64(born.day())) : Value(qint64(0))});
        }
        rows.flush();
        // ids are paired with customers_ by position. This relies on the empty table numbering the
        // batch-inserted rows upward in insertion order.
        Query ids(db_, QStringLiteral("select id from 客户资料 order by id"));
        ids.exec();
        size_t i = 0;
        while (ids.next() && i < customers_.size()) {
            customers_[i++].id = ids.integer(QStringLiteral("id"));
        }
        BatchInsert more(db_, QStringLiteral("多个地址"), split("客户编号 客户地址"));
        for (Customer& c : customers_) {
            if (rnd_.chance(0.2)) {
                // One customer in five gets one or two extra addresses, most of them in the
                // customer's own region, each with its own region recorded.
                for (int k = rnd_.range(1, 2); k > 0; --k) {
                    const QString region = rnd_.chance(0.7) ? c.region : rnd_.pick(regions_);
                    c.otherAddresses.push_back({address(region), region});
                    more.add({c.id, c.otherAddresses.back().address});
                }
            }
        }
        more.flush();
    }

    // The time an order is placed and the meal period it belongs to.
    struct Planned {
        QTime time;
        QString period;
    };

    // Plans the day's order times, then writes each order's lines to 产品销售开票 and its calls to
    // 来电历史记录表. Each customer's running figures are updated as the order is written.
    void day(const QDate& date, bool isLast) {
        static const QStringList lineColumns = split(
            "单据编号 购物日期 时间 开单日期时间 产品名称 数量 已发数量 单价 原价 应付货款 口味 提成 打折 "
            "折后金额 抹零金额 "
            "实付货款 实付票数 欠款 收款方式 签单人姓名 账户支付 现金收入 代金卷 信用卡收取 账户余额 积分 "
            "历史购物总额 "
            "发货完毕 交款完毕 订单状态 订单类型 上下午 餐台号 配送工 发货时间 收款时间 送货时间 送餐日期 "
            "送餐时间 发货备注 "
            "用户反馈 客户编号 客户姓名 客户单位 客户类型 区域 地址 电话 QQ 录音文件");
        static const QStringList callColumns =
            split("电话号码 来电时间 方向 客户名称 客户编号 联系地址 处理结果 订单编号 录音文件 线路");
        static const std::vector<QString> remarks =
            vec(split("多放辣 不要香菜 送到楼下打电话 带零钱 开发票 门卫处签收 少放盐 尽快送达"));
        BatchInsert lines(db_, QStringLiteral("产品销售开票"), lineColumns, 20);
        BatchInsert calls(db_, QStringLiteral("来电历史记录表"), callColumns, 40);

        const int dow = date.dayOfWeek();
        // Qt counts Monday as 1, so Friday and Saturday are 25 percent busier and Sunday 10
        // percent busier.
        const double busy = dow == 5 || dow == 6 ? 1.25 : (dow == 7 ? 1.1 : 1.0);
        // Scales the mean by ±15 percent. For example, 100 orders a day on a Friday with unit() =
        // 0.5 gives 100 × 1.25 × 1.0 = 125 orders.
        const int count = std::max(1, int(std::lround(o_.ordersPerDay * busy * (0.85 + 0.3 * rnd_.unit()))));
        std::vector<Planned> plan(static_cast<size_t>(count));
        for (Planned& p : plan) {
            switch (rnd_.weighted({50, 35, 15})) {
                case 0:
                    // below excludes its bound, so lunch runs from 10:30:00 to 13:59:59, dinner
                    // from 14:00:01 to 19:00:00 and late night from 19:00:01 to 23:59:58. The
                    // periods never overlap and never pass midnight.
                    p.time = QTime(10, 30).addSecs(int(rnd_.below(3 * 3600 + 1800)));
                    p.period = QStringLiteral("午餐");
                    break;
                case 1:
                    p.time = QTime(14, 0, 1).addSecs(int(rnd_.below(5 * 3600)));
                    p.period = QStringLiteral("晚餐");
                    break;
                default:
                    p.time = QTime(19, 0, 1).addSecs(int(rnd_.below(4 * 3600 + 3598)));
                    p.period = QStringLiteral("夜宵");
                    break;
            }
        }
        // Sorting by time makes the order numbers assigned below follow the clock.
        std::stable_sort(plan.begin(), plan.end(),
                         [](const Planned& a, const Planned& b) { return a.time < b.time; });

        const QString dayText = date.toString(QStringLiteral("yyyyMMdd"));
        // The last day is still going on: its orders are in every state. Earlier days are done with: every
        // order went out and nearly all were paid, but for the odd unpaid one and open credit bills.
        const std::vector<int> stateWeights =
            isLast ? std::vector<int>{30, 5, 25, 40} : std::vector<int>{0, 0, 1, 99};
        for (int n = 0; n < count; ++n) {
            const Planned& p = plan[size_t(n)];
            // The day's date text followed by n + 1 padded to four digits, so the seventh order
            // ends in 0007.
            const QString number = dayText + QStringLiteral("%1").arg(n + 1, 4, 10, QLatin1Char('0'));
            const QDateTime at(date, p.time);
            // Regular customers order far more often than the rest.
            const double u = rnd_.unit();
            // Squaring u pushes orders toward the first customers: with 1000 customers, u = 0.5
            // gives index 250, so half of all orders go to the first quarter of customers.
            Customer& c = customers_[size_t(
                std::min<double>(double(customers_.size()) - 1, u * u * double(customers_.size())))];
            const CustomerType& type = types_[size_t(c.type)];

            const int kind = rnd_.weighted({90, 8, 2});  // delivery, dine-in, delivery with no type written
            const bool dineIn = kind == 1;
            const Value orderType = kind == 0 ? Value(QStringLiteral("外卖"))
                                              : (dineIn ? Value(QStringLiteral("堂食")) : Value());
            // A customer with extra addresses uses one of them on about 30 percent of orders. The
            // order's region is that address's region.
            const Customer::Place place =
                !c.otherAddresses.empty() && rnd_.chance(0.3)
                    ? c.otherAddresses[size_t(rnd_.below(quint64(c.otherAddresses.size())))]
                    : Customer::Place{c.address, c.region};
            const QString& address = place.address;

            // Lines: distinct items, mostly one portion each.
            const int lineCount = 1 + rnd_.weighted({18, 25, 22, 17, 11, 7});
            std::vector<int> chosen;
            // Draws again on a repeated index until lineCount different items are chosen.
            while (int(chosen.size()) < lineCount) {
                const int k = int(rnd_.below(menu_.size()));
                if (std::find(chosen.begin(), chosen.end(), k) == chosen.end()) {
                    chosen.push_back(k);
                }
            }
            struct Line {
                const MenuItem* item;
                double quantity;
                QString taste;
                Money unitPrice;
                Money amount;
            };
            std::vector<Line> orderLines;
            Money total;
            for (int k : chosen) {
                // Each item is ordered in quantity 1, 2 or 3, with weights 70, 22 and 8. A chosen
                // taste's surcharge is added to the unit price before the amount is taken.
                Line l{&menu_[size_t(k)], double(1 + rnd_.weighted({70, 22, 8})), QString(),
                       menu_[size_t(k)].price, Money()};
                if (rnd_.chance(0.15)) {
                    const Taste& t = rnd_.pick(tastes_);
                    l.taste = t.name;
                    l.unitPrice = l.unitPrice + t.surcharge;
                }
                l.amount = l.unitPrice * l.quantity;
                total += l.amount;
                orderLines.push_back(l);
            }
            const double discount = type.discount;
            // An 80-yuan total for a 9.5 type gives 76.00.
            const Money discounted = (total * discount / 10).rounded(2);
            // The small change below a yuan is written off on about half the orders.
            const Money writeOff =
                rnd_.chance(0.5) ? discounted - Money::fromYuan(discounted.units() / Money::kScale) : Money();
            const Money due = discounted - writeOff;

            QString payKind;
            switch (rnd_.weighted({78, 6, 8, 4, 2, 2})) {
                case 0:
                    payKind = QStringLiteral("现金");
                    break;
                case 1:
                    payKind = QStringLiteral("签单");
                    break;
                case 2:
                    // Account payment is used only when a member's balance covers the amount due;
                    // otherwise the order is paid in cash.
                    payKind =
                        type.member && c.balance >= due ? QStringLiteral("帐户支付") : QStringLiteral("现金");
                    break;
                case 3:
                    payKind = QStringLiteral("刷卡");
                    break;
                case 4:
                    payKind = QStringLiteral("微信");
                    break;
                default:
                    break;  // never chosen at the counter: stays null
            }
            const int state = rnd_.weighted(stateWeights);  // no/no, no/yes, yes/no, yes/yes
            bool dispatched = state >= 2;
            bool paid = state == 1 || state == 3;
            // Account payment always counts as paid. A credit bill on an earlier day that went out
            // is settled with a 60 percent chance, overriding the drawn state.
            if (payKind == QStringLiteral("帐户支付")) {
                paid = true;  // taken from the account when the order is saved
            } else if (payKind == QStringLiteral("签单") && dispatched && !isLast) {
                paid = rnd_.chance(0.6);  // credit bills are settled now and then, not every day
            }
            const QString status =
                QStringLiteral("%1%2").arg(dispatched ? QStringLiteral("已发货") : QStringLiteral("未发货"),
                                           paid ? QStringLiteral("已收款") : QStringLiteral("未收款"));
            // Only delivery orders that went out have a delivery worker.
            const QString worker = dispatched && !dineIn ? rnd_.pick(workers_) : QString();
            // Goods go out 5 to 25 minutes after the order, payment comes 15 to 60 minutes after
            // that, and delivery is promised 30 to 60 minutes after the order.
            const QDateTime dispatchAt = at.addSecs(60 * rnd_.range(5, 25));
            const QDateTime paidAt = dispatchAt.addSecs(60 * rnd_.range(15, 60));
            const QDateTime promised = at.addSecs(60 * rnd_.range(30, 60));
            // Only account payment lowers the balance; the new balance is stored on each line and
            // kept for the customer's next order.
            const Money balanceAfter = payKind == QStringLiteral("帐户支付") ? c.balance - due : c.balance;
            const QString feedback = paid && rnd_.chance(0.5)
                                         ? QStringList{QStringLiteral("非常满意"), QStringLiteral("基本满意"),
                                                       QStringLiteral("不满意")}[rnd_.weighted({60, 35, 5})]
                                         : QString();
            const QString remark = rnd_.chance(0.1) ? rnd_.pick(remarks) : QString();
            const QString table = dineIn ? rnd_.pick(tables_) : QString();
            const QString recording = rnd_.chance(0.03) ? QStringLiteral("快速开单") : QString();
            const bool credit = payKind == QStringLiteral("签单");

            for (const Line& l : orderLines) {
                // Every line repeats the order-wide figures: discount, amount due, write-off and
                // payment fields. 欠款 is zero only for a paid order that is not a credit bill;
                // otherwise it holds the line's amount. The points and spent totals written are
                // the customer's figures before this order.
                lines.add({number,
                           date,
                           p.time.toString(QStringLiteral("HH:mm:ss")),
                           at,
                           l.item->name,
                           l.quantity,
                           dispatched ? l.quantity : 0.0,
                           l.unitPrice,
                           l.item->price,
                           l.amount,
                           l.taste,
                           l.item->commission * l.quantity,
                           discount,
                           due,
                           writeOff,
                           paid ? due : Money(),
                           0.0,
                           paid && !credit ? Money() : l.amount,
                           payKind.isEmpty() ? Value() : Value(payKind),
                           credit ? c.name : QString(),
                           payKind == QStringLiteral("帐户支付") ? due : Money(),
                           paid && payKind == QStringLiteral("现金") ? due : Money(),
                           Money(),
                           paid && payKind == QStringLiteral("刷卡") ? due : Money(),
                           balanceAfter,
                           c.points,
                           c.spent,
                           dispatched,
                           paid,
                           status,
                           orderType,
                           p.period,
                           table,
                           worker,
                           dispatched ? dateTimeText(dispatchAt) : QString(),
                           paid ? dateTimeText(paidAt) : QString(),
                           paid && dispatched ? QString::number(dispatchAt.secsTo(paidAt) / 60) : QString(),
                           date,
                           promised,
                           remark,
                           feedback,
                           QString::number(c.id),
                           c.name,
                           c.company,
                           type.name,
                           place.region,
                           address,
                           c.firstPhone,
                           c.qq,
                           recording});
                ++summary_.orderLines;
            }
            ++summary_.orders;
            c.balance = balanceAfter;
            // Points grow by one per yuan due and are floored only when written back in
            // customerTotals.
            c.points += due.toDouble();
            c.spent += due;
            c.visits += 1;

            // Every delivery order not marked 快速开单 gets the incoming call that placed it, one to
            // five minutes before the order.
            if (!dineIn && recording.isEmpty()) {
                calls.add({c.firstPhone, at.addSecs(-60 * rnd_.range(1, 5)), QStringLiteral("打入"), c.name,
                           QString::number(c.id), address, QStringLiteral("订餐"), number, QString(),
                           Value()});
                ++summary_.calls;
            }
            // Some calls end without an order: questions, wrong numbers, calls back to customers.
            if (rnd_.chance(0.1)) {
                const bool outgoing = rnd_.chance(0.2);
                const bool known = rnd_.chance(0.6);
                // 60 percent of these calls come from a known customer, who need not be the one
                // who just ordered; the rest come from a random mobile number with 无 as the
                // customer number.
                const Customer& other = customers_[size_t(rnd_.below(customers_.size()))];
                calls.add({known ? other.firstPhone : mobile(rnd_), at.addSecs(rnd_.range(60, 600)),
                           outgoing ? QStringLiteral("打出") : QStringLiteral("打入"),
                           known ? other.name : QString(),
                           known ? QString::number(other.id) : QStringLiteral("无"),
                           known ? other.address : QString(),
                           outgoing ? QStringLiteral("打出") : QStringLiteral("直接关闭"), QString(),
                           QString(), outgoing ? Value(qint64(1)) : Value()});
                ++summary_.calls;
            }
        }
        // Writes the short batches left over from both tables.
        lines.flush();
        calls.flush();
    }

    // Writes each customer's totals gathered over all days. Customers who never ordered keep the
    // zeros and starting balance they were inserted with.
    void customerTotals() {
        Query q(db_,
                QStringLiteral("update 客户资料 set 购物次数=:购物次数,购物金额=:购物金额,帐户余额=:帐户余额,"
                               "积分=:积分 where id=:id"));
        for (const Customer& c : customers_) {
            if (c.visits == 0) {
                continue;
            }
            q.bindNumber(QStringLiteral("购物次数"), double(c.visits))
                .bindMoney(QStringLiteral("购物金额"), c.spent)
                .bindMoney(QStringLiteral("帐户余额"), c.balance)
                .bindNumber(QStringLiteral("积分"), std::floor(c.points))
                .bindInteger(QStringLiteral("id"), c.id)
                .exec();
        }
    }

    Database& db_;
    DemoDataOptions o_;
    Random rnd_;
    DemoDataSummary summary_;
    std::vector<QString> regions_;
    std::vector<CustomerType> types_;
    std::vector<QString> workers_;
    std::vector<QString> flavours_;
    std::vector<Taste> tastes_;
    std::vector<QString> tables_;
    std::vector<MenuItem> menu_;
    std::vector<Customer> customers_;
};

}  // namespace

// Runs inside Generator::run's first exclusive transaction, so the marker row with zero days done
// is committed together with the master data and customers.
void DemoDataProgress::start(Database& db, int days) {
    Query::run(db,
               QStringLiteral("create table if not exists 演示数据生成 (天数 INTEGER, 已完成天数 INTEGER, "
                              "完成 INTEGER)"));
    Query(db, QStringLiteral("insert into 演示数据生成 (天数,已完成天数,完成) values (:天数,0,0)"))
        .bindInteger(QStringLiteral("天数"), days)
        .exec();
}

// Runs inside each day's transaction, so the count rises only when that day's orders commit.
void DemoDataProgress::dayDone(Database& db, int daysDone) {
    Query(db, QStringLiteral("update 演示数据生成 set 已完成天数=:n"))
        .bindInteger(QStringLiteral("n"), daysDone)
        .exec();
}

void DemoDataProgress::finish(Database& db) {
    Query::run(db, QStringLiteral("update 演示数据生成 set 完成=1"));
}

// Returns the planned and completed day counts of a marker row not yet marked complete, or nothing
// when the table is absent or every row is complete.
std::optional<DemoDataProgress::Cut> DemoDataProgress::unfinished(Database& db) {
    // Looked up in the catalogue rather than probed or made: a failing probe spoils a PostgreSQL
    // transaction, and a shop that never had sample data must not get the table.
    Query exists(
        db, db.dialect().isSQLite()
                ? QStringLiteral("select count(*) as cc from sqlite_master where type='table' and "
                                 "name='演示数据生成'")
                : QStringLiteral("select count(*) as cc from pg_tables where schemaname=current_schema() "
                                 "and tablename='演示数据生成'"));
    if (!exists.first() || exists.integer(QStringLiteral("cc")) == 0) {
        return std::nullopt;
    }
    Query q(db, QStringLiteral("select 天数,已完成天数 from 演示数据生成 where 完成=0"));
    if (!q.first()) {
        return std::nullopt;
    }
    return Cut{int(q.integer(QStringLiteral("天数"))), int(q.integer(QStringLiteral("已完成天数")))};
}

QString DemoDataProgress::unfinishedText(const Cut& cut) {
    return QStringLiteral(
               "这个店铺里的示例数据没有生成完（%1 天里写完了 %2 天），可能是生成时被中断或磁盘已满。"
               "示例数据不能接着补齐：请删除这个店铺后重新建立（lanze-admin create），再运行 generate")
        .arg(cut.days)
        .arg(cut.daysDone);
}

namespace {
// Held for a whole generate, so that a second one can tell a generate still running from one that was cut
// off: the system drops it however the holder ends. A lock file beside db1.db on SQLite, a session lock on
// PostgreSQL.
class GenerationLock {
  public:
    // On SQLite, a lock file in the folder of the store's database file; if it cannot be taken,
    // the run is refused as busy. On PostgreSQL, a session advisory lock keyed by a hash of a
    // fixed text plus the current schema, so each schema has its own lock; pg_try_advisory_lock
    // returns at once instead of waiting.
    explicit GenerationLock(Database& db) : db_(db) {
        const QString busy =
            QStringLiteral("这个店铺正在生成示例数据（另一个 generate 还在运行），请等它结束");
        if (db.dialect().isSQLite()) {
            try {
                file_ = std::make_unique<FolderLock>(QFileInfo(db.target().sqliteFile).absolutePath(),
                                                     QStringLiteral(".lanze-generate.lock"), 0);
            } catch (const DbError&) {
                throw DemoDataRefused(busy);
            }
            return;
        }
        Query q(db,
                QStringLiteral("select pg_try_advisory_lock(hashtext('lanze-generate:' || current_schema())) "
                               "as got"));
        if (!q.first() || !q.yesNo(QStringLiteral("got"))) {
            throw DemoDataRefused(busy);
        }
    }
    // Releases whichever lock the constructor took: it removes the lock file on SQLite and unlocks
    // the advisory lock on PostgreSQL.
    ~GenerationLock() {
        if (file_) {
            file_->removeFile();
            return;
        }
        QSqlQuery unlock(db_.handle());
        unlock.exec(
            QStringLiteral("select pg_advisory_unlock(hashtext('lanze-generate:' || current_schema()))"));
    }
    GenerationLock(const GenerationLock&) = delete;
    GenerationLock& operator=(const GenerationLock&) = delete;

  private:
    Database& db_;
    std::unique_ptr<FolderLock> file_;
};
}  // namespace

DemoDataSummary DemoData::generate(Database& db, const DemoDataOptions& options,
                                   const std::function<void(int)>& progress) {
    // days may be zero, which writes only master data and customers; customers and ordersPerDay
    // must be at least 1.
    if (options.days < 0 || options.customers < 1 || options.ordersPerDay < 1 || !options.lastDay.isValid()) {
        throw DemoDataRefused(QStringLiteral("生成数据的参数不对：天数不能为负，客户数和每日订单数至少为 1"));
    }
    // The lock lives until generate returns or throws, covering every transaction of the run.
    GenerationLock lock(db);
    return Generator(db, options).run(progress);
}

}  // namespace lanze
