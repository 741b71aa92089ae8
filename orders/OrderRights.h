#pragma once

#include <QString>

namespace lanze {

// What the signed-in operator may do in an order window's totals bar and cart, from the rights string
// 业务管理 (Right2): the discount selector, the round-off box and the free button. Every order window
// reads them when it is shown.
struct OrderRights {
    bool discount = false;
    bool roundOff = false;
    bool freeItem = false;

    // rights: the operator's Right1 .. Right9 as the sign-in keeps them.
    static OrderRights of(const QString (&rights)[9]);
};

}  // namespace lanze
