#pragma once

#include <QString>
#include <optional>

#include "core/types/Money.h"

namespace lanze {

// The money boxes of the settlement windows: an amount of yuan with at most two decimals, never
// negative. A blank box counts as 0.
class MoneyInput {
  public:
    // The amount, or nothing with the refusal the operator reads in *why ("收取必须是数字...").
    static std::optional<Money> read(const QString& label, const QString& text, QString* why);
    // What a money box lets the operator type: digits with at most one point and two decimals, so a
    // letter never gets into it (a box's validator).
    static QString typedPattern();
    // The discount box: tenths, 0 < discount <= 10, at most two decimals.
    static std::optional<double> readDiscount(const QString& text, QString* why);
};

}  // namespace lanze
