#include <gtest/gtest.h>

#include "core/db/Query.h"
#include "tests/support/TestStore.h"

using namespace lanze;
using namespace lanze::test;

namespace {

// Names in a column of the engine's own text type, read back in the order a shown list uses.
class DisplayOrderTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        scratch = std::make_unique<ScratchDatabase>(GetParam());
        db().execute(QStringLiteral("create table 名单 (姓名 %1)").arg(db().dialect().textType()));
        db().execute(QStringLiteral("create index 名单_姓名 on 名单 (姓名)"));
    }
    Database& db() { return scratch->db(); }

    void fill(const QStringList& names) {
        Query::run(db(), QStringLiteral("delete from 名单"));
        for (const QString& n : names) {
            Query(db(), QStringLiteral("insert into 名单 (姓名) values (:姓名)"))
                .bindText(QStringLiteral("姓名"), n)
                .exec();
        }
    }
    static QStringList names(Database& on, const QString& sql) {
        Query q(on, sql);
        q.exec();
        QStringList out;
        while (q.next()) {
            out << q.text(QStringLiteral("姓名"));
        }
        return out;
    }
    QString shownOrder(const QString& direction = QString()) {
        return QStringLiteral("select 姓名 from 名单 order by ") +
               db().dialect().displayOrder(QStringLiteral("姓名")) + direction;
    }

    std::unique_ptr<ScratchDatabase> scratch;
};

TEST_P(DisplayOrderTest, ShownListsPutChineseTextInPinyinOrder) {
    struct Case {
        QStringList stored;  // in character-code order, which is not the order wanted
        QStringList shown;
    };
    const Case cases[] = {
        {{"丁", "于", "付", "张", "李", "王", "阿"}, {"阿", "丁", "付", "李", "王", "于", "张"}},
        {{"东城区", "丰台区", "大兴区", "开发区", "朝阳区"},
         {"朝阳区", "大兴区", "东城区", "丰台区", "开发区"}},
        // The second character decides between names of one family; a shorter name comes first.
        {{"张三", "张三丰", "张飞"}, {"张飞", "张三", "张三丰"}},
    };
    // A second station opens its own connection: the order must be the same there.
    const std::unique_ptr<Database> other = scratch->openAnother();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.join(' ').toStdString());
        fill(c.stored);
        EXPECT_EQ(names(db(), shownOrder()), c.shown);
        EXPECT_EQ(names(*other, shownOrder()), c.shown);
        QStringList reversed(c.shown.rbegin(), c.shown.rend());
        EXPECT_EQ(names(db(), shownOrder(QStringLiteral(" desc"))), reversed);
    }
}

TEST_P(DisplayOrderTest, ComparisonsKeepTheColumnsOwnOrder) {
    fill({"丁", "于", "付", "张", "李", "王", "阿"});
    // 丁..张 by character code takes 于 and 付 but not 李 and 王, which pinyin would put in between.
    EXPECT_EQ(names(db(), QStringLiteral("select 姓名 from 名单 where 姓名 between '丁' and '张' order by ") +
                              db().dialect().displayOrder(QStringLiteral("姓名"))),
              (QStringList{"丁", "付", "于", "张"}));
    Query max(db(), QStringLiteral("select max(姓名) as 姓名 from 名单"));
    ASSERT_TRUE(max.first());
    EXPECT_EQ(max.text(QStringLiteral("姓名")), QStringLiteral("阿"));  // pinyin would give 张
    fill({"东城区", "丰台区", "大兴区", "开发区", "朝阳区", "朝阳路"});
    EXPECT_EQ(names(db(), QStringLiteral("select 姓名 from 名单 where 姓名 like '%区' order by ") +
                              db().dialect().displayOrder(QStringLiteral("姓名"))),
              (QStringList{"朝阳区", "大兴区", "东城区", "丰台区", "开发区"}));
    EXPECT_EQ(names(db(), QStringLiteral("select 姓名 from 名单 where 姓名='开发区'")),
              QStringList{"开发区"});
}

INSTANTIATE_ENGINES(DisplayOrderTest);

}  // namespace
