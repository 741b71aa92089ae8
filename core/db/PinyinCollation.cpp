#include "core/db/PinyinCollation.h"

#include <sqlite3.h>
#include <unicode/ucol.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <algorithm>
#include <cstring>

#include "core/db/DbError.h"
#include "core/db/Dialect.h"

namespace lanze {

namespace {

int comparePinyin(void* collator, int length1, const void* text1, int length2, const void* text2) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r =
        ucol_strcollUTF8(static_cast<const UCollator*>(collator), static_cast<const char*>(text1), length1,
                         static_cast<const char*>(text2), length2, &status);
    if (U_SUCCESS(status) && r != UCOL_EQUAL) {
        return r == UCOL_LESS ? -1 : 1;
    }
    // Texts the collation counts as equal are told apart by their bytes, as the server's deterministic
    // collations do: two different names never tie, so a list comes out the same every time.
    const int common = std::min(length1, length2);
    const int bytes = common > 0 ? std::memcmp(text1, text2, size_t(common)) : 0;
    if (bytes != 0) {
        return bytes < 0 ? -1 : 1;
    }
    return length1 < length2 ? -1 : (length1 > length2 ? 1 : 0);
}

void closeCollator(void* collator) {
    ucol_close(static_cast<UCollator*>(collator));
}

}  // namespace

void registerPinyinCollation(const QSqlDatabase& connection) {
    const QVariant handle = connection.driver() ? connection.driver()->handle() : QVariant();
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0) {
        throw DbError(QStringLiteral("无法取得 SQLite 连接，不能注册拼音排序"));
    }
    sqlite3* db = *static_cast<sqlite3* const*>(handle.constData());
    if (db == nullptr) {
        throw DbError(QStringLiteral("SQLite 连接未打开，不能注册拼音排序"));
    }
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open("zh", &status);
    if (U_FAILURE(status)) {
        throw DbError(QStringLiteral("无法建立拼音排序：%1").arg(QString::fromLatin1(u_errorName(status))));
    }
    const QByteArray name = Dialect::sqlitePinyinCollation().toUtf8();
    const int rc = sqlite3_create_collation_v2(db, name.constData(), SQLITE_UTF8, collator, comparePinyin,
                                               closeCollator);
    if (rc != SQLITE_OK) {
        // The engine takes the collator only when registering succeeds.
        ucol_close(collator);
        throw DbError(QStringLiteral("无法注册拼音排序：%1").arg(QString::fromUtf8(sqlite3_errstr(rc))));
    }
}

}  // namespace lanze
