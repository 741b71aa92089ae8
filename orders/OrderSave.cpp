#include "orders/OrderSave.h"

#include <map>
#include <optional>
#include <vector>

#include "board/BusinessDay.h"
#include "board/StoreChangeWatcher.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "customers/CustomerRecords.h"
#include "orders/Cart.h"
#include "orders/CartStore.h"
#include "orders/CartTotals.h"
#include "orders/OrderLineInsert.h"
#include "orders/OrderStock.h"
#include "settlement/Payment.h"
#include "settlement/WorkerNotice.h"

namespace lanze {

namespace {

// Saves of one store number their orders one after the other: the work name of their transaction.
const QString kNumberingWork = QStringLiteral("order-number");

// Which button started the save.
enum class Path { Order, Merge, NewAnyway };

// What the checks before the transaction found, and what every path writes from.
struct Prepared {
    OrderDraft draft;
    CartTotals totals;
    std::vector<CartLine> lines;
    bool existing = false;       // a stored customer (id not "无")
    bool storesCustomer = true;  // false: a dine-in or counter order of no member changes no customer
    qint64 customerId = 0;
    Money balanceBox;
    Money accountPayment;  // telephone and delivery: the total, paid from the account
    Money storedValue;     // dine-in and counter: the split payment's 储值支付
    bool collectNow = false;
    bool dispatched = false;
    bool paid = false;
    bool countsOrder = false;  // the customer's 购物次数 +1 and 购物金额 + the total
    double points = 0;         // what the order adds to the customer's points
};

OrderSaveOutcome refused(const QString& message, const QString& followUp = QString()) {
    OrderSaveOutcome o;
    o.kind = OrderSaveOutcome::Kind::Refused;
    o.message = message;
    o.followUp = followUp;
    return o;
}

// The forms that settle at entry through a settlement panel and write the order as eaten in.
bool settlesAtEntry(OrderForm form) {
    return form == OrderForm::DineIn || form == OrderForm::Counter;
}

// The forms whose new customer may be a namesake of a stored one: they ask before saving.
bool asksMerge(OrderForm form) {
    return form == OrderForm::Telephone || form == OrderForm::Delivery;
}

// What follows a failed save and an empty cart in the delivery and counter windows.
QString followUpOf(OrderForm form) {
    return form == OrderForm::Delivery || form == OrderForm::Counter ? OrderSave::kPromptFailed : QString();
}

QString failedPrefixOf(OrderForm form) {
    switch (form) {
        case OrderForm::Delivery:
            return OrderSave::kDeliveryFailedPrefix;
        case OrderForm::DineIn:
            return OrderSave::kDineInFailedPrefix;
        case OrderForm::Counter:
            return OrderSave::kCounterFailedPrefix;
        case OrderForm::Telephone:
            break;
    }
    return OrderSave::kFailedPrefix;
}

// A settlement box: empty counts as 0; text that is no amount, or a negative one, is none.
std::optional<Money> settlementAmount(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return Money();
    }
    const std::optional<Money> m = Money::parse(t);
    if (!m || *m < Money()) {
        return std::nullopt;
    }
    return m;
}

// The settlement panel's checks of an order paid at entry: the signer of a credit bill, the split
// payment's sum, and stored value only from a stored member's balance as the window read it (read
// again, locked, inside the transaction).
std::optional<OrderSaveOutcome> checkSettlement(const Prepared& p) {
    const EntrySettlement& s = p.draft.settlement;
    if (s.page == EntrySettlement::Page::Credit && p.draft.form == OrderForm::Counter &&
        s.signer.trimmed().isEmpty()) {
        return refused(OrderSave::kNoSigner);
    }
    if (s.page != EntrySettlement::Page::Split) {
        return std::nullopt;
    }
    const auto cash = settlementAmount(s.cashText);
    const auto voucher = settlementAmount(s.voucherText);
    const auto stored = settlementAmount(s.storedValueText);
    const auto card = settlementAmount(s.cardText);
    if (!cash || !voucher || !stored || !card || *cash + *voucher + *stored + *card != p.totals.charged) {
        return refused(OrderSave::kSplitMismatch);
    }
    return std::nullopt;
}

// The checks of the save, in the order the operator meets them; nothing is written before they pass.
// The save reads the cart twice: once before anything is written (the refusals and the merge question)
// and again inside its transaction, so that the lines written as the order are the lines it removes.
std::optional<OrderSaveOutcome> prepare(Database& db, const OrderDraft& draft, const OrderSaveSettings& s,
                                        Prepared& p) {
    p = Prepared();
    p.draft = draft;
    const OrderForm form = draft.form;
    const bool entry = settlesAtEntry(form);
    QString roundOff = draft.roundOffText;
    if (form == OrderForm::Delivery && roundOff.trimmed() == QStringLiteral("-")) {
        // The delivery window reads its round-off as a number: a lone "-" is none.
        roundOff = QStringLiteral("x");
    }
    p.totals = CartTotals::compute(db, draft.cartKey, draft.discountText, roundOff, s.totalPrecision);
    bool isNumber = false;
    p.customerId = draft.customer.id.trimmed().toLongLong(&isNumber);
    p.storesCustomer = !entry || draft.member;
    p.existing = p.storesCustomer && isNumber && draft.customer.id != CallerPanel::kNewCustomer;
    p.balanceBox = OrderLineInsert::moneyOrZero(draft.balanceText);
    if (p.draft.customer.name.isEmpty()) {
        p.draft.customer.name = QStringLiteral("  ");
    }
    const QString followUp = followUpOf(form);

    if (entry) {
        p.collectNow = draft.collectNow;
        if (p.collectNow) {
            if (!p.totals.ok()) {
                return refused(p.totals.refusal);
            }
            if (auto refusal = checkSettlement(p)) {
                return refusal;
            }
            if (draft.settlement.page == EntrySettlement::Page::Split) {
                p.storedValue = settlementAmount(draft.settlement.storedValueText).value_or(Money());
            }
            if (p.storedValue > Money()) {
                if (!p.existing) {
                    // The counter says what the operator can act on: the account does not cover it.
                    return refused(form == OrderForm::Counter ? OrderSave::kStoredValueTooLow
                                                              : OrderSave::kStoredValueWithoutMember);
                }
                Query q(db, QStringLiteral("select 帐户余额 from 客户资料 where id=:id"));
                q.bindInteger(QStringLiteral("id"), p.customerId);
                if (!q.first() || q.money(QStringLiteral("帐户余额")) < p.storedValue) {
                    return refused(OrderSave::kStoredValueTooLow);
                }
            }
        }
        if (form == OrderForm::DineIn && p.storesCustomer) {
            if (draft.customer.phone.trimmed().isEmpty()) {
                return refused(OrderSave::kEmptyPhone);
            }
            if (draft.customer.address.trimmed().isEmpty()) {
                return refused(OrderSave::kEmptyAddress);
            }
        }
        p.lines = Cart(db, draft.cartKey).lines();
        if (p.lines.empty()) {
            return refused(OrderSave::kEmptyCart, followUp);
        }
        if (!p.totals.ok()) {
            return refused(p.totals.refusal);
        }
        p.paid = p.collectNow;
        // A dine-in bill is served at the table: it is dispatched when it is written.
        p.dispatched = form == OrderForm::DineIn || draft.consumedInShop;
        if (form == OrderForm::DineIn) {
            // A member earns on what was settled: a bill left open earns nothing yet.
            const Money settled = p.paid ? p.totals.charged : Money();
            p.countsOrder = settled > Money();
            p.points = Payment::points(settled, s.pointsRule);
        } else {
            // A counter member earns on the total, paid now or not.
            p.countsOrder = p.totals.charged > Money();
            p.points = Payment::points(p.totals.charged, s.pointsRule);
        }
        return std::nullopt;
    }

    // Telephone and delivery.
    if (form == OrderForm::Delivery && !draft.consumedInShop) {
        if (draft.customer.phone.trimmed().isEmpty()) {
            return refused(OrderSave::kEmptyPhone);
        }
        if (draft.customer.address.trimmed().isEmpty()) {
            return refused(OrderSave::kEmptyAddress);
        }
    }
    const bool account = draft.paymentMethod == OrderSave::kAccountPayment;
    if (account) {
        if (!p.existing) {
            return refused(OrderSave::kUnregisteredAccount);
        }
        // A discount or round-off that cannot be read has no total yet: its own refusal follows.
        if (p.totals.ok() && p.balanceBox < p.totals.charged) {
            return refused(OrderSave::kBalanceTooLow);
        }
        p.accountPayment = p.totals.charged;
    }
    p.lines = Cart(db, draft.cartKey).lines();
    if (p.lines.empty()) {
        return refused(OrderSave::kEmptyCart, followUp);
    }
    if (form == OrderForm::Telephone && draft.customer.phone.trimmed().isEmpty()) {
        return refused(OrderSave::kEmptyPhone);
    }
    if (!p.totals.ok()) {
        return refused(p.totals.refusal);
    }
    // Paying from the account disables 直接收款 in the window; a draft that says both pays once.
    p.collectNow = draft.collectNow && !account;
    p.dispatched = draft.consumedInShop;
    p.paid = p.collectNow || account;
    p.countsOrder = p.accountPayment > Money();
    // Points are earned on what was paid with this order, in every one of the three paths alike.
    if (p.accountPayment > Money()) {
        p.points = Payment::points(p.accountPayment, s.pointsRule);
    } else if (p.collectNow) {
        p.points = Payment::points(p.totals.charged, s.pointsRule);
    }
    return std::nullopt;
}

QString blacklistWord(bool on) {
    return on ? CustomerRecords::kYes : CustomerRecords::kNo;
}

// Which of the customer's columns a form's statements write besides the panel: QQ and the manual code.
struct CustomerColumns {
    bool qq = false;
    bool manualCode = true;
};

// The stored customer's counters, as the order charges them: the account payment (telephone,
// delivery) or the stored value (dine-in, counter) comes off the balance.
void updateCustomer(Database& db, const Prepared& p, qint64 id, const QString& phone, CustomerColumns cols) {
    Query q(db, QStringLiteral("update 客户资料 set 客户姓名=:客户姓名,联系电话=:联系电话,客户类型=:客户类型,"
                               "客户地区=:客户地区,客户备注=:客户备注,黑名单=:黑名单,购物次数=购物次数+:cs,"
                               "购物金额=购物金额+:je,积分=积分+:积分%1,帐户余额=帐户余额-:本次消费%2 "
                               "where id=:id")
                    .arg(cols.qq ? QStringLiteral(",qq=:qq") : QString(),
                         cols.manualCode ? QStringLiteral(",手工编码=:手工编码") : QString()));
    const PanelCustomer& c = p.draft.customer;
    q.bindText(QStringLiteral("客户姓名"), c.name)
        .bindText(QStringLiteral("联系电话"), phone)
        .bindText(QStringLiteral("客户类型"), c.type)
        .bindText(QStringLiteral("客户地区"), c.region)
        .bindText(QStringLiteral("客户备注"), c.remark)
        .bindText(QStringLiteral("黑名单"), blacklistWord(c.blacklisted))
        .bindInteger(QStringLiteral("cs"), p.countsOrder ? 1 : 0)
        .bindMoney(QStringLiteral("je"), p.countsOrder ? p.totals.charged : Money())
        .bindNumber(QStringLiteral("积分"), p.points)
        .bindMoney(QStringLiteral("本次消费"), p.accountPayment + p.storedValue)
        .bindInteger(QStringLiteral("id"), id);
    if (cols.manualCode) {
        q.bindText(QStringLiteral("手工编码"), p.draft.manualCode);
    }
    if (cols.qq) {
        q.bindText(QStringLiteral("qq"), p.draft.qq);
    }
    q.exec();
}

// A new customer; its id comes back from the insert itself, never from the table's highest id, which may
// already be another station's new customer.
qint64 insertCustomer(Database& db, const Prepared& p, CustomerColumns cols) {
    QString columns = QStringLiteral(
        "客户姓名,联系电话,联系地址,客户类型,客户单位,客户地区,客户备注,购物次数,购物金额,积分,");
    QString values =
        QStringLiteral(":客户姓名,:联系电话,:联系地址,:客户类型,:客户单位,:客户地区,:客户备注,0,0,:积分,");
    if (cols.qq) {
        columns += QStringLiteral("qq,");
        values += QStringLiteral(":qq,");
    }
    columns += QStringLiteral("帐户余额");
    values += QStringLiteral("0");
    if (cols.manualCode) {
        columns += QStringLiteral(",手工编码");
        values += QStringLiteral(",:手工编码");
    }
    Query q(db, QStringLiteral("insert into 客户资料 (%1) values (%2) returning id").arg(columns, values));
    const PanelCustomer& c = p.draft.customer;
    q.bindText(QStringLiteral("客户姓名"), c.name)
        .bindText(QStringLiteral("联系电话"), c.phone)
        .bindText(QStringLiteral("联系地址"), c.address)
        .bindText(QStringLiteral("客户类型"), c.type)
        .bindText(QStringLiteral("客户单位"), c.company)
        .bindText(QStringLiteral("客户地区"), c.region)
        .bindText(QStringLiteral("客户备注"), c.remark)
        .bindNumber(QStringLiteral("积分"), p.points);
    if (cols.manualCode) {
        q.bindText(QStringLiteral("手工编码"), p.draft.manualCode);
    }
    if (cols.qq) {
        q.bindText(QStringLiteral("qq"), p.draft.qq);
    }
    q.first();
    return q.integer(QStringLiteral("id"));
}

// The stored customer read locked until the save commits: its balance and numbers as they are now.
// A customer deleted since the window showed it fails the save (DbError).
struct StoredCustomer {
    Money balance;
    QString phones;
};
StoredCustomer lockCustomer(Database& db, qint64 id) {
    Query q(db, QStringLiteral("select 帐户余额,联系电话 from 客户资料 where id=:id") +
                    db.dialect().lockRowSuffix());
    q.bindInteger(QStringLiteral("id"), id);
    if (!q.first()) {
        throw DbError(QStringLiteral("客户资料已被删除（编号 %1）").arg(id));
    }
    return StoredCustomer{q.money(QStringLiteral("帐户余额")), q.text(QStringLiteral("联系电话"))};
}

// The order's header, the same on every line.
struct Header {
    QString number;
    QDate businessDay;
    QDateTime now;
    QString customerId;
    QString phone;
    Money balanceAfter;
};

// The one order-line writer of the three save paths: a 产品销售开票 row per cart line.
void writeLines(Database& db, const Prepared& p, const Header& h) {
    const OrderDraft& d = p.draft;
    const QString saveTime = h.now.toString(QStringLiteral("HH:mm:ss"));
    const bool entry = settlesAtEntry(d.form);
    // Only a call keeps a recording; the other forms were never a call.
    QString recording;
    if (d.form == OrderForm::Telephone && d.openingMode == OrderSave::kCallOpening) {
        recording = d.recordingFile;
    } else if (d.form == OrderForm::Telephone && d.openingMode == OrderSave::kQuickOpening) {
        recording = OrderSave::kQuickOpening;
    }
    const QString discount =
        d.discountText.trimmed().isEmpty() ? CartTotals::kFullPrice : d.discountText.trimmed();
    bool pointsOk = false;
    const double pointsBefore = d.pointsText.trimmed().toDouble(&pointsOk);
    const Money charged = p.totals.charged;

    // How the money came in, the same on every line.
    std::optional<Money> cashIn, voucher, card, account;
    QString method = d.paymentMethod;
    std::optional<Money> balanceAfter = h.balanceAfter;
    if (entry) {
        balanceAfter.reset();  // the forms paid at entry keep no balance on their lines
        if (p.paid) {
            const EntrySettlement& st = d.settlement;
            switch (st.page) {
                case EntrySettlement::Page::Cash:
                    cashIn = charged;
                    break;
                case EntrySettlement::Page::Credit:
                    method = OrderSave::kCreditBill;
                    break;
                case EntrySettlement::Page::Split:
                    cashIn = settlementAmount(st.cashText).value_or(Money());
                    voucher = settlementAmount(st.voucherText).value_or(Money());
                    account = p.storedValue;
                    card = settlementAmount(st.cardText).value_or(Money());
                    break;
            }
            // A lookup sets the method to the account when the member has a balance, yet only stored
            // value takes money from it: an order paid otherwise says so.
            if (method == OrderSave::kAccountPayment && p.storedValue <= Money()) {
                method = OrderSave::kCash;
            }
        } else if (d.form == OrderForm::DineIn) {
            account = Money();
        }
    } else {
        if (p.collectNow) {
            cashIn = charged;
        }
        if (p.accountPayment > Money()) {
            account = charged;
        }
    }
    const QString orderType = entry ? OrderSave::kDineIn : d.orderType;
    const QString table = d.form == OrderForm::DineIn ? d.tableNumber.trimmed() : QString();
    OrderLineInsert insert;
    insert.saleLineColumns()
        .draftColumns(d)
        .text(QStringLiteral("单据编号"), h.number)
        .date(QStringLiteral("购物日期"), h.businessDay)
        .text(QStringLiteral("客户编号"), h.customerId)
        .text(QStringLiteral("电话"), h.phone)
        .text(QStringLiteral("时间"), saveTime)
        .text(QStringLiteral("收款方式"), method)
        .text(QStringLiteral("客户姓名"), d.customer.name)
        .number(QStringLiteral("打折"), discount.toDouble())
        .money(QStringLiteral("折后金额"), charged)
        .text(QStringLiteral("订单状态"), OrderSave::statusOf(p.dispatched, p.paid))
        .yesNo(QStringLiteral("发货完毕"), p.dispatched)
        .yesNo(QStringLiteral("交款完毕"), p.paid)
        .number(QStringLiteral("积分"), pointsOk ? pointsBefore : 0)
        .text(QStringLiteral("上下午"), d.mealPeriod)
        .dateTime(QStringLiteral("开单日期时间"), h.now)
        .text(QStringLiteral("订单类型"), orderType)
        .textOrNull(QStringLiteral("录音文件"), recording)
        .moneyOrNull(QStringLiteral("现金收入"), cashIn)
        .moneyOrNull(QStringLiteral("代金卷"), voucher)
        .moneyOrNull(QStringLiteral("信用卡收取"), card)
        .moneyOrNull(QStringLiteral("账户支付"), account)
        .moneyOrNull(QStringLiteral("账户余额"), balanceAfter)
        .textOrNull(QStringLiteral("餐台号"), table)
        .textOrNull(QStringLiteral("发货时间"),
                    p.dispatched
                        ? h.now.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + saveTime
                        : QString())
        .line(QStringLiteral("实付货款"),
              [paid = p.paid](Query& q, const QString& parameter, const CartLine& l) {
                  paid ? q.bindMoney(parameter, l.amount) : q.bindNull(parameter);
              });
    insert.write(db, p.lines);
}

// The stock the order's lines take.
void takeStock(Database& db, const Prepared& p) {
    std::map<QString, double> items;
    for (const CartLine& l : p.lines) {
        items[l.name] += double(l.quantity);
    }
    OrderStock::take(db, items);
}

OrderSaveOutcome run(Database& db, const OrderDraft& draft, const OrderSaveSettings& settings,
                     const QDateTime& now, Path path, qint64 existingId) {
    const QString failedText = path == Path::Order ? failedPrefixOf(draft.form) : OrderSave::kPromptFailed;
    // The telephone window's own save writes no QQ; every other statement does. The dine-in window
    // keeps the manual code out of its member's row.
    CustomerColumns columns;
    columns.qq = !(draft.form == OrderForm::Telephone && path == Path::Order);
    columns.manualCode = draft.form != OrderForm::DineIn;
    Prepared p;
    try {
        if (auto refusal = prepare(db, draft, settings, p)) {
            return *refusal;
        }
        if (path == Path::Order && asksMerge(draft.form) && !p.existing) {
            Query same(db, QStringLiteral("select id,联系电话 from 客户资料 where 客户姓名=:客户姓名 and "
                                          "联系地址=:联系地址 order by id"));
            same.bindText(QStringLiteral("客户姓名"), p.draft.customer.name)
                .bindText(QStringLiteral("联系地址"), p.draft.customer.address);
            if (same.first()) {
                OrderSaveOutcome ask;
                ask.kind = OrderSaveOutcome::Kind::MergeQuestion;
                ask.message = OrderSave::kMergeQuestion;
                ask.existingCustomerId = same.integer(QStringLiteral("id"));
                ask.existingPhones = same.text(QStringLiteral("联系电话"));
                return ask;  // nothing written until the operator answers
            }
        }

        Transaction tx(db, Transaction::Lock::Write);
        // What the order holds is read again here: a line added to the cart since the checks (the same
        // cart taken up again at another start) is then either saved or still in the cart, never removed
        // with it unsaved.
        if (auto refusal = prepare(db, draft, settings, p)) {
            return *refusal;
        }
        Header h;
        h.now = now;
        h.businessDay = BusinessDay::of(now, settings.extensionHours);
        h.phone = p.draft.customer.phone;
        h.balanceAfter = p.balanceBox - p.accountPayment;
        qint64 customerId = 0;
        if (!p.storesCustomer) {
            h.balanceAfter = Money();  // no member: no customer, no balance
        } else if (path == Path::Order && p.existing) {
            // The stored balance, locked: another station may have spent from the account since the
            // window showed it, and an account never pays more than it holds.
            const StoredCustomer stored = lockCustomer(db, p.customerId);
            const Money spent = p.accountPayment + p.storedValue;
            if (stored.balance < spent) {
                return refused(settlesAtEntry(draft.form) ? OrderSave::kStoredValueTooLow
                                                          : OrderSave::kBalanceTooLow);
            }
            customerId = p.customerId;
            updateCustomer(db, p, customerId, h.phone, columns);
            if (draft.addressChange == AddressChange::ReplaceDefault) {
                Query(db, QStringLiteral("update 客户资料 set 联系地址=:联系地址 where id=:id"))
                    .bindText(QStringLiteral("联系地址"), draft.customer.address)
                    .bindInteger(QStringLiteral("id"), customerId)
                    .exec();
            } else if (draft.addressChange == AddressChange::AddAddress) {
                CustomerRecords::addAddress(db, customerId, draft.customer.address);
            }
            h.balanceAfter = stored.balance - spent;
        } else if (path == Path::Merge) {
            const StoredCustomer stored = lockCustomer(db, existingId);
            customerId = existingId;
            h.phone = stored.phones + QLatin1Char(',') + p.draft.customer.phone;
            updateCustomer(db, p, customerId, h.phone, columns);
            // The account it joins, not the balance box of the number typed (a new customer's).
            h.balanceAfter = stored.balance;
        } else {
            customerId = insertCustomer(db, p, columns);
            // A new customer's account starts empty, whatever the box still showed of the last one.
            h.balanceAfter = Money();
        }
        h.customerId = p.storesCustomer ? QString::number(customerId) : CallerPanel::kNewCustomer;
        // The server takes no write lock for the whole save: a line another connection added to this
        // cart after the save read it would go with the cart unsaved. Then the save fails whole and the
        // operator saves again with the line in sight.
        if (CartStore::closeSaved(db, draft.cartKey) != static_cast<qint64>(p.lines.size())) {
            throw DbError(OrderSave::kCartChanged);
        }
        // The board's notice goes out at the commit whenever it is queued: queued here, it is one step
        // fewer while the other stations wait for their turn.
        notifyOrdersChanged(db);
        if (draft.textStaff && !settlesAtEntry(draft.form)) {
            // The message names no order number, so it is queued before the turn too, made from the
            // lines as they are about to be written.
            QString items;
            for (const CartLine& l : p.lines) {
                items += l.name + QString::number(double(l.quantity)) + QStringLiteral("份");
            }
            WorkerNotice::queueText(
                db, draft.staff,
                WorkerNotice::compose(
                    p.draft.customer.name, h.phone, p.draft.customer.address, items,
                    p.totals.shown.isEmpty() ? p.totals.charged.toPlainString() : p.totals.shown));
        }
        // Every station's order takes from the same dishes: their rows, locked from here to the commit,
        // are what the saves wait for, so they come last before the turn.
        takeStock(db, p);

        // From the day's highest number to the commit, saves of this store take turns: the number is
        // one past the last committed order's, never another station's too, and a save that fails
        // leaves no gap. The work before this point waits only on the rows it changes.
        db.takeTurn(kNumberingWork);
        h.number = OrderSave::nextNumber(db, h.businessDay);
        writeLines(db, p, h);
        tx.commit();

        OrderSaveOutcome o;
        o.kind = OrderSaveOutcome::Kind::Saved;
        o.orderNumber = h.number;
        o.customerId = customerId;
        o.phone = h.phone;
        o.shownTotal = p.totals.shown;
        o.balanceAfter = h.balanceAfter;
        if (!settlesAtEntry(draft.form)) {
            // The forms paid at entry copy nothing after a save.
            o.clipboard = CartTotals::summary(
                p.draft.customer.name, h.phone, p.draft.customer.address, p.lines, p.totals.shown,
                draft.deliveryTime.isValid()
                    ? draft.deliveryTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                    : QString(),
                draft.staff);
        }
        return o;
    } catch (const DbError& e) {
        OrderSaveOutcome o;
        o.kind = OrderSaveOutcome::Kind::Failed;
        o.errorText = e.message();
        o.message = path == Path::Order ? failedText + e.message() : failedText;
        o.followUp = path == Path::Order ? followUpOf(draft.form) : QString();
        return o;
    }
}

}  // namespace

QString OrderSave::statusOf(bool dispatched, bool paid) {
    return (dispatched ? QStringLiteral("已发货") : QStringLiteral("未发货")) +
           (paid ? QStringLiteral("已收款") : QStringLiteral("未收款"));
}

QString OrderSave::nextNumber(Database& db, const QDate& businessDay) {
    const QString day = businessDay.toString(QStringLiteral("yyyyMMdd"));
    // The day's numbers are found by their day part through the index on the number: one step however
    // many orders the day already has. A number of the day is never given twice, even to an order
    // whose date was changed since.
    Query q(db, QStringLiteral(
                    "select max(单据编号) as m from 产品销售开票 where 单据编号>=:lo and 单据编号<=:hi"));
    q.bindText(QStringLiteral("lo"), day + QStringLiteral("0000"))
        .bindText(QStringLiteral("hi"), day + QStringLiteral("9999"));
    QString last = q.first() ? q.text(QStringLiteral("m")) : QString();
    if (last.size() == day.size() + 4 && last.endsWith(QStringLiteral("9999"))) {
        // Past the 9999th order the counter grows a digit, and those numbers sort below "…9999" as text.
        // The range keeps to the day's own numbers through the index ("like" would read every order).
        Query longer(db,
                     QStringLiteral("select 单据编号 from 产品销售开票 where 单据编号>=:lo and 单据编号<=:hi "
                                    "and length(单据编号)>:len order by length(单据编号) desc, 单据编号 desc "
                                    "limit 1"));
        longer.bindText(QStringLiteral("lo"), day + QStringLiteral("10000"))
            .bindText(QStringLiteral("hi"), day + QStringLiteral("99999999"))
            .bindInteger(QStringLiteral("len"), day.size() + 4);
        if (longer.first()) {
            last = longer.text(QStringLiteral("单据编号"));
        }
    }
    bool ok = false;
    const qint64 counter = last.mid(day.size()).toLongLong(&ok);
    return day + QStringLiteral("%1").arg(ok ? counter + 1 : 1, 4, 10, QLatin1Char('0'));
}

OrderSaveOutcome OrderSave::save(Database& db, const OrderDraft& draft, const OrderSaveSettings& settings,
                                 const QDateTime& now) {
    return run(db, draft, settings, now, Path::Order, 0);
}

OrderSaveOutcome OrderSave::saveMerged(Database& db, const OrderDraft& draft, qint64 existingCustomerId,
                                       const OrderSaveSettings& settings, const QDateTime& now) {
    return run(db, draft, settings, now, Path::Merge, existingCustomerId);
}

OrderSaveOutcome OrderSave::saveAsNewCustomer(Database& db, const OrderDraft& draft,
                                              const OrderSaveSettings& settings, const QDateTime& now) {
    return run(db, draft, settings, now, Path::NewAnyway, 0);
}

}  // namespace lanze
