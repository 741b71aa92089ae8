/*
 * Checks a name about to be written into a lookup table's name column. comparable reduces a name
 * to the form compared, check reads every other row's name and returns a Verdict, and approve
 * turns that verdict into a warning or a confirmation question through Messages.
 */
#include "core/records/LookupName.h"

#include "core/Messages.h"
#include "core/db/Query.h"

namespace lanze {

LookupName::LookupName(QString column, QString caption, QString blankText)
    : column_(std::move(column)), caption_(std::move(caption)), blankText_(std::move(blankText)) {}

QString LookupName::comparable(const QString& name) {
    // Full-width letters and blanks of a Chinese input method count as their plain forms.
    QString out;
    // NFKC turns full-width letters and the ideographic space into plain ones; every remaining
    // blank is then dropped and case folded, so ' ＶＩＰ ' and 'vip' both give 'vip'.
    for (const QChar c : name.normalized(QString::NormalizationForm_KC)) {
        if (!c.isSpace()) {
            out += c;
        }
    }
    return out.toCaseFolded();
}

LookupName::Verdict LookupName::check(const TableRows& rows, const QString& name,
                                      const RowIdentity& self) const {
    const QString wanted = comparable(name);
    if (wanted.isEmpty()) {
        return Verdict::Blank;
    }
    // Lookup lists are short: every name is read and compared here, the same way on both engines.
    Query q(rows.database(),
            QStringLiteral("select %1 as %2, %3 from %4")
                .arg(rows.identityColumn(), TableRows::kIdentityField, column_, rows.table()));
    // The identity is read under the fixed alias TableRows::kIdentityField, whatever the table's
    // own identity column is called.
    q.exec();
    // Identities are compared as text; with an invalid self (a new row) no row is skipped.
    const QString own = self.isValid() ? self.value().toString() : QString();
    while (q.next()) {
        if (!own.isEmpty() && q.text(TableRows::kIdentityField) == own) {
            continue;
        }
        if (comparable(q.text(column_)) == wanted) {
            return Verdict::Taken;
        }
    }
    return Verdict::Fine;
}

QString LookupName::blankText() const {
    return blankText_.isEmpty() ? QStringLiteral("请输入%1").arg(caption_) : blankText_;
}

QString LookupName::takenQuestion(const QString& name) const {
    return QStringLiteral("已经有%1“%2”了，确定还要保存吗？").arg(caption_, name.trimmed());
}

bool LookupName::approve(const TableRows& rows, const QString& name, const RowIdentity& self) const {
    switch (check(rows, name, self)) {
        case Verdict::Blank:
            Messages::current().warning(blankText());
            return false;
        case Verdict::Taken:
            return Messages::current().confirm(takenQuestion(name));
        case Verdict::Fine:
            break;
    }
    return true;
}

}  // namespace lanze
