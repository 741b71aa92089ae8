#pragma once

#include <QString>

#include "core/db/Database.h"

namespace lanze {

// Which recording belongs to an order on the board: the one its lines name, else the one of the call
// history row that took the order.
class OrderRecording {
  public:
    static inline const QString kQuickOrder = QStringLiteral("该订单为快速手工开单，没有录音文件");
    static inline const QString kNotRecorded = QStringLiteral("该通话没有被录音");
    static inline const QString kFoundInHistory =
        QStringLiteral("订单里没有录音录音文件，历史来电里找到了录音文件");
    // What an order taken from the quick-order box stores as its recording.
    static inline const QString kQuickOrderMark = QStringLiteral("快速开单");

    struct Found {
        QString file;     // relative to the store folder; empty when there is nothing to play
        QString message;  // to show first (also when a file was found in the history)
    };
    // Throws DbError.
    static Found of(Database& db, const QString& orderNumber);
};

}  // namespace lanze
