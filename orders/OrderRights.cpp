/*
 * Sets the three order-window flags, one each for discount, round-off and free item, from the
 * operator's nine rights strings through Permissions::granted.
 */
#include "orders/OrderRights.h"

#include "signin/Permissions.h"

namespace lanze {

OrderRights OrderRights::of(const QString (&rights)[9]) {
    OrderRights r;
    r.discount = Permissions::granted(rights, Permission::Discount);
    r.roundOff = Permissions::granted(rights, Permission::RoundOff);
    r.freeItem = Permissions::granted(rights, Permission::FreeItem);
    return r;
}

}  // namespace lanze
