/*
 * Runs a follow-up-call session for many customers at once. Candidates are queried into a
 * checkable left list, ticked rows move between that list and the chosen list with the arrow
 * buttons, and 确定 records one outcome, built from the result form, for every row in the chosen
 * list. In both lists the first column holds the customer id as text: fillCandidates uses it to
 * keep chosen customers out of a fresh query, and chosenCustomers turns it back into a number.
 * showEvent refills the level and visitor choices, reloads the candidates and resets the form each
 * time the window appears.
 */
#include "customers/ui/TFkehu_huifang.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/Messages.h"
#include "core/ui/Guarded.h"
#include "customers/CustomerTypes.h"
#include "signin/Operators.h"

namespace lanze {

namespace {

// Builds a flat list with one column per title and no expand decorations. Columns size to their
// contents, and uniform row heights spare the view from measuring each row.
QTreeWidget* checkList(const QString& name, const QStringList& titles, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(titles);
    list->setUniformRowHeights(true);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return list;
}

// A customer's row in either list: id, manual code, name and type; a list without the type column
// does not show it.
QTreeWidgetItem* checkItem(const QStringList& values) {
    auto* item = new QTreeWidgetItem(values);
    // The checkbox sits in column 0, the id column. moveTicked looks only at that column's check
    // state.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

// Takes the ticked rows out of one list and hands them, unticked, to the other.
void moveTicked(QTreeWidget* from, QTreeWidget* to) {
    QList<QTreeWidgetItem*> moved;
    // The index advances only when a row stays, because takeTopLevelItem shifts later rows up.
    // Example: with rows A (ticked), B and C (ticked), i=0 takes A and B moves to 0; B is skipped
    // so i=1; i=1 takes C; moved ends as [A, C].
    for (int i = 0; i < from->topLevelItemCount();) {
        if (from->topLevelItem(i)->checkState(0) != Qt::Checked) {
            ++i;
            continue;
        }
        QTreeWidgetItem* item = from->takeTopLevelItem(i);
        // Unticked on the way, so the row arrives clean and a later arrow click does not carry it
        // straight back.
        item->setCheckState(0, Qt::Unchecked);
        moved << item;
    }
    // Moved rows are appended in their old order. They are taken out of one list and handed to the
    // other, so the target list now owns them.
    to->addTopLevelItems(moved);
}

}  // namespace

// Lays out three columns: search and candidates, the arrow buttons, and the chosen list with the
// outcome form. It then wires the five buttons. No data is read here; that waits for showEvent.
TFkehu_huifang::TFkehu_huifang(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("TFkehu_huifang"));
    setWindowTitle(QStringLiteral("客户回访"));
    setWindowState(Qt::WindowMaximized);
    resize(1000, 620);

    // Left: the candidates and their search.
    auto* left = new QGroupBox(QStringLiteral("待选客户"), this);
    byLevel_ = new QCheckBox(QStringLiteral("会员级别"), left);
    byLevel_->setObjectName(QStringLiteral("会员级别"));
    level_ = new QComboBox(left);
    level_->setObjectName(QStringLiteral("会员级别"));
    byName_ = new QCheckBox(QStringLiteral("客户姓名"), left);
    byName_->setObjectName(QStringLiteral("客户姓名"));
    name_ = new QLineEdit(left);
    name_->setObjectName(QStringLiteral("客户姓名"));
    byCode_ = new QCheckBox(QStringLiteral("手工编码"), left);
    byCode_->setObjectName(QStringLiteral("手工编码"));
    code_ = new QLineEdit(left);
    code_->setObjectName(QStringLiteral("手工编码"));
    auto* find = new QPushButton(QStringLiteral("查询"), left);
    find->setObjectName(QStringLiteral("查询"));
    // No button in this dialog is auto-default, so pressing Enter in one of the boxes does not
    // fire a button.
    find->setAutoDefault(false);
    auto* conditions = new QGridLayout;
    conditions->addWidget(byLevel_, 0, 0);
    conditions->addWidget(level_, 0, 1);
    conditions->addWidget(byName_, 0, 2);
    conditions->addWidget(name_, 0, 3);
    conditions->addWidget(byCode_, 1, 0);
    conditions->addWidget(code_, 1, 1);
    conditions->addWidget(find, 1, 3);
    candidates_ = checkList(QStringLiteral("待选客户"),
                            {QStringLiteral("自动编号"), QStringLiteral("手工编码"),
                             QStringLiteral("客户姓名"), QStringLiteral("会员卡类型")},
                            left);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->addLayout(conditions);
    leftLayout->addWidget(candidates_, 1);

    // Middle: the two arrows.
    auto* toChosen = new QPushButton(QStringLiteral(">>"), this);
    toChosen->setObjectName(QStringLiteral(">>"));
    auto* back = new QPushButton(QStringLiteral("<<"), this);
    back->setObjectName(QStringLiteral("<<"));
    for (QPushButton* b : {toChosen, back}) {
        b->setAutoDefault(false);
        b->setFixedWidth(48);
    }
    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    arrows->addWidget(toChosen);
    arrows->addWidget(back);
    arrows->addStretch();

    // Right: the chosen customers and the outcome.
    auto* right = new QWidget(this);
    auto* chosenGroup = new QGroupBox(QStringLiteral("已选客户"), right);
    chosen_ = checkList(QStringLiteral("已选客户"),
                        {QStringLiteral("自动编号"), QStringLiteral("手工编码"), QStringLiteral("客户姓名")},
                        chosenGroup);
    auto* chosenLayout = new QVBoxLayout(chosenGroup);
    chosenLayout->addWidget(chosen_);

    auto* result = new QGroupBox(QStringLiteral("回访结果"), right);
    // The initial date and time are replaced with the current ones on every showing.
    date_ = new QDateEdit(QDate::currentDate(), result);
    date_->setObjectName(QStringLiteral("回访日期"));
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    time_ = new QTimeEdit(QTime::currentTime(), result);
    time_->setObjectName(QStringLiteral("回访时间"));
    time_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    visitor_ = new QComboBox(result);
    visitor_->setObjectName(QStringLiteral("回访人员"));
    succeeded_ = new QRadioButton(QStringLiteral("回访成功"), result);
    succeeded_->setObjectName(QStringLiteral("回访成功"));
    failed_ = new QRadioButton(QStringLiteral("回访失败"), result);
    failed_->setObjectName(QStringLiteral("回访失败"));
    auto* outcomeRow = new QHBoxLayout;
    outcomeRow->addWidget(succeeded_);
    outcomeRow->addWidget(failed_);
    outcomeRow->addStretch();
    satisfaction_ = new QComboBox(result);
    satisfaction_->setObjectName(QStringLiteral("客户满意度"));
    // Editable, so a satisfaction other than the three listed can be typed; outcome() reads the
    // text, not the index.
    satisfaction_->setEditable(true);
    satisfaction_->addItems(
        {QStringLiteral("非常满意"), QStringLiteral("基本满意"), QStringLiteral("不满意")});
    remark_ = new QLineEdit(result);
    remark_->setObjectName(QStringLiteral("回访备注"));
    reason_ = new QLineEdit(result);
    reason_->setObjectName(QStringLiteral("失败原因"));
    auto* form = new QFormLayout(result);
    form->addRow(QStringLiteral("回访日期"), date_);
    form->addRow(QStringLiteral("回访时间"), time_);
    form->addRow(QStringLiteral("回访人员"), visitor_);
    form->addRow(QStringLiteral("回访结果"), outcomeRow);
    form->addRow(QStringLiteral("客户满意度"), satisfaction_);
    form->addRow(QStringLiteral("回访备注"), remark_);
    form->addRow(QStringLiteral("失败原因"), reason_);

    auto* ok = new QPushButton(QStringLiteral("确定"), right);
    ok->setObjectName(QStringLiteral("确定"));
    auto* quit = new QPushButton(QStringLiteral("退出"), right);
    quit->setObjectName(QStringLiteral("退出"));
    for (QPushButton* b : {ok, quit}) {
        b->setAutoDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(quit);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(chosenGroup, 1);
    rightLayout->addWidget(result);
    rightLayout->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    // The left side gets three parts of the spare width and the right two; the arrow column keeps
    // its fixed 48-pixel buttons.
    layout->addWidget(left, 3);
    layout->addLayout(arrows);
    layout->addWidget(right, 2);

    connect(find, &QPushButton::clicked, this, &TFkehu_huifang::search);
    connect(toChosen, &QPushButton::clicked, this, &TFkehu_huifang::moveToChosen);
    connect(back, &QPushButton::clicked, this, &TFkehu_huifang::moveBack);
    connect(ok, &QPushButton::clicked, this, &TFkehu_huifang::save);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

void TFkehu_huifang::showEvent(QShowEvent* event) {
    // The window lives on between openings: a new session starts with no one chosen, or 确定 would
    // record the last session's customers again. (确定 itself keeps them.)
    if (!event->spontaneous()) {
        chosen_->clear();
    }
    // Both choices are rebuilt from the database on every showing, so types and operators added
    // since the last opening appear. Each combo is cleared just before it is filled.
    guarded([this] {
        level_->clear();
        level_->addItems(CustomerTypes::names(db_));
        visitor_->clear();
        visitor_->addItems(Operators(db_).userNames());
    });
    // An empty filter, so every candidate is listed except customers still in the chosen list,
    // which survive a spontaneous show.
    fillCandidates({});
    date_->setDate(QDate::currentDate());
    time_->setTime(QTime::currentTime());
    // The session starts as a success. outcome() reads only failed_, so the visit counts as
    // successful unless 回访失败 is picked.
    succeeded_->setChecked(true);
    QDialog::showEvent(event);
}

void TFkehu_huifang::fillCandidates(const ReturnVisits::CandidateFilter& filter) {
    // Cleared before the guarded query, so a failed query leaves the list empty rather than
    // showing the previous results.
    candidates_->clear();
    guarded([&] {
        Query q = ReturnVisits::candidates(db_, filter);
        q.exec();
        // The chosen customers are no longer waiting for a call: they stay out of the candidates.
        QSet<QString> chosen;
        for (int i = 0; i < chosen_->topLevelItemCount(); ++i) {
            // Ids are compared as the text shown in column 0, so the query's id text must be
            // formatted the same way to be filtered out.
            chosen.insert(chosen_->topLevelItem(i)->text(0));
        }
        QList<QTreeWidgetItem*> items;
        while (q.next()) {
            const QString id = q.text(QStringLiteral("id"));
            if (!chosen.contains(id)) {
                items << checkItem({id, q.text(QStringLiteral("手工编码")),
                                    q.text(QStringLiteral("客户姓名")), q.text(QStringLiteral("客户类型"))});
            }
        }
        // All rows are added in one call after the query has been read through.
        candidates_->addTopLevelItems(items);
    });
}

// Only ticked conditions go into the filter; the others keep their defaults. With nothing ticked,
// the filter equals the empty one used when the window opens.
void TFkehu_huifang::search() {
    ReturnVisits::CandidateFilter f;
    if (byLevel_->isChecked()) {
        f.level = level_->currentText();
    }
    if (byName_->isChecked()) {
        f.name = name_->text();
    }
    if (byCode_->isChecked()) {
        f.manualCode = code_->text();
    }
    fillCandidates(f);
}

void TFkehu_huifang::moveToChosen() {
    moveTicked(candidates_, chosen_);
}

void TFkehu_huifang::moveBack() {
    moveTicked(chosen_, candidates_);
}

ReturnVisits::Outcome TFkehu_huifang::outcome() const {
    ReturnVisits::Outcome o;
    o.date = date_->date();
    o.time = time_->time();
    o.visitor = visitor_->currentText();
    // succeeded is derived from failed_ alone, and the two radio buttons are exclusive because
    // they share a parent.
    o.succeeded = !failed_->isChecked();
    o.satisfaction = satisfaction_->currentText();
    o.remark = remark_->text();
    // Every field is passed whatever the result, including the failure reason on a success and the
    // satisfaction on a failure.
    o.failureReason = reason_->text();
    return o;
}

std::vector<ReturnVisits::Customer> TFkehu_huifang::chosenCustomers() const {
    std::vector<ReturnVisits::Customer> list;
    for (int i = 0; i < chosen_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = chosen_->topLevelItem(i);
        // Column 0's id text becomes the number, and toLongLong gives 0 for text that is not a
        // number. Column 2 supplies the name. The manual code and type columns are not passed.
        list.push_back({item->text(0).toLongLong(), item->text(2)});
    }
    return list;
}

// One record call covers every chosen customer. kDone is shown only when guarded returns true, and
// the dialog stays open either way.
void TFkehu_huifang::save() {
    if (guarded([this] { ReturnVisits::record(db_, outcome(), chosenCustomers()); })) {
        Messages::current().info(ReturnVisits::kDone);
    }
}

}  // namespace lanze
