#pragma once

#include <QDialog>
#include <QHash>

#include "core/db/Database.h"
#include "membership/AccountTopUp.h"

class QCheckBox;
class QLineEdit;

namespace lanze {

// The top-up dialog "帐户充值": the customer's values read-only, the amount of this top-up, and whether
// to print the membership-card receipt. "充值" writes the balance and its log row together.
class TFzhanghu_chongzhi : public QDialog {
    Q_OBJECT
  public:
    // templateFolder: where the receipt template is read from (the store folder).
    TFzhanghu_chongzhi(Database& db, QString templateFolder, QWidget* parent = nullptr);

    // The customer as the list shows it; the amount starts at "0" and the receipt box ticked.
    void setCustomer(const AccountHolder& holder);
    const AccountHolder& customer() const { return holder_; }

    // Reads the customer from 客户资料 and shows the dialog modally. A customer that no longer exists
    // gets a warning and no dialog. Returns whether a top-up was written.
    bool openFor(qint64 customerId);
    // The same on a dialog of its own, for callers without the long-lived window.
    static bool openForCustomer(Database& db, const QString& templateFolder, qint64 customerId,
                                QWidget* parent = nullptr);

  private:
    void topUp();
    void printReceipt(const AccountHolder& holder, Money amount, const QDateTime& at);

    Database& db_;
    QString templateFolder_;
    AccountHolder holder_;
    QHash<QString, QLineEdit*> shown_;
    QLineEdit* amount_;
    QCheckBox* printReceipt_;
};

}  // namespace lanze
