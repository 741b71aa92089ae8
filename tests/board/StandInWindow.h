#pragma once

#include <QStringList>
#include <QWidget>

namespace lanze::test {

// Stands in for a window another issue builds: it shows itself and keeps the orders the main window
// hands it before it opens.
class StandInWindow : public QWidget {
    Q_OBJECT
  public:
    explicit StandInWindow(QWidget* parent) : QWidget(parent, Qt::Window) {}

    QStringList taken;
    bool handed = false;

    Q_INVOKABLE void takeOrder(const QString& order) {
        taken = QStringList{order};
        handed = true;
    }
    Q_INVOKABLE void takeOrders(const QStringList& orders) {
        taken = orders;
        handed = true;
    }
};

}  // namespace lanze::test
