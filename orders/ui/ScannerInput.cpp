#include "orders/ui/ScannerInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace lanze {

namespace {
// A key that types a character of a code: no control or command key with it.
bool typesCode(const QKeyEvent* key) {
    const Qt::KeyboardModifiers extra = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return extra == Qt::NoModifier && key->text().size() == 1 && key->text().at(0).isPrint() &&
           !key->text().at(0).isSpace();
}

bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// A key as it was typed, with its own time, to hold and hand back later.
std::unique_ptr<QKeyEvent> copyOf(const QKeyEvent& key) {
    auto copy = std::make_unique<QKeyEvent>(key.type(), key.key(), key.modifiers(), key.text(),
                                            key.isAutoRepeat(), key.count());
    copy->setTimestamp(key.timestamp());
    return copy;
}
}  // namespace

ScannerInput::ScannerInput(QWidget* window, std::function<bool(QWidget*)> watched)
    : QObject(window), window_(window), watched_(std::move(watched)) {
    gap_.setSingleShot(true);
    gap_.setInterval(kKeyGapMs);
    connect(&gap_, &QTimer::timeout, this, &ScannerInput::handBack);
    qApp->installEventFilter(this);
}

ScannerInput::~ScannerInput() {
    qApp->removeEventFilter(this);
}

bool ScannerInput::eventFilter(QObject* watched, QEvent* event) {
    if (replaying_ || event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != window_ || !watched_(widget)) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const bool burst = !held_.empty() && closeToLast(key);
    if (typesCode(key)) {
        if (!held_.empty() && !burst) {
            handBack();  // a hand's pace: what was held goes where it was typed first
        }
        if (held_.empty()) {
            target_ = widget;
        }
        held_.push_back(copyOf(*key));
        code_ += key->text();
        sinceLast_.start();
        gap_.start();
        return true;
    }
    if (isEnter(key) && burst) {
        gap_.stop();
        const QString code = code_;
        held_.clear();
        code_.clear();
        emit scanned(code);
        return true;
    }
    // Any other key, or Enter after typing by hand: the held keys first, then this one as it came.
    handBack();
    return false;
}

bool ScannerInput::closeToLast(const QKeyEvent* key) const {
    // The last held key's own time (0: the system gave none).
    const quint64 last = held_.back()->timestamp();
    const quint64 stamp = key->timestamp();
    if (stamp != 0 && last != 0 && stamp >= last) {
        return stamp - last <= quint64(kKeyGapMs);
    }
    return sinceLast_.elapsed() <= kKeyGapMs;
}

void ScannerInput::handBack() {
    gap_.stop();
    std::vector<std::unique_ptr<QKeyEvent>> held = std::move(held_);
    held_.clear();
    code_.clear();
    replaying_ = true;
    QWidget* focusBefore = QApplication::focusWidget();
    for (const std::unique_ptr<QKeyEvent>& key : held) {
        // The first key may have opened an editor (a cart cell) and given it the focus: the rest go
        // there, as they would have had they not been held.
        QWidget* focus = QApplication::focusWidget();
        QWidget* to = focus && focus != focusBefore && focus->window() == window_ ? focus : target_.data();
        if (!to) {
            break;
        }
        QCoreApplication::sendEvent(to, key.get());  // held here only, never sent before
    }
    replaying_ = false;
}

}  // namespace lanze
