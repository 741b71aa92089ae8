/*
 * Finds the raw sqlite3 handle behind a Qt connection and registers contains_without on it: a
 * scalar function that removes the listed bytes from a text, then searches what is left for a
 * fragment.
 */
#include "core/db/SqliteFunctions.h"

#include <sqlite3.h>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <cstring>
#include <string>
#include <string_view>

#include "core/db/DbError.h"

namespace lanze {

namespace {
// One pass over the stored bytes: a customer table is scanned by it on every caller's lookup, where five
// nested replace() calls and a like cost several times more.
void containsWithout(sqlite3_context* context, int, sqlite3_value** args) {
    const auto* text = sqlite3_value_text(args[0]);
    const auto* part = sqlite3_value_text(args[1]);
    const auto* dropped = sqlite3_value_text(args[2]);
    if (text == nullptr || part == nullptr) {
        sqlite3_result_int(context, 0);
        return;
    }
    // A null dropped list removes nothing, so the call becomes a plain substring test.
    const std::string_view drop = dropped ? reinterpret_cast<const char*>(dropped) : "";
    // Reused across calls on a thread, so scanning many rows keeps one buffer's capacity instead
    // of allocating per row; it is cleared before each use.
    thread_local std::string kept;
    kept.clear();
    // Works byte by byte. For example, text "138-1234 5678" with dropped "- " keeps "13812345678",
    // and part "12345" is then found, giving 1.
    for (const unsigned char* p = text; *p != 0; ++p) {
        if (drop.find(char(*p)) == std::string_view::npos) {
            kept.push_back(char(*p));
        }
    }
    sqlite3_result_int(context, kept.find(reinterpret_cast<const char*>(part)) != std::string::npos ? 1 : 0);
}
}  // namespace

void registerSqliteFunctions(const QSqlDatabase& connection) {
    const QVariant handle = connection.driver() ? connection.driver()->handle() : QVariant();
    // The type name is checked first so that a handle from another driver is never cast to
    // sqlite3*.
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0) {
        throw DbError(QStringLiteral("无法取得 SQLite 连接，不能注册函数"));
    }
    sqlite3* db = *static_cast<sqlite3* const*>(handle.constData());
    if (db == nullptr) {
        throw DbError(QStringLiteral("SQLite 连接未打开，不能注册函数"));
    }
    // SQLITE_DETERMINISTIC tells the engine that equal arguments always give the same result.
    const int rc = sqlite3_create_function_v2(db, "contains_without", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                              nullptr, containsWithout, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        throw DbError(
            QStringLiteral("无法注册函数 contains_without：%1").arg(QString::fromUtf8(sqlite3_errstr(rc))));
    }
}

}  // namespace lanze
