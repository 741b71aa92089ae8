#pragma once

#include <QTextStream>

namespace lanze {

class Database;

// lanze-bench --order-modify: a 10-line order saved once (not timed), then opened for modification
// (its lines copied into the station's scratch rows, the customer read) and saved with one quantity
// changed (stock back and out, lines replaced, customer updated), each timed, median and P95. Writes
// into the store: run it on a copy.
void reportOrderModify(QTextStream& out, Database& db, int runs);

}  // namespace lanze
