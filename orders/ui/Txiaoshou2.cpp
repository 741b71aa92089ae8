/*
 * Builds the telephone order window, one instance per call. traitsFor takes its traits from the
 * request, and the constructor copies the request's recording, offered cart, caller number and
 * manual code into the window. runOpeningLookup then chooses a single lookup. setHistoryId and
 * setRecordingFile update the call data and report it through callChanged, cartCall hands that
 * data to the cart, and closed writes the outcome to the call-history row.
 */
#include "orders/ui/Txiaoshou2.h"

#include "callin/CallHistory.h"
#include "core/ui/Guarded.h"

namespace lanze {

OrderWindowTraits Txiaoshou2::traitsFor(const CallWindowRequest& request) {
    OrderWindowTraits t;
    t.caption = QStringLiteral("来电订餐");
    t.pickMode = CustomerPick::kCall;
    // An empty openingMode keeps the default that OrderWindowTraits gives.
    if (!request.openingMode.isEmpty()) {
        t.openingMode = request.openingMode;
    }
    return t;
}

Txiaoshou2::Txiaoshou2(Database& db, CallWindowRequest request, QWidget* parent)
    : OrderWindowBase(db, traitsFor(request), parent), request_(std::move(request)) {
    // The window is deleted once closed, and the request it holds goes with it.
    setAttribute(Qt::WA_DeleteOnClose);
    setOpenerCaption(request_.caption);
    recordingFile_ = request_.recordingFile;
    if (!request_.adoptedCart.isEmpty()) {
        adoptCart(request_.adoptedCart);
    }
    if (!request_.callerNumber.isEmpty()) {
        setCallerNumber(request_.callerNumber);
    }
    if (!request_.manualCode.isEmpty()) {
        setManualCode(request_.manualCode);
    }
}

void Txiaoshou2::setHistoryId(qint64 id) {
    request_.historyId = id;
    guarded([this] { callChanged(); });
}

void Txiaoshou2::setRecordingFile(const QString& file) {
    recordingFile_ = file;
    guarded([this] { callChanged(); });
}

CartCall Txiaoshou2::cartCall() const {
    CartCall call;
    call.openingMode = traits().openingMode;
    call.caption = request_.caption;
    // When there is no history row, the cart gets 0.
    call.historyId = request_.historyId.value_or(0);
    call.recordingFile = recordingFile_;
    return call;
}

void Txiaoshou2::runOpeningLookup() {
    guarded([this] {
        initialise();
        // Precedence: the offered cart's customer first, then the manual code only when there is
        // no caller number, then the phone. With both a code and a number set, the phone lookup
        // runs. With none set, only initialise runs.
        if (request_.adoptedCustomer) {
            loadCustomerById(*request_.adoptedCustomer);
        } else if (!request_.manualCode.isEmpty() && request_.callerNumber.isEmpty()) {
            manualCodeLookup();
        } else if (!request_.callerNumber.isEmpty()) {
            phoneLookup();
        }
    });
}

void Txiaoshou2::closed() {
    if (!request_.historyId) {
        return;  // opened from the quick-order box: no call row to finish
    }
    // Without an order the row keeps what the call left: "直接关闭" and no order number.
    const bool ordered = orderResult_ == kOrdered;
    // kOrdered is both the window's result and the status written to the row. The order number is
    // passed only with that status.
    guarded([this, ordered] {
        CallHistory::finish(db_, *request_.historyId, ordered ? kOrdered : CallHistory::kClosedWithoutOrder,
                            recordingFile_, ordered ? orderNumber_ : QString());
    });
}

}  // namespace lanze
