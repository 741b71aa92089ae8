/*
 * Merges announcements: the first sets pending_ and queues deliver on the event loop, and later
 * ones return at once until deliver clears the flag and emits ordersChanged once.
 */
#include "board/OrdersChanged.h"

#include <QMetaObject>

namespace lanze {

OrdersChanged& OrdersChanged::hub() {
    static OrdersChanged hub;
    return hub;
}

void OrdersChanged::announce() {
    if (pending_) {
        return;
    }
    pending_ = true;
    QMetaObject::invokeMethod(this, &OrdersChanged::deliver, Qt::QueuedConnection);
}

void OrdersChanged::deliver() {
    pending_ = false;
    emit ordersChanged();
}

}  // namespace lanze
