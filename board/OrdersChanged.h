#pragma once

#include <QObject>

namespace lanze {

// The one notice that orders changed, for every window that shows orders: the board, today's figures,
// the open order lists and the dine-in list connect to it once, so that a window that saves, settles,
// reverses or changes an order never refreshes any of them itself.
//
// This station's changes arrive through notifyOrdersChanged (board/StoreChangeWatcher.h) once their
// transaction has committed, never for a change rolled back; other stations' changes arrive through
// the StoreChangeWatcher. Announcements close together give one signal, sent from the event loop after
// the writer has finished its own work.
class OrdersChanged : public QObject {
    Q_OBJECT
  public:
    // The hub of the running program.
    static OrdersChanged& hub();

    // A change to orders has been committed (here or by another station).
    void announce();
    // A settlement window of this station (dispatch, collection, credit bill, or a reversal: cancel
    // dispatch, refund, cancel order) has run its action, committed or not: the board goes back to its
    // plain list and its first page at once.
    void settlementFinished() { emit boardReturnWanted(); }
    // An order window of this station has entered an order: the board is shown again from its first
    // page (delivery), or the dine-in bills are (dine-in and counter).
    void orderEntered() { emit boardReturnWanted(); }
    void dineInOrderEntered() { emit dineInBillsWanted(); }

  signals:
    void ordersChanged();
    void boardReturnWanted();
    void dineInBillsWanted();

  private:
    void deliver();

    bool pending_ = false;
};

}  // namespace lanze
