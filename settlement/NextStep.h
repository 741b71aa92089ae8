#pragma once

#include <QString>

namespace lanze {

class Database;

// Where Enter on a board row takes an order: dispatched orders to collection, the others to dispatch;
// a collected order goes nowhere.
enum class NextStep { Dispatch, Pay, None };

NextStep nextStepOf(Database& db, const QString& order);

}  // namespace lanze
