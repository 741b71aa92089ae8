#pragma once

#include "purchasing/ui/StockDocumentWindow.h"

namespace lanze {

// The stock window for finished goods out: menu items booked out, the window closing once saved.
class TFcaigou_tuihuo : public StockDocumentWindow {
    Q_OBJECT
  public:
    TFcaigou_tuihuo(Database& db, QString templateFolder, QWidget* parent = nullptr)
        : StockDocumentWindow(db, StockWindowKind::FinishedOut, std::move(templateFolder), parent) {}
};

}  // namespace lanze
