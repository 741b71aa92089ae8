/*
 * Edits one customer record as a RecordEditor across two tabs: the basic fields, and further
 * addresses kept only for a customer already saved. load refills the region and type choices, sets
 * captions by the sign-in language option and copies the row into the boxes. collect gathers the
 * boxes into a CustomerForm for CustomerRecords::fill, and approve may ask about a shared phone
 * before the save goes on. The address tab works on the database directly through the customer's
 * identity; each add or remove re-reads the list, and a row with no identity keeps the tab from
 * opening.
 */
#include "customers/ui/Tkehu_add.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/SignInState.h"
#include "core/Messages.h"
#include "core/db/Database.h"
#include "core/ui/DataGrid.h"
#include "core/ui/DialogButtons.h"
#include "core/ui/EnterMovesFocus.h"
#include "core/ui/Guarded.h"
#include "core/ui/NumberText.h"
#include "customers/CustomerRecords.h"
#include "customers/CustomerTypes.h"

namespace lanze {

namespace {

// Runs sql and collects column's text from each row. If the query fails, out keeps whatever rows
// were read before the failure, possibly none.
QStringList firstColumn(Database& db, const QString& sql, const QString& column) {
    QStringList out;
    guarded([&] {
        Query q(db, sql);
        q.exec();
        while (q.next()) {
            out << q.text(column);
        }
    });
    return out;
}

}  // namespace

Tkehu_add::Tkehu_add(Database& db, QWidget* parent) : RecordEditor(parent), db_(db) {
    setObjectName(QStringLiteral("Tkehu_add"));
    setWindowTitle(QStringLiteral("客户管理"));
    auto box = [this](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    // Type and region are editable, so a value outside their lists can be typed or kept. The
    // credit choice is not editable, so only its listed levels can be picked.
    auto choice = [this](const QString& name, bool editable) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        c->setEditable(editable);
        return c;
    };
    type_ = choice(QStringLiteral("客户类型"), true);
    region_ = choice(QStringLiteral("客户地区"), true);
    name_ = box(QStringLiteral("客户姓名"));
    code_ = box(QStringLiteral("手工编码"));
    phone_ = box(QStringLiteral("联系电话"));
    address_ = box(QStringLiteral("联系地址"));
    idCard_ = box(QStringLiteral("身份证号"));
    credit_ = choice(QStringLiteral("信用等级"), false);
    credit_->addItems(CustomerRecords::creditLevels());
    company_ = box(QStringLiteral("客户单位"));
    remark_ = box(QStringLiteral("客户备注"));
    qq_ = box(QStringLiteral("QQ"));
    points_ = box(QStringLiteral("积分"));
    purchases_ = box(QStringLiteral("购物金额"));
    birthday_ = box(QStringLiteral("生日"));
    birthday_->setPlaceholderText(QStringLiteral("年-月-日"));
    blacklist_ = new QCheckBox(QStringLiteral("加入黑名单"), this);
    blacklist_->setObjectName(QStringLiteral("黑名单"));

    // Page 1: the required fields, then the optional ones.
    auto* basic = new QWidget;
    auto* basicLayout = new QVBoxLayout(basic);
    auto* required = new QGroupBox(QStringLiteral("必填项"), basic);
    auto* req = new QGridLayout(required);
    nameLabel_ = new QLabel(QStringLiteral("客户姓名"), required);
    phoneLabel_ = new QLabel(QStringLiteral("电    话"), required);
    addressLabel_ = new QLabel(QStringLiteral("默认地址"), required);
    req->addWidget(new QLabel(QStringLiteral("客户类型"), required), 0, 0);
    req->addWidget(type_, 0, 1);
    req->addWidget(new QLabel(QStringLiteral("客户地区"), required), 0, 2);
    req->addWidget(region_, 0, 3);
    req->addWidget(nameLabel_, 1, 0);
    req->addWidget(name_, 1, 1);
    req->addWidget(new QLabel(QStringLiteral("手工编号"), required), 1, 2);
    req->addWidget(code_, 1, 3);
    req->addWidget(phoneLabel_, 2, 0);
    req->addWidget(phone_, 2, 1, 1, 3);
    auto* hint = new QLabel(QStringLiteral("多个电话请用逗号分开"), required);
    hint->setStyleSheet(QStringLiteral("color: #c00000"));
    req->addWidget(hint, 3, 1, 1, 3);
    req->addWidget(addressLabel_, 4, 0);
    req->addWidget(address_, 4, 1, 1, 3);
    basicLayout->addWidget(required);

    auto* optional = new QGroupBox(QStringLiteral("选填项"), basic);
    auto* opt = new QGridLayout(optional);
    const QList<std::pair<QString, QWidget*>> optionalRows = {
        {QStringLiteral("身份证号"), idCard_},    {QStringLiteral("信用等级"), credit_},
        {QStringLiteral("客户单位"), company_},   {QStringLiteral("客户备注"), remark_},
        {QStringLiteral("QQ 号 码"), qq_},        {QStringLiteral("可用积分"), points_},
        {QStringLiteral("购物金额"), purchases_}, {QStringLiteral("生    日"), birthday_}};
    // The eight fields go two to a row. Entry i lands in row i/2, with its label in column (i%2)*2
    // and its box one column to the right. Example: i=5 (可用积分) goes to row 2, label in column 2
    // and box in column 3. The last pair fills row 3, so the blacklist box takes row 4.
    for (int i = 0; i < optionalRows.size(); ++i) {
        opt->addWidget(new QLabel(optionalRows[i].first, optional), i / 2, (i % 2) * 2);
        opt->addWidget(optionalRows[i].second, i / 2, (i % 2) * 2 + 1);
    }
    opt->addWidget(blacklist_, 4, 1);
    basicLayout->addWidget(optional);

    // Page 2: the further addresses of a customer already written.
    auto* more = new QWidget;
    auto* moreLayout = new QVBoxLayout(more);
    addresses_ = new DataGrid(more);
    addresses_->setObjectName(QStringLiteral("多个地址"));
    // The hidden identity column lets removeAddress find the database row behind the grid's
    // current record.
    addresses_->setColumns(
        {GridColumn(TableRows::kIdentityField, QString()).hidden(),
         GridColumn(QStringLiteral("客户地址"), QStringLiteral("客户地址"), CellKind::Text, 420)});
    moreLayout->addWidget(addresses_);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(new QLabel(QStringLiteral("新地址"), more));
    newAddress_ = box(QStringLiteral("新地址"));
    addRow->addWidget(newAddress_, 1);
    auto* add = new QPushButton(QStringLiteral("新增"), more);
    add->setObjectName(QStringLiteral("新增"));
    auto* remove = new QPushButton(QStringLiteral("删除"), more);
    remove->setObjectName(QStringLiteral("删除"));
    addRow->addWidget(add);
    addRow->addWidget(remove);
    moreLayout->addLayout(addRow);
    connect(add, &QPushButton::clicked, this, &Tkehu_add::addAddress);
    connect(remove, &QPushButton::clicked, this, &Tkehu_add::removeAddress);

    pages_ = new QTabWidget(this);
    pages_->addTab(basic, QStringLiteral("基本信息"));
    pages_->addTab(more, QStringLiteral("多个地址"));
    connect(pages_, &QTabWidget::currentChanged, this, &Tkehu_add::pageChosen);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    const DialogButtons buttons = DialogButtons::make(this);
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    layout->addLayout(buttons.row);
    connect(ok_, &QPushButton::clicked, this, &Tkehu_add::confirm);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    // Enter moves focus along a set path instead of the tab order. Name and code jump to company;
    // company, QQ and remark go to the id card, and the id card goes to birthday. Points and
    // purchases jump to the address, the address to the phone, and the phone to 确定.
    enterMovesFocus(name_, company_);
    enterMovesFocus(code_, company_);
    enterMovesFocus(company_, idCard_);
    enterMovesFocus(qq_, idCard_);
    enterMovesFocus(remark_, idCard_);
    enterMovesFocus(idCard_, birthday_);
    enterMovesFocus(points_, address_);
    enterMovesFocus(purchases_, address_);
    enterMovesFocus(address_, phone_);
    enterMovesFocus(phone_, ok_);
    resize(640, 460);
}

void Tkehu_add::load(const RowValues& values) {
    // Captions follow the sign-in option on every load, not just once at construction.
    const bool english = signInState().options().englishCaptions();
    nameLabel_->setText(english ? QStringLiteral("Customer Name") : QStringLiteral("客户姓名"));
    phoneLabel_->setText(english ? QStringLiteral("Phone") : QStringLiteral("电    话"));
    addressLabel_->setText(english ? QStringLiteral("Address") : QStringLiteral("默认地址"));
    ok_->setText(english ? QStringLiteral("Accept") : QStringLiteral("确定"));
    cancel_->setText(english ? QStringLiteral("Cancel") : QStringLiteral("取消"));

    {
        // Signals are blocked so switching back to the first tab does not call pageChosen.
        const QSignalBlocker still(pages_);
        pages_->setCurrentIndex(0);
    }
    region_->clear();
    // The region list is read straight from the 区域 table. A failed read leaves the list empty, and
    // so does a failed type read.
    region_->addItems(firstColumn(db_, QStringLiteral("select 区域 from 区域"), QStringLiteral("区域")));
    type_->clear();
    guarded([this] { type_->addItems(CustomerTypes::names(db_)); });

    // The edit texts are set after the lists are filled, because clear() would wipe them. A stored
    // value missing from the items still shows, since both combos are editable.
    type_->setEditText(values.text(QStringLiteral("客户类型")));
    region_->setEditText(values.text(QStringLiteral("客户地区")));
    name_->setText(values.text(QStringLiteral("客户姓名")));
    code_->setText(values.text(QStringLiteral("手工编码")));
    phone_->setText(values.text(QStringLiteral("联系电话")));
    address_->setText(values.text(QStringLiteral("联系地址")));
    idCard_->setText(values.text(QStringLiteral("身份证号")));
    const bool isNew = row() && row()->isInsert();
    // A new row starts at CustomerRecords::kCreditMiddle, while an existing one shows its stored
    // level. findText gives -1 for a level that is not in the list, which leaves the combo with no
    // selection.
    const QString credit = isNew ? CustomerRecords::kCreditMiddle : values.text(QStringLiteral("信用等级"));
    credit_->setCurrentIndex(credit_->findText(credit));
    company_->setText(values.text(QStringLiteral("客户单位")));
    remark_->setText(values.text(QStringLiteral("客户备注")));
    qq_->setText(values.text(QStringLiteral("QQ")));
    points_->setText(NumberText::number(values, QStringLiteral("积分")));
    purchases_->setText(NumberText::money(values, QStringLiteral("购物金额")));
    const QDateTime birthday = values.dateTime(QStringLiteral("生日"));
    // The birthday is blank when the field is null or holds no valid date-time. Otherwise only the
    // date part is shown, in the yyyy-MM-dd form the placeholder asks for.
    birthday_->setText(values.isNull(QStringLiteral("生日")) || !birthday.isValid()
                           ? QString()
                           : birthday.date().toString(QStringLiteral("yyyy-MM-dd")));
    blacklist_->setChecked(values.text(QStringLiteral("黑名单")) == CustomerRecords::kYes);
    newAddress_->clear();
    // The address grid is emptied here; it is read again only when page two is chosen.
    addresses_->model()->clear();
    name_->setFocus();
}

QString Tkehu_add::collect(RowValues& values) {
    CustomerForm form;
    form.type = type_->currentText();
    form.region = region_->currentText();
    form.name = name_->text();
    form.manualCode = code_->text();
    form.phone = phone_->text();
    form.address = address_->text();
    form.idCard = idCard_->text();
    form.creditLevel = credit_->currentText();
    form.company = company_->text();
    form.remark = remark_->text();
    form.qq = qq_->text();
    form.points = points_->text();
    form.purchaseAmount = purchases_->text();
    form.birthday = birthday_->text();
    form.blacklisted = blacklist_->isChecked();
    // The form and whether the row is new go to CustomerRecords::fill, whose returned text collect
    // passes back to the editor.
    return CustomerRecords::fill(values, form, row() && row()->isInsert());
}

// rows is not used. The question is built from the edited phone, this customer's id (nullopt for a
// new row) and areaCode_, and an empty question means there is nothing to ask. Declining returns
// false and stops the save.
bool Tkehu_add::approve(TableRows& rows, const RowEdit& edit) {
    Q_UNUSED(rows);
    const QString question = CustomerRecords::sharedPhoneQuestion(
        db_, edit.values().text(QStringLiteral("联系电话")), customerId(), areaCode_);
    if (!question.isEmpty() && !Messages::current().confirm(question)) {
        return false;
    }
    // The operator hears of the save before the row goes to the database, as the shop is used to.
    Messages::current().info(CustomerRecords::kSaved);
    return true;
}

// An id exists only for a loaded row that is not an insert and has a valid identity; the
// identity's value is then read as a number.
std::optional<qint64> Tkehu_add::customerId() const {
    if (!row() || row()->isInsert() || !row()->identity().isValid()) {
        return std::nullopt;
    }
    return row()->identity().value().toLongLong();
}

void Tkehu_add::pageChosen(int page) {
    if (page != 1) {
        return;
    }
    // A customer not yet saved has no id for addresses to refer to. The tabs return to page one
    // with signals blocked, so pageChosen does not run again, and the operator is told to save
    // first.
    if (!customerId()) {
        {
            const QSignalBlocker still(pages_);
            pages_->setCurrentIndex(0);
        }
        Messages::current().info(CustomerRecords::kSaveFirst);
        return;
    }
    listAddresses();
}

void Tkehu_add::listAddresses() {
    const std::optional<qint64> id = customerId();
    if (!id) {
        return;
    }
    guarded([&] {
        // The where clause is appended to the address table's list SQL, with rows ordered by the
        // dialect's row-id column. The customer id is bound as a parameter rather than pasted into
        // the text.
        Query q(db_,
                CustomerRecords::addressRows(db_).listSql(
                    QStringLiteral(" where 客户编号=:客户编号 order by ") + db_.dialect().rowIdColumn()));
        q.bindInteger(QStringLiteral("客户编号"), *id);
        addresses_->setQuery(std::move(q));
    });
}

void Tkehu_add::addAddress() {
    const std::optional<qint64> id = customerId();
    if (!id) {
        return;
    }
    // After the attempt the box is emptied and the grid re-read, so the list shows the table as it
    // now stands.
    guarded([&] { CustomerRecords::addAddress(db_, *id, newAddress_->text()); });
    newAddress_->clear();
    listAddresses();
}

void Tkehu_add::removeAddress() {
    // With no current row there is nothing to remove.
    if (addresses_->currentRow() < 0) {
        return;
    }
    TableRows rows = CustomerRecords::addressRows(db_);
    // The current record's hidden identity column gives the row to delete; the grid is re-read
    // afterwards.
    const RowIdentity address = rows.identityOf(addresses_->currentRecord());
    guarded([&] { rows.remove(address); });
    listAddresses();
}

}  // namespace lanze
