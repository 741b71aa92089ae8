#pragma once

#include "purchasing/ui/StockDocumentWindow.h"

namespace lanze {

// The stock window for the purchase receipt of goods (配料进货), opened by 工具采购.
class TFcaigou_jinhuo : public StockDocumentWindow {
    Q_OBJECT
  public:
    TFcaigou_jinhuo(Database& db, QString templateFolder, QWidget* parent = nullptr)
        : StockDocumentWindow(db, StockWindowKind::Receipt, std::move(templateFolder), parent) {}
};

}  // namespace lanze
