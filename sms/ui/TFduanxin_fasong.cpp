/*
 * A dialog that picks customers, gathers their mobile numbers and queues one message for all of
 * them, to go now or at a set time. showEvent and search fill the customer grid through
 * SmsCompose::customers. addCurrentCustomer merges the current row's 联系电话 into the numbers box
 * through SmsCompose::withNumber. send passes the boxes, the search field's text, the send-later
 * choice and the time text to SmsCompose::queue, then shows either its refusal or a success note.
 * The database work runs inside guarded, and where its bool result is checked, false ends the
 * step.
 */
#include "sms/ui/TFduanxin_fasong.h"

#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Messages.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Guarded.h"
#include "sms/SmsCompose.h"
#include "sms/SmsQueue.h"

namespace lanze {

namespace {
// Setting the object name to the caption lets the button be found by its caption. With autoDefault
// off, pressing Enter in a line edit does not press the button.
QPushButton* button(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(caption);
    b->setAutoDefault(false);
    return b;
}
}  // namespace

TFduanxin_fasong::TFduanxin_fasong(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("TFduanxin_fasong"));
    setWindowTitle(QStringLiteral("短信发送"));
    resize(1100, 600);

    auto* choice = new QGroupBox(QStringLiteral("客户选择"), this);
    field_ = new QComboBox(choice);
    field_->setObjectName(QStringLiteral("查询字段"));
    // The empty first entry is the one selected at the start, so search passes an empty field text
    // until the user picks one of the three search kinds.
    field_->addItems({QString(), SmsCompose::kByCode, SmsCompose::kByName, SmsCompose::kByAddress});
    text_ = new QLineEdit(choice);
    text_->setObjectName(QStringLiteral("查询内容"));
    auto* find = button(QStringLiteral("查询"), choice);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(field_);
    searchRow->addWidget(text_, 1);
    searchRow->addWidget(find);
    grid_ = new DataGrid(choice);
    grid_->setObjectName(QStringLiteral("客户列表"));
    // The first string of each column is matched against the record's field names.
    // addCurrentCustomer reads 联系电话 under that name, so the two must stay the same.
    grid_->setColumns(
        {GridColumn(QStringLiteral("客户类型"), QStringLiteral("类型"), CellKind::Text, 70),
         GridColumn(QStringLiteral("客户地区"), QStringLiteral("地区"), CellKind::Text, 70),
         GridColumn(QStringLiteral("联系电话"), QStringLiteral("电话"), CellKind::Text, 110),
         GridColumn(QStringLiteral("客户姓名"), QStringLiteral("姓名"), CellKind::Text, 80),
         GridColumn(QStringLiteral("客户单位"), QStringLiteral("单位"), CellKind::Text, 90),
         GridColumn(QStringLiteral("联系地址"), QStringLiteral("地址"), CellKind::Text, 140),
         GridColumn(QStringLiteral("手工编码"), QStringLiteral("手工编号"), CellKind::Text, 70)});
    auto* choiceLayout = new QVBoxLayout(choice);
    choiceLayout->addLayout(searchRow);
    choiceLayout->addWidget(grid_, 1);

    auto* add = button(QStringLiteral(">>"), this);
    add->setFixedWidth(48);

    auto* right = new QWidget(this);
    auto* numbersGroup = new QGroupBox(QStringLiteral("手机号"), right);
    numbers_ = new QPlainTextEdit(numbersGroup);
    numbers_->setObjectName(QStringLiteral("手机号"));
    auto* numbersLayout = new QVBoxLayout(numbersGroup);
    numbersLayout->addWidget(new QLabel(QStringLiteral("手机号以逗号分开"), numbersGroup));
    numbersLayout->addWidget(numbers_);

    auto* messageGroup = new QGroupBox(QStringLiteral("短信内容"), right);
    message_ = new QPlainTextEdit(messageGroup);
    message_->setObjectName(QStringLiteral("短信内容"));
    now_ = new QRadioButton(QStringLiteral("立即发送"), messageGroup);
    now_->setObjectName(QStringLiteral("立即发送"));
    // Both radio buttons share messageGroup as their parent, so they exclude each other. Checking
    // 立即发送 here means one of them is always chosen.
    now_->setChecked(true);
    later_ = new QRadioButton(QStringLiteral("定时发送"), messageGroup);
    later_->setObjectName(QStringLiteral("定时发送"));
    time_ = new QLineEdit(messageGroup);
    time_->setObjectName(QStringLiteral("定时时间"));
    // The time box stays hidden until 定时发送 is checked; the toggled handler below shows and hides
    // it.
    time_->setVisible(false);
    auto* when = new QHBoxLayout;
    when->addWidget(now_);
    when->addWidget(later_);
    when->addWidget(time_, 1);
    auto* messageLayout = new QVBoxLayout(messageGroup);
    messageLayout->addWidget(
        new QLabel(QStringLiteral("汉字不允许超过55个，英文不允许超过110个"), messageGroup));
    messageLayout->addWidget(message_);
    messageLayout->addLayout(when);

    auto* send = button(QStringLiteral("发送"), right);
    auto* clear = button(QStringLiteral("清空"), right);
    auto* close = button(QStringLiteral("关闭"), right);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(send);
    buttons->addWidget(clear);
    buttons->addWidget(close);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(numbersGroup, 1);
    rightLayout->addWidget(messageGroup, 1);
    rightLayout->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    // The search side gets 3 parts and the input side 2 parts of the spare width. The ">>" button
    // keeps its fixed 48 pixels.
    layout->addWidget(choice, 3);
    layout->addWidget(add);
    layout->addWidget(right, 2);

    connect(find, &QPushButton::clicked, this, &TFduanxin_fasong::search);
    connect(add, &QPushButton::clicked, this, &TFduanxin_fasong::addCurrentCustomer);
    // A double click on a row does the same as ">>": it adds the current row's number.
    connect(grid_->view(), &QTableView::doubleClicked, this, &TFduanxin_fasong::addCurrentCustomer);
    connect(later_, &QRadioButton::toggled, this, [this](bool on) {
        time_->setVisible(on);
        // A time is filled in only when the box is empty, so a time the user typed survives
        // switching back and forth. For example, switching on at 14:05 fills in 15:05, formatted
        // by SmsQueue::timeText.
        if (on && time_->text().isEmpty()) {
            time_->setText(SmsQueue::timeText(QDateTime::currentDateTime().addSecs(3600)));
        }
    });
    connect(send, &QPushButton::clicked, this, &TFduanxin_fasong::send);
    connect(clear, &QPushButton::clicked, this, &TFduanxin_fasong::clearBoxes);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TFduanxin_fasong::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each time the dialog is shown, the grid is reloaded with an empty field and empty text,
    // whatever the search boxes hold.
    guarded([this] { grid_->setQuery(SmsCompose::customers(db_, QString(), QString())); });
}

void TFduanxin_fasong::search() {
    guarded([this] { grid_->setQuery(SmsCompose::customers(db_, field_->currentText(), text_->text())); });
}

void TFduanxin_fasong::addCurrentCustomer() {
    // With no current row, nothing is added and no message is shown.
    if (grid_->currentRow() < 0) {
        return;
    }
    // withNumber gets the box's current text plus the new number, and its result replaces the
    // whole box.
    numbers_->setPlainText(SmsCompose::withNumber(numbers_->toPlainText(),
                                                  grid_->currentRecord().text(QStringLiteral("联系电话"))));
}

void TFduanxin_fasong::send() {
    SmsCompose::Queued queued;
    // The numbers are trimmed but the message text is passed as typed. The time text is passed
    // even when 立即发送 is checked; the later flag tells queue which one applies.
    const bool ok = guarded([this, &queued] {
        queued = SmsCompose::queue(db_, numbers_->toPlainText().trimmed(), message_->toPlainText(),
                                   field_->currentText(), later_->isChecked(), time_->text());
    });
    // If the queueing step failed inside guarded, the boxes keep their text so the user can send
    // again.
    if (!ok) {
        return;
    }
    // A refusal from SmsCompose is shown as a warning and the boxes are left as they are.
    if (!queued.ok) {
        Messages::current().warning(queued.refusal);
        return;
    }
    QString text = kQueued;
    // replaced holds the characters queue reported as unshowable. They are listed after the
    // success note so the user knows they go out as "?".
    if (!queued.replaced.isEmpty()) {
        text += QStringLiteral("\n短信平台不能显示这些字符，将以“?”发出：") + queued.replaced;
    }
    Messages::current().info(text);
    // Only the numbers and the message are cleared. The search, the customer grid and the timing
    // choice stay for the next message.
    clearBoxes();
}

void TFduanxin_fasong::clearBoxes() {
    numbers_->clear();
    message_->clear();
}

}  // namespace lanze
