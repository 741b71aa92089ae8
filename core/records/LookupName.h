#pragma once

#include <QString>

#include "core/records/TableRows.h"

namespace lanze {

// The name column of a lookup list (customer types, regions, workers, tastes, categories, ...): the
// text other tables refer to a row by, so a blank name is no name at all and two rows of one name
// cannot be told apart in a drop-down. Every list window checks a name it is about to write here.
//
// Two names are the same when they differ only in letter case or blanks ("金卡", " 金 卡 ", "VIP" and
// "vip"); the row being edited does not count against its own name.
class LookupName {
  public:
    enum class Verdict { Fine, Blank, Taken };

    LookupName() = default;
    // The column of the table, and how the window calls it ("区域名称") in its messages.
    LookupName(QString column, QString caption, QString blankText = QString());

    bool isSet() const { return !column_.isEmpty(); }
    const QString& column() const { return column_; }

    // The form two names are compared in.
    static QString comparable(const QString& name);

    // Blank, or held by a row of the table other than self (an invalid identity: a new row). Throws
    // DbError.
    Verdict check(const TableRows& rows, const QString& name, const RowIdentity& self = RowIdentity()) const;

    // "请输入<caption>", or the text the window gave for a blank name.
    QString blankText() const;
    // The question asked before a second row of the same name is written.
    QString takenQuestion(const QString& name) const;

    // The check with its messages: a blank name is refused with its warning; a taken one is written
    // only when the operator confirms. Returns whether the name may be written. Throws DbError.
    bool approve(const TableRows& rows, const QString& name, const RowIdentity& self = RowIdentity()) const;

  private:
    QString column_;
    QString caption_;
    QString blankText_;
};

}  // namespace lanze
