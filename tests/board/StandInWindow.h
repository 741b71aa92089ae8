#pragma once

#include <QStringList>
#include <QWidget>

#include "app/ui/WindowRoles.h"

namespace lanze::test {

// Stands in for a window another issue builds: it shows itself and keeps what the main window hands
// it before it opens (the orders, or that it was prepared for a new order).
class StandInWindow : public QWidget, public OrderTaking, public BatchOrderTaking, public NewOrderPreparing {
    Q_OBJECT
  public:
    explicit StandInWindow(QWidget* parent) : QWidget(parent, Qt::Window) {}

    QStringList taken;
    bool handed = false;
    int preparedForNew = 0;

    bool takeOrder(const QString& order) override {
        taken = QStringList{order};
        handed = true;
        return true;
    }
    void takeOrders(const QStringList& orders) override {
        taken = orders;
        handed = true;
    }
    void prepareNewOrder() override { ++preparedForNew; }
};

}  // namespace lanze::test
