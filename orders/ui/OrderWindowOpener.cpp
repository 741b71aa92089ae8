/*
 * Keeps the open call windows, each named by its lowercased key, and either opens a new one for a
 * key or hands back the one already open. Other parts reach a window through its key to give it a
 * call row or a recording. A window leaves the list when it emits closing. At start-up,
 * offerLeftovers asks once about each cart this station left behind, then reopens it (adopting the
 * cart together with its call and customer) or discards it. Each database step there runs inside
 * guarded.
 */
#include "orders/ui/OrderWindowOpener.h"

#include "callin/CallSource.h"
#include "core/Messages.h"
#include "core/db/DbError.h"
#include "core/store/StationName.h"
#include "core/ui/Guarded.h"
#include "orders/CartKey.h"
#include "orders/ui/LeftCartOffer.h"

namespace lanze {

OrderWindowOpener::OrderWindowOpener(Database& db, QObject* parent) : QObject(parent), db_(db) {}

OrderWindowOpener::~OrderWindowOpener() {
    // The call windows are top-level windows of their own; they go with the list that keeps them.
    for (const QPointer<Txiaoshou2>& w : windows_) {
        // A QPointer whose window was already deleted yields null here, and deleting null does
        // nothing.
        delete w.data();
    }
}

Txiaoshou2* OrderWindowOpener::find(const QString& key) const {
    // open stores keys lowercased as object names, so both sides are lowercased for a
    // case-insensitive match; windows already destroyed are skipped.
    const QString wanted = key.toLower();
    for (const QPointer<Txiaoshou2>& w : windows_) {
        if (w && w->objectName().toLower() == wanted) {
            return w;
        }
    }
    return nullptr;
}

QList<Txiaoshou2*> OrderWindowOpener::windows() const {
    // Only live windows; entries whose QPointer went null are left out.
    QList<Txiaoshou2*> out;
    for (const QPointer<Txiaoshou2>& w : windows_) {
        if (w) {
            out << w.data();
        }
    }
    return out;
}

QStringList OrderWindowOpener::openCartKeys() const {
    // offerLeftovers passes these keys to CartStore::leftovers; windows without a cart key add
    // nothing.
    QStringList keys;
    for (Txiaoshou2* w : windows()) {
        if (!w->cartKey().isEmpty()) {
            keys << w->cartKey();
        }
    }
    return keys;
}

void OrderWindowOpener::forget(Txiaoshou2* window) {
    // Also drops any entries already gone null, so the list does not keep dead pointers.
    windows_.removeIf([window](const QPointer<Txiaoshou2>& w) { return !w || w.data() == window; });
}

// Returns the window and whether it is new. An open window for the key is raised only when
// raiseExisting is set, and it is returned either way.
OrderWindowOpener::Opened OrderWindowOpener::open(CallWindowRequest request, bool raiseExisting) {
    request.key = request.key.toLower();
    if (Txiaoshou2* open = find(request.key)) {
        if (raiseExisting) {
            open->showNormal();
            open->raise();
            open->activateWindow();
        }
        return {open, false};
    }
    auto* w = new Txiaoshou2(db_, request);
    w->setObjectName(request.key);
    windows_ << w;
    recent_ = w;
    // The window's own pointer is captured, so closing removes exactly this entry even if another
    // window later takes the same key.
    connect(w, &OrderWindowBase::closing, this, [this, w] { forget(w); });
    w->show();
    w->raise();
    w->activateWindow();
    // Runs after show, so the lookup fills a window that is already visible.
    w->runOpeningLookup();
    return {w, true};
}

Txiaoshou2* OrderWindowOpener::openQuickPhone(const QString& typed) {
    const QString number = CallSources::prepare(CallSource::QuickOrderPhone, typed);
    // prepare may reduce the typed text to nothing; then no window opens and nullptr tells the
    // caller.
    if (number.isEmpty()) {
        Messages::current().info(kEnterPhone);
        return nullptr;
    }
    CallWindowRequest r;
    r.key = CallSources::windowKey(number);
    r.callerNumber = number;
    r.caption = kQuickPhoneCaption + number;
    r.openingMode = CallSources::openingMode(CallSource::QuickOrderPhone);
    return open(r, true).window;
}

Txiaoshou2* OrderWindowOpener::openManualCode(const QString& typed) {
    const QString code = typed.trimmed();
    if (code.isEmpty()) {
        Messages::current().info(kEnterCode);
        return nullptr;
    }
    CallWindowRequest r;
    r.key = CallSources::manualCodeKey(code);
    r.manualCode = code;
    r.caption = kManualCodeCaption + code;
    r.openingMode = CallSources::openingMode(CallSource::QuickOrderPhone);
    return open(r, true).window;
}

std::optional<CallWindows::Shown> OrderWindowOpener::openCallWindow(const CallWindows::Request& request) {
    CallWindowRequest r;
    r.key = request.key;
    r.callerNumber = request.number;
    r.caption = request.caption;
    r.openingMode = request.openingMode;
    const Opened opened = open(r, false);
    // Only a newly opened window is reported; a call on a number whose window is open gives
    // nullopt.
    if (!opened.window || !opened.isNew) {
        return std::nullopt;
    }
    const OrderDraft d = opened.window->draft();
    Shown shown;
    shown.callTime = opened.window->callTime();
    shown.customerName = d.customer.name;
    shown.customerId = d.customer.id;
    shown.address = d.customer.address;
    return shown;
}

void OrderWindowOpener::setCallRow(const QString& key, qint64 historyId) {
    // An unknown key is ignored.
    if (Txiaoshou2* w = find(key)) {
        w->setHistoryId(historyId);
    }
}

bool OrderWindowOpener::attachRecording(const QString& key, const QString& recordingFile) {
    Txiaoshou2* w = find(key);
    if (w) {
        w->setRecordingFile(recordingFile);
    }
    // Tells the caller whether a window for that key took the recording.
    return w != nullptr;
}

Txiaoshou2* OrderWindowOpener::reopen(const CartHeader& cart) {
    const std::optional<CartHeader> adopted = CartStore::adopt(db_, CartKey::thisStation(), cart.key);
    // A cart that cannot be adopted opens no window.
    if (!adopted) {
        return nullptr;
    }
    CallWindowRequest r;
    // The number's own key unless a window of that number is already open: then the cart keeps its own.
    r.key = adopted->callerNumber.isEmpty() ? adopted->key : CallSources::windowKey(adopted->callerNumber);
    if (find(r.key)) {
        r.key = adopted->key;
    }
    r.callerNumber = adopted->callerNumber;
    // The call the cart was taken on: its caption, opening mode, call row and recording. A cart kept
    // before carts knew their call comes back as a quick order.
    const CartCall& call = adopted->call;
    r.openingMode =
        call.openingMode.isEmpty() ? CallSources::openingMode(CallSource::QuickOrderPhone) : call.openingMode;
    r.caption = call.caption;
    if (call.historyId > 0) {
        r.historyId = call.historyId;
    }
    r.recordingFile = call.recordingFile;
    r.adoptedCart = adopted->key;
    bool isNumber = false;
    // A customer id that is not a number, such as the no-customer marker, leaves adoptedCustomer
    // unset.
    const qint64 customer = adopted->customerId.toLongLong(&isNumber);
    if (isNumber) {
        r.adoptedCustomer = customer;
    }
    return open(r, true).window;
}

void OrderWindowOpener::offerLeftovers(QWidget* parent) {
    // Set before the work, so the offer runs at most once per opener, even when reading the
    // leftovers fails.
    if (offered_) {
        return;
    }
    offered_ = true;
    std::vector<CartHeader> carts;
    if (!guarded([&] {
            // Carts left before stations had names of their own were kept under the host name.
            if (StationName::hostName() != CartKey::thisStation()) {
                CartStore::renameStation(db_, StationName::hostName(), CartKey::thisStation());
            }
            carts = CartStore::leftovers(db_, CartKey::thisStation(), openCartKeys());
        })) {
        // When renaming or reading the leftovers fails, no cart is offered.
        return;
    }
    for (const CartHeader& cart : carts) {
        int choice = QDialog::Rejected;
        guarded([&] {
            LeftCartOffer offer(db_, cart, parent);
            choice = offer.exec();
        });
        // Any other answer leaves the cart where it is.
        if (choice == LeftCartOffer::Reopen) {
            guarded([&] { reopen(cart); });
        } else if (choice == LeftCartOffer::Discard) {
            guarded([&] { CartStore::discard(db_, CartKey::thisStation(), cart.key); });
        }
    }
}

}  // namespace lanze
