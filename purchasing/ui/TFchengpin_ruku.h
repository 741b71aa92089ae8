#pragma once

#include "purchasing/ui/StockDocumentWindow.h"

namespace lanze {

// The stock window for finished goods in: menu items booked in at the moving average.
class TFchengpin_ruku : public StockDocumentWindow {
    Q_OBJECT
  public:
    TFchengpin_ruku(Database& db, QString templateFolder, QWidget* parent = nullptr)
        : StockDocumentWindow(db, StockWindowKind::FinishedIn, std::move(templateFolder), parent) {}
};

}  // namespace lanze
