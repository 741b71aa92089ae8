#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "orders/TicketRules.h"

namespace lanze {

class Database;
class TicketOutput;
class TicketRun;

// The one print routine of a saved order: what every order window runs after its save (unless the
// station prints nothing after saving) and what the board's 单个打印 runs as a reprint, marked "重打".
// It reads the stored order, the station's and the store's settings and the signed-in operator, and
// starts the tickets; it returns at once and never throws, so a save never fails because a ticket did.
class OrderTickets {
  public:
    struct Options {
        QString printStyle;  // 普通样式, 反馈三联单, 自定义报表 (the window's or the board's style box)
        bool reprint = false;
        std::optional<int> copies;             // the window's copies box
        std::shared_ptr<TicketOutput> output;  // the printers and the preview when not set
        // Which of the order's lines (in save order) get a one-per-line kitchen ticket; all when not set
        // (a modified order under 退菜规则 不任意 sends the kitchen only what changed).
        std::optional<std::vector<bool>> kitchenLines;
        // The operator asked for this print ("同时打印" of the modification): it prints even where the
        // station prints nothing after saving.
        bool askedFor = false;
        TicketRules rules;  // the window's own ticket rules
    };

    // The run, which ends by itself (its finished signal tells the outcome); nothing when there was
    // nothing to print or the order could not be read (the operator was told).
    static TicketRun* print(Database& db, const QString& storeDir, const QString& orderNumber,
                            const Options& options);
};

}  // namespace lanze
