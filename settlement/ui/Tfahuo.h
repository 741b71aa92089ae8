#pragma once

#include <QDialog>
#include <vector>

#include "app/ui/WindowRoles.h"
#include "settlement/Dispatch.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

namespace lanze {

class Database;

// 发货: sends a worker out with one order.
class Tfahuo : public QDialog, public OrderTaking {
    Q_OBJECT
  public:
    explicit Tfahuo(Database& db, QWidget* parent = nullptr);

    // Refuses (with the message) an order that is not there or is dispatched already.
    bool takeOrder(const QString& order) override;
    // Enter on the board: the order is known to be undispatched.
    void loadOrder(const QString& order);
    void confirm();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void showLine(int row);

    Database& db_;
    QString order_;
    std::vector<DispatchLine> lines_;
    QListWidget* list_;
    QLineEdit* customerName_;
    QLineEdit* region_;
    QLineEdit* customerId_;
    QLineEdit* quantity_;
    QLineEdit* dispatched_;
    QLineEdit* fee_;
    QComboBox* worker_;
    QLineEdit* previous_;
    QCheckBox* notify_;
};

}  // namespace lanze
