#pragma once

#include <optional>

#include "orders/ui/OrderWindowBase.h"

namespace lanze {

// What an opener tells a new call window: the number or manual code it is for, the caption the
// source gives it, how it was opened and, for a ringing telephone, the call-history row it finishes
// when it closes. A window opened from the quick-order box has no row and finishes none.
struct CallWindowRequest {
    QString key;           // CallSources::windowKey / manualCodeKey
    QString callerNumber;  // empty for a manual code
    QString manualCode;
    QString caption;                  // "快速手工开单：" + number, "来电MODEM：" + number, ...
    QString openingMode;              // "来电开单" or "快速开单"
    std::optional<qint64> historyId;  // 来电历史记录表.编号 of the call, when there is one
    QString recordingFile;            // the call's recording, empty when none
    QString adoptedCart;              // a cart offered back at start-up, taken over by the window
    std::optional<qint64> adoptedCustomer;  // that cart's customer
};

// The telephone order window (来电订餐): one per caller number or manual code, open while the call
// goes on, the shared order window with the caller box and the several-customers page.
class Txiaoshou2 : public OrderWindowBase {
    Q_OBJECT
  public:
    Txiaoshou2(Database& db, CallWindowRequest request, QWidget* parent = nullptr);

    const CallWindowRequest& request() const { return request_; }
    // The call-history row the window finishes on closing (the call routing hands it over once it
    // has written the row after the lookup).
    void setHistoryId(qint64 id);
    // The recording of the call, once the handset is lifted on its line: the window's call row and the
    // order saved here keep it.
    void setRecordingFile(const QString& file);
    const QString& recordingFile() const { return recordingFile_; }
    // The lookup the opener runs once the window is shown: by phone, by manual code, or the customer
    // of a cart offered back.
    void runOpeningLookup();

    static OrderWindowTraits traitsFor(const CallWindowRequest& request);

  protected:
    void closed() override;
    // The call as the cart keeps it.
    CartCall cartCall() const override;

  private:
    CallWindowRequest request_;
};

}  // namespace lanze
