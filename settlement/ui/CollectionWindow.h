#pragma once

#include <QDialog>

#include "app/ui/WindowRoles.h"
#include "core/types/Money.h"
#include "settlement/Payment.h"

class QLabel;
class QLineEdit;
class QTableWidget;
class QRadioButton;
class QTabWidget;

namespace lanze {

class Database;

// The collection dialog: 收款 of one delivered order (Tshoukuan) and the settlement of a credit bill
// (Tfqiandan_shoukuan), which has no credit page and no feedback.
class CollectionWindow : public QDialog, public OrderTaking {
    Q_OBJECT
  public:
    enum class Mode { Order, CreditBill };
    CollectionWindow(Database& db, Mode mode, QWidget* parent);

    bool takeOrder(const QString& order) override;
    // Loads the order without the opening checks (Enter on a dispatched unpaid board row).
    void loadOrder(const QString& order);
    // 收款ENTER: validates the boxes, collects on the page in front, closes unless the operator has
    // something to correct.
    void collect();
    void choosePage(int page);

  signals:
    // The cash-up of the order's worker is wanted.
    void cashUpWanted(const QString& worker);

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void recompute();
    void recomputeChange();
    Money due() const;
    QString precision() const;

    Database& db_;
    Mode mode_;
    QString order_;
    QString worker_;
    Money total_;
    QTableWidget* lines_;
    QLineEdit* customerName_;
    QLineEdit* customerId_;
    QLineEdit* workTime_;
    QLineEdit* total_box_;
    QLineEdit* discount_;
    QLineEdit* writeOff_;
    QLabel* due_;
    QTabWidget* pages_;
    QWidget* cashPage_;
    QWidget* creditPage_ = nullptr;
    QWidget* jointPage_;
    QLineEdit* received_;
    QLineEdit* change_;
    QLineEdit* signer_ = nullptr;
    QLineEdit* jointCash_;
    QLineEdit* voucher_;
    QLineEdit* stored_;
    QLineEdit* card_;
    QRadioButton* feedback_[3] = {};
};

class Tshoukuan : public CollectionWindow {
    Q_OBJECT
  public:
    explicit Tshoukuan(Database& db, QWidget* parent = nullptr) : CollectionWindow(db, Mode::Order, parent) {}
};

class Tfqiandan_shoukuan : public CollectionWindow {
    Q_OBJECT
  public:
    explicit Tfqiandan_shoukuan(Database& db, QWidget* parent = nullptr)
        : CollectionWindow(db, Mode::CreditBill, parent) {}
};

}  // namespace lanze
