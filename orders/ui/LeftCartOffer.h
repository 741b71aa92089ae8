#pragma once

#include <QDialog>

#include "orders/CartStore.h"

namespace lanze {

class Database;

// One cart a lost order window left on this station, offered back at start-up: who called, the
// customer, the lines and what they come to. "重新打开" accepts, "放弃" ends with Discard; closing the
// box decides nothing (the cart is offered again at the next start).
class LeftCartOffer : public QDialog {
    Q_OBJECT
  public:
    enum Choice { Reopen = QDialog::Accepted, Discard = 2 };
    static inline const QString kTitle = QStringLiteral("未完成的订单");

    LeftCartOffer(Database& db, const CartHeader& cart, QWidget* parent = nullptr);

    // The text the box shows (caller number, customer, lines, amount). Throws DbError.
    static QString describe(Database& db, const CartHeader& cart);
};

}  // namespace lanze
