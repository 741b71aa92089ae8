#pragma once

#include <QString>

#include "customers/CustomerImport.h"

class QWidget;

namespace lanze {

class Database;

// Runs a customer import from a file behind a modal progress dialog whose 取消 button stops it before
// the next row; the rows already written stay (the result says how many).
class SheetImportProgress {
  public:
    static inline const QString kLabel = QStringLiteral("正在导入客户资料...");

    static ImportResult run(QWidget* parent, Database& db, const QString& path);
};

}  // namespace lanze
