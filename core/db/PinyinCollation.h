#pragma once

class QSqlDatabase;

namespace lanze {

// Registers ICU's Chinese collation (pinyin order) on an open connection of the embedded engine, under
// the name Dialect::sqlitePinyinCollation(), so that displayed lists sort as they do on the server.
// Each connection gets its own collator. Throws DbError when the connection is not the embedded
// engine's or the collation cannot be made.
void registerPinyinCollation(const QSqlDatabase& connection);

}  // namespace lanze
