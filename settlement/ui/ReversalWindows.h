#pragma once

#include <QDialog>
#include <optional>

#include "app/ui/WindowRoles.h"
#include "settlement/Reversals.h"

class QFormLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lanze {

class Database;

// What the three reversal windows share: the order's lines, a few boxes of its customer, the action
// button and 返回. The window opens only on an order the board's rule allows, and after the action the
// board goes back to its first page and the window closes.
class ReversalWindow : public QDialog, public OrderTaking {
    Q_OBJECT
  public:
    bool takeOrder(const QString& order) override;
    bool takeOrderFromList(const QString& order, bool fromDineIn) override;

    const std::optional<OrderToReverse>& shown() const { return shown_; }

  protected:
    ReversalWindow(Database& db, const QString& name, const QString& caption, const QString& action,
                   const QStringList& lineTitles, QWidget* parent);

    virtual QString refusal(const QString& order) = 0;
    virtual std::optional<OrderToReverse> read(const QString& order) = 0;
    // The line's cells under the titles given.
    virtual QStringList cells(const ReversalLine& line) const = 0;
    virtual void fill(const OrderToReverse& o) = 0;
    virtual void act() = 0;

    QLineEdit* addBox(const QString& caption);
    // The outcome told; done: the board on its first page and the window closed; a refusal because the
    // order changed closes the window too (what it shows is no longer so); a failure leaves it open.
    void finish(const ReversalOutcome& outcome);

    Database& db_;
    std::optional<OrderToReverse> shown_;
    ReversalSource from_ = ReversalSource::Board;

  private:
    QTableWidget* lines_;
    QFormLayout* form_;
};

// 退货: the dispatch of an order cancelled.
class Ttuihuo : public ReversalWindow {
    Q_OBJECT
  public:
    explicit Ttuihuo(Database& db, QWidget* parent = nullptr);

  protected:
    QString refusal(const QString& order) override;
    std::optional<OrderToReverse> read(const QString& order) override;
    QStringList cells(const ReversalLine& line) const override;
    void fill(const OrderToReverse& o) override;
    void act() override;

  private:
    QLineEdit* name_;
    QLineEdit* region_;
};

// 退款: the collection of an order refunded.
class Ttuikuan : public ReversalWindow {
    Q_OBJECT
  public:
    explicit Ttuikuan(Database& db, QWidget* parent = nullptr);

  protected:
    QString refusal(const QString& order) override;
    std::optional<OrderToReverse> read(const QString& order) override;
    QStringList cells(const ReversalLine& line) const override;
    void fill(const OrderToReverse& o) override;
    void act() override;

  private:
    QLineEdit* name_;
    QLineEdit* customerId_;
    QLineEdit* paid_;
};

// 退单: an order deleted into the deletion log.
class Ttuidan : public ReversalWindow {
    Q_OBJECT
  public:
    explicit Ttuidan(Database& db, QWidget* parent = nullptr);

  protected:
    QString refusal(const QString& order) override;
    std::optional<OrderToReverse> read(const QString& order) override;
    QStringList cells(const ReversalLine& line) const override;
    void fill(const OrderToReverse& o) override;
    void act() override;

  private:
    QLineEdit* name_;
    QLineEdit* region_;
};

}  // namespace lanze
