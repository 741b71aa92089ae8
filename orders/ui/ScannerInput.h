#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QWidget;

namespace lanze {

// A barcode scanner is a keyboard that types a whole code, then Enter, faster than any hand. When the
// focus sits on a control that takes no text (the cart grid, a button) such a burst is taken from the
// control and handed over as one code, so a scan never starts editing a cart line or presses a button.
// Keys typed at a hand's pace reach the control as they would have: they are held for at most the key
// gap and then given to it in their order. Controls that take text (money boxes, the signer, the
// customer's fields) are never watched: whatever is typed there, fast or slow, stays there.
class ScannerInput : public QObject {
    Q_OBJECT
  public:
    // Keys closer together than this come from a scanner; a hand takes longer between two keys. The
    // gap is read from the keys' own times where the system gives them, so a window busy for a moment
    // in the middle of a scan does not break it into typing. Any such burst ended by Enter is a code,
    // however short: a short item code must not land in a cart cell either.
    static constexpr int kKeyGapMs = 40;

    // window: the keys of its controls are watched; watched: which of its controls take no text.
    ScannerInput(QWidget* window, std::function<bool(QWidget*)> watched);
    ~ScannerInput() override;

  signals:
    // A code arrived at scanner speed, ended by Enter.
    void scanned(const QString& code);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void handBack();
    bool closeToLast(const QKeyEvent* key) const;

    QWidget* window_;
    std::function<bool(QWidget*)> watched_;
    QPointer<QWidget> target_;
    std::vector<std::unique_ptr<QKeyEvent>> held_;
    QString code_;
    QElapsedTimer sinceLast_;
    QTimer gap_;
    bool replaying_ = false;
};

}  // namespace lanze
