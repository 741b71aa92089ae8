/*
 * Builds the tick box, the two date edits and the "至" label into one row without margins, and
 * reports the chosen days only while the box is ticked.
 */
#include "core/ui/DayRangeBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>

namespace lanze {

DayRangeBox::DayRangeBox(const QString& caption, QWidget* parent) : QWidget(parent) {
    ticked_ = new QCheckBox(caption, this);
    // The tick box and both edits get object names (the caption, 开始日期, 结束日期), so each can be found
    // by name with findChild.
    ticked_->setObjectName(caption);
    from_ = new QDateEdit(QDate::currentDate(), this);
    from_->setObjectName(QStringLiteral("开始日期"));
    to_ = new QDateEdit(QDate::currentDate(), this);
    to_->setObjectName(QStringLiteral("结束日期"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(ticked_);
    // One loop sets up both edits alike; the label is added only after the first, giving tick box,
    // first day, "至", last day.
    for (QDateEdit* d : {from_, to_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        row->addWidget(d);
        if (d == from_) {
            row->addWidget(new QLabel(QStringLiteral("至"), this));
        }
    }
}

void DayRangeBox::startAtToday() {
    from_->setDate(QDate::currentDate());
    to_->setDate(QDate::currentDate());
}

void DayRangeBox::setTicked(bool ticked) {
    ticked_->setChecked(ticked);
}

std::optional<std::pair<QDate, QDate>> DayRangeBox::days() const {
    // An unticked box gives nullopt whatever days the two edits hold.
    if (!ticked_->isChecked()) {
        return std::nullopt;
    }
    return std::pair(from_->date(), to_->date());
}

}  // namespace lanze
