#pragma once

#include <QDialog>
#include <QHash>
#include <optional>

#include "core/db/Database.h"
#include "customers/ui/Tkehu_list.h"
#include "membership/PointsExchange.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace lanze {

// "积分兑换": finds a customer by manual code (or from the customer list), shows the points and spends
// them on a gift. The points a gift needs follow the gift list; they may be typed over only where the
// store lets prices be changed by hand.
class TFjifen_duihuan : public QDialog, public CustomerPickTaking {
    Q_OBJECT
  public:
    explicit TFjifen_duihuan(Database& db, QWidget* parent = nullptr);

    // The customer list hands over the picked customer.
    void takeCustomer(const QString& mode, const PickedCustomer& customer) override;
    void showCustomer(const PickedCustomer& customer);
    // "查询": by the manual code, or the customer list when the code is empty or not unique.
    void findCustomer();
    // Choosing a gift puts its points into 等价积分.
    void giftChosen();
    // "兑换(&S)".
    void exchange();
    // Whether 等价积分 may be typed over (the store's 单价修改), read on every show.
    bool pointsEditable() const { return pointsEditable_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void clearAll();
    // Empties every customer box and forgets the customer: 兑换 then has no one to spend on.
    void clearCustomer();
    void openCustomerList(const QString& phoneSearch);
    QLineEdit* box(const QString& caption) const { return boxes_.value(caption); }

    Database& db_;
    QHash<QString, QLineEdit*> boxes_;
    QComboBox* gift_;
    QLineEdit* points_;
    QDateEdit* date_;
    std::optional<qint64> customerId_;
    bool pointsEditable_ = true;
    // The gift last chosen from the list and its points then, what a locked 等价积分 shows.
    QString shownGift_;
    std::optional<double> shownPrice_;
};

}  // namespace lanze
