#pragma once

#include <QString>
#include <QTextStream>

namespace lanze {

class Database;

// lanze-bench --order-save: a 5-line order saved with every side effect (account payment, address,
// stock of items and ingredients, the worker's message, the cart closed), one station alone (median
// and P95) and, on the server, four stations at once (orders per second). Writes orders into the store:
// run it on a copy.
void reportOrderSave(QTextStream& out, Database& db, const QString& store, const QString& program, int saves);

// One of the four stations (index 1..4: its customer): fills count carts, waits for startAt (milliseconds
// since the epoch), saves them and prints "start end saved" for the parent to add up.
int orderSaveStation(QTextStream& out, Database& db, int count, qint64 startAt, int index);

}  // namespace lanze
