#pragma once

class QSqlDatabase;

namespace lanze {

// Registers the program's own SQL functions on an open connection of the embedded engine (the server
// has built-in equivalents; Dialect hides the difference):
//   contains_without(text, part, dropped): whether text, with every character of dropped (ASCII) taken
//   out, holds part as it stands. Null text holds nothing.
// Throws DbError when the connection is not the embedded engine's or a function cannot be registered.
void registerSqliteFunctions(const QSqlDatabase& connection);

}  // namespace lanze
