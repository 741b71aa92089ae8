#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include "core/db/DbError.h"

namespace lanze {

class Database;

// Fills a newly created store with a made-up but plausible shop: regions, customer types, workers,
// a menu of about three hundred items in categories, tastes, tables, customers with phones and
// addresses, and some days of orders ending on a chosen day, each order taken from a logged call.
// The same options and seed always give the same data, so stores of any size can be rebuilt for
// demonstrations and speed measurements.
struct DemoDataOptions {
    int days = 30;  // days of orders, the last one being lastDay
    int customers = 2000;
    quint64 seed = 1;
    QDate lastDay = QDate::currentDate();
    int ordersPerDay = 300;  // an average weekday; weekends are busier
    int menuItems = 0;       // more items than the usual menu: it is filled up to this many
};

struct DemoDataSummary {
    qint64 customers = 0;
    qint64 menuItems = 0;
    qint64 orders = 0;
    qint64 orderLines = 0;
    qint64 calls = 0;
};

// What a generate has written so far, kept in the store beside the data (table 演示数据生成): a generate
// cut off by a kill or a full disk leaves a shop that looks real but is not whole, and the next generate
// must say so rather than take it for a shop with data of its own.
class DemoDataProgress {
  public:
    struct Cut {
        int days = 0;
        int daysDone = 0;
    };
    static void start(Database& db, int days);
    static void dayDone(Database& db, int daysDone);
    static void finish(Database& db);
    // The generate that was started and never finished, if any.
    static std::optional<Cut> unfinished(Database& db);
    static QString unfinishedText(const Cut& cut);
};

// A generate that wrote nothing: the store is busy with another generate, already holds data, or holds a
// generate that was cut off. Any other DbError from generate means this run was cut off itself.
class DemoDataRefused : public DbError {
  public:
    using DbError::DbError;
};

class DemoData {
  public:
    // Throws DbError, also when the store already holds customers or orders. Each day of orders is
    // written in one transaction; progress (if given) is called after each day with the days done.
    static DemoDataSummary generate(Database& db, const DemoDataOptions& options,
                                    const std::function<void(int daysDone)>& progress = {});
};

}  // namespace lanze
