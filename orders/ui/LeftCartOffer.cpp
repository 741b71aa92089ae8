/*
 * Builds the start-up dialog for one left-behind cart. describe reads the cart's customer and
 * lines into one text block. The constructor shows that text over two buttons whose results are
 * the Choice values.
 */
#include "orders/ui/LeftCartOffer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/db/Dialect.h"
#include "customers/CustomerPick.h"
#include "orders/Cart.h"

namespace lanze {

QString LeftCartOffer::describe(Database& db, const CartHeader& cart) {
    QString customer = CartStore::kNoCustomer;
    bool isNumber = false;
    const qint64 id = cart.customerId.toLongLong(&isNumber);
    // A customer id that is not a number, such as the no-customer marker, leaves kNoCustomer in
    // the text. So does a customer that can no longer be found.
    if (isNumber) {
        if (const std::optional<PickedCustomer> c = CustomerPick::read(db, id)) {
            customer = c->name + QStringLiteral("  ") + c->address;
        }
    }
    QStringList items;
    // The item names are read afresh from the cart's lines under its key; the line count shown
    // beside them comes from the header.
    for (const CartLine& line : Cart(db, cart.key).lines()) {
        items << line.name + QStringLiteral("×") + QString::number(line.quantity);
    }
    return QStringLiteral("来电号码：%1\n客户：%2\n开单时间：%3\n菜品（%4行）：%5\n金额：%6元")
        .arg(cart.callerNumber.isEmpty() ? QStringLiteral("无") : cart.callerNumber, customer,
             cart.openedAt.toString(Dialect::dateTimeFormat()), QString::number(cart.lines),
             items.join(QStringLiteral("，")), cart.amount.toString());
}

LeftCartOffer::LeftCartOffer(Database& db, const CartHeader& cart, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LeftCartOffer"));
    setWindowTitle(kTitle);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("上次未关闭的点菜窗口留下了这个购物车："), this);
    auto* text = new QLabel(describe(db, cart), this);
    text->setObjectName(QStringLiteral("购物车内容"));
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("font-size: 12pt;"));
    layout->addWidget(intro);
    layout->addWidget(text, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* reopen = new QPushButton(QStringLiteral("重新打开"), this);
    reopen->setObjectName(QStringLiteral("重新打开"));
    reopen->setDefault(true);
    auto* discard = new QPushButton(QStringLiteral("放弃"), this);
    discard->setObjectName(QStringLiteral("放弃"));
    row->addWidget(reopen);
    row->addWidget(discard);
    layout->addLayout(row);
    // 重新打开 returns QDialog::Accepted, which is Reopen; closing the box returns Rejected (0), which
    // is neither choice.
    connect(reopen, &QPushButton::clicked, this, &QDialog::accept);
    connect(discard, &QPushButton::clicked, this, [this] { done(Discard); });
    resize(460, 240);
}

}  // namespace lanze
