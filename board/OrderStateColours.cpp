#include "board/OrderStateColours.h"

namespace lanze {

QColor OrderStateColours::fromWindowsValue(int value) {
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

namespace {
// A selected row keeps the colour of its state, so the operator sees the state of the order being worked
// on; the darker shade tells it from the rows around it, and black text stays readable on all four.
constexpr int kSelectedShade = 130;

OrderStateLook stateLook(bool dispatched, bool paid) {
    using C = OrderStateColours;
    if (!dispatched && !paid) {
        return {C::fromWindowsValue(15780518), QStringLiteral("未派工，未交款："),
                QStringLiteral("未发货未收款")};
    }
    if (!dispatched) {
        return {C::fromWindowsValue(12639424), QStringLiteral("未派工，已收款："),
                QStringLiteral("未发货已收款")};
    }
    if (!paid) {
        return {C::fromWindowsValue(9803263), QStringLiteral("已派工，未交款："),
                QStringLiteral("已发货未收款")};
    }
    return {C::fromWindowsValue(11206655), QStringLiteral("已交款，已派工："),
            QStringLiteral("已发货已收款")};
}
}  // namespace

OrderStateLook OrderStateColours::look(bool dispatched, bool paid) {
    OrderStateLook look = stateLook(dispatched, paid);
    look.selectedColour = look.rowColour.darker(kSelectedShade);
    return look;
}

}  // namespace lanze
