#pragma once

#include <optional>

#include "customers/ui/Tkehu_list.h"
#include "reports/CustomerConsumption.h"
#include "reports/ui/SummaryWindow.h"

class QCheckBox;
class QLineEdit;

namespace lanze {

class DayRangeBox;

// 客户日消费详细查询: the orders of a customer or a period with the total and the average per order;
// "..." picks the customer from the customer list (mode "客户消费查询") without blocking.
class TFkehu_xiaofei_chaxun : public SummaryWindow, public CustomerPickTaking {
    Q_OBJECT
  public:
    explicit TFkehu_xiaofei_chaxun(Database& db, QWidget* parent = nullptr);

    ConsumptionFilter filter() const;
    void search();
    void print();
    // The customer list's pick: name and phone into their boxes, both ticked.
    void takeCustomer(const QString& mode, const PickedCustomer& customer) override;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    DayRangeBox* days_;
    QCheckBox* byName_;
    QLineEdit* name_;
    QCheckBox* byPhone_;
    QLineEdit* phone_;
    std::optional<ConsumptionFilter> queried_;
};

// 客户消费汇总: spending per customer name and id, optionally only those who spent the amount or more.
class TFkehu_xiaofei_huizong : public SummaryWindow {
    Q_OBJECT
  public:
    explicit TFkehu_xiaofei_huizong(Database& db, QWidget* parent = nullptr);

    void search();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    DayRangeBox* days_;
    QCheckBox* byName_;
    QLineEdit* name_;
    QCheckBox* byAmount_;
    QLineEdit* amount_;
};

}  // namespace lanze
