#pragma once

#include <QString>

namespace lanze {

// What an order window changes in the tickets printed after its save: a table's bill is one receipt
// whatever the station's copies, a counter's custom receipt comes without the B and C tickets, and the
// plain line-printer ticket names the phone in the window's own words.
struct TicketRules {
    bool receiptOnce = false;        // the normal receipt once, not 默认打印份数 times
    bool customReceiptOnly = false;  // style 自定义报表: the custom receipt alone
    QString phoneLabel;              // the line-printer ticket's phone label; the default when empty
    // A modified order's tickets: a line with a negative quantity gives dishes back and its
    // one-per-line kitchen ticket says so ("退菜"). Every other print calls each line an order ("点菜").
    bool returnsMarked = false;
};

}  // namespace lanze
