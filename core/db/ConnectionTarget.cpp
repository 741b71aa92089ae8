#include "core/db/ConnectionTarget.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include "core/db/DbError.h"

namespace lanze {

bool ConnectionTarget::looksLikeServerUri(const QString& text) {
    const QString t = text.trimmed();
    return t.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           t.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

ConnectionTarget ConnectionTarget::fromServerUri(const QString& uri) {
    const QUrl url(uri.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || !looksLikeServerUri(uri)) {
        throw DbError(QStringLiteral("无法识别的数据库地址：%1").arg(hidePassword(uri)));
    }
    ConnectionTarget t;
    t.engine = Engine::PostgreSQL;
    t.host = url.host().isEmpty() ? QStringLiteral("localhost") : url.host();
    t.port = url.port(5432);
    t.user = url.userName();
    t.password = url.password();
    t.databaseName = url.path().mid(1);
    if (t.databaseName.isEmpty()) {
        throw DbError(QStringLiteral("数据库地址缺少数据库名：%1").arg(hidePassword(uri, t.password)));
    }
    t.schema = QUrlQuery(url).queryItemValue(QStringLiteral("schema"));
    return t;
}

ConnectionTarget ConnectionTarget::fromSqliteFile(const QString& path) {
    ConnectionTarget t;
    t.engine = Engine::SQLite;
    t.sqliteFile = QDir::cleanPath(QDir().absoluteFilePath(path));
    return t;
}

QString ConnectionTarget::hidePassword(const QString& text, const QString& password) {
    // scheme ":" slashes user ":" password "@": the password runs to the last "@" of its line.
    static const QRegularExpression userInfo(
        QStringLiteral("([A-Za-z][A-Za-z0-9+.\\-]*:/*[^\\n:/@]*:)[^\\n]*@"));
    QString out;
    qsizetype from = 0;
    for (auto it = userInfo.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(from, m.capturedStart() - from) + m.captured(1) + QStringLiteral("***@");
        from = m.capturedEnd();
    }
    out += text.mid(from);
    // A password given as a parameter (…?password=…, or key=value connection text), and "user:password@"
    // after a slash where the scheme lost its colon ("postgresql//u:pw@host", then taken for a folder).
    static const QRegularExpression parameter(QStringLiteral("(password\\s*=\\s*)[^&\\s]*"),
                                              QRegularExpression::CaseInsensitiveOption);
    out.replace(parameter, QStringLiteral("\\1***"));
    static const QRegularExpression afterSlash(QStringLiteral("(/[^\\n\\s/:@]+:)[^\\n\\s@]*@"));
    out.replace(afterSlash, QStringLiteral("\\1***@"));
    if (!password.isEmpty()) {
        out.replace(password, QStringLiteral("***"));
        out.replace(QString::fromLatin1(QUrl::toPercentEncoding(password)), QStringLiteral("***"));
    }
    return out;
}

QString ConnectionTarget::describe() const {
    if (engine == Engine::SQLite) {
        // A mistyped server address in moshi.ini ends up here as a folder name.
        return hidePassword(QDir::toNativeSeparators(sqliteFile));
    }
    QString s = QStringLiteral("postgresql://");
    if (!user.isEmpty()) {
        s += user + QLatin1Char('@');
    }
    s += host + QLatin1Char(':') + QString::number(port) + QLatin1Char('/') + databaseName;
    if (!schema.isEmpty()) {
        s += QStringLiteral("?schema=") + schema;
    }
    return s;
}

}  // namespace lanze
