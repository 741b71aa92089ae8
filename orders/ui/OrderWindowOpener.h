#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "callin/CallRouter.h"
#include "orders/CartStore.h"
#include "orders/ui/Txiaoshou2.h"

class QWidget;

namespace lanze {

class Database;

// The list of open call windows: one telephone order window per caller number or manual code. A
// second opening of a key brings its window to the front (the quick-order box) or is absorbed by it
// (a call); a new key gets a new window, shown, its lookup run. The most recent window is the one the
// customer list fills in pick mode "销售2". At start-up it offers back, once, the carts of this station
// that a lost window left behind. The call routing opens its windows here too (CallWindows).
class OrderWindowOpener : public QObject, public CallWindows {
    Q_OBJECT
  public:
    static inline const QString kEnterPhone = QStringLiteral("请输入电话号码");
    static inline const QString kEnterCode = QStringLiteral("请输入手工编码");
    static inline const QString kQuickPhoneCaption = QStringLiteral("快速手工开单：");
    static inline const QString kManualCodeCaption = QStringLiteral("订单：手工编码：");

    explicit OrderWindowOpener(Database& db, QObject* parent = nullptr);
    ~OrderWindowOpener() override;

    struct Opened {
        Txiaoshou2* window = nullptr;
        bool isNew = false;
    };
    // The opening procedure for one key. An open window of the key is raised when raiseExisting (the
    // quick-order box) and left alone otherwise (a call already being answered).
    Opened open(CallWindowRequest request, bool raiseExisting);

    // The main window's quick-order box: the typed number (its leading 0 off) or the manual code.
    // Nothing typed: the box's message, no window.
    Txiaoshou2* openQuickPhone(const QString& typed);
    Txiaoshou2* openManualCode(const QString& code);

    Txiaoshou2* find(const QString& key) const;
    Txiaoshou2* mostRecent() const { return recent_; }
    QList<Txiaoshou2*> windows() const;
    // The cart keys of the open windows (left out of the start-up offer).
    QStringList openCartKeys() const;

    // The call routing's view of the list.
    bool hasCallWindow(const QString& key) const override { return find(key) != nullptr; }
    std::optional<Shown> openCallWindow(const CallWindows::Request& request) override;
    void setCallRow(const QString& key, qint64 historyId) override;
    bool attachRecording(const QString& key, const QString& recordingFile) override;

    // Once per run: each cart this station left behind is offered with its caller number, customer,
    // lines and amount; "重新打开" opens a window on it, "放弃" discards it, closing the offer keeps
    // it for the next start.
    void offerLeftovers(QWidget* parent);
    // A cart offered back, opened in a window of its own (its caller number and customer loaded).
    Txiaoshou2* reopen(const CartHeader& cart);

  private:
    void forget(Txiaoshou2* window);

    Database& db_;
    QList<QPointer<Txiaoshou2>> windows_;
    QPointer<Txiaoshou2> recent_;
    bool offered_ = false;
};

}  // namespace lanze
