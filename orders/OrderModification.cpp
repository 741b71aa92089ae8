/*
 * Edits a stored order through a scratch copy. load() copies the order's lines from 产品销售开票 into
 * 订单修改临时表 under the order number and this station, and records a fingerprint of the watched
 * columns. cart(), returnDish() and totals() then work on those scratch rows through scope().
 * save() runs only after a successful load(). Under an exclusive transaction it compares the
 * fingerprint again, deletes the stored lines and rewrites them from the scratch rows, moves the
 * stock difference and updates the customer. It may settle the order, then clears the scratch rows
 * and forgets the loaded order.
 */
#include "orders/OrderModification.h"

#include <QCryptographicHash>
#include <algorithm>
#include <map>

#include "board/StoreChangeWatcher.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "customers/CustomerRecords.h"
#include "orders/CallerPanel.h"
#include "orders/OrderLineInsert.h"
#include "orders/OrderSave.h"
#include "orders/OrderStock.h"
#include "settlement/Payment.h"

namespace lanze {

namespace {

// Scratch rows are keyed by order number and station, so two stations can modify orders side by
// side without touching each other's rows.
const QString kTable = QStringLiteral("订单修改临时表");

// What another station may change on an order's lines: its modification (new line ids), dispatch
// (flags, worker, time) and collection. A save finding any of them changed since its load is refused.
const QStringList kWatchedColumns = {
    QStringLiteral("id"),       QStringLiteral("产品名称"), QStringLiteral("数量"),
    QStringLiteral("单价"),     QStringLiteral("应付货款"), QStringLiteral("口味"),
    QStringLiteral("提成"),     QStringLiteral("折后金额"), QStringLiteral("打折"),
    QStringLiteral("抹零金额"), QStringLiteral("发货完毕"), QStringLiteral("交款完毕"),
    QStringLiteral("配送工"),   QStringLiteral("发货时间"), QStringLiteral("客户编号"),
    QStringLiteral("收款方式"), QStringLiteral("地址"),     QStringLiteral("电话"),
    QStringLiteral("送餐时间"), QStringLiteral("订单状态")};

// The stored lines of an order, read for the fingerprint and the stock they hold.
struct StoredLines {
    QString fingerprint;
    std::map<QString, double> quantities;  // item name → quantity
};

// Parts are joined with the unit separator 0x1f, so "a"+"bc" and "ab"+"c" hash differently. No
// rows give an empty fingerprint, which save() reads as an order that is gone.
QString fingerprintText(QStringList& parts) {
    if (parts.isEmpty()) {
        return QString();
    }
    return QString::fromLatin1(
        QCryptographicHash::hash(parts.join(QChar(0x1f)).toUtf8(), QCryptographicHash::Sha1).toHex());
}

void addFingerprintPart(const Query& q, QStringList& parts) {
    for (const QString& c : kWatchedColumns) {
        parts << Query::toText(q.value(c));
    }
}

// With locked set, the dialect's row-lock suffix holds the read rows until the surrounding
// transaction ends.
StoredLines readStored(Database& db, const QString& number, bool locked) {
    Query q(db, QStringLiteral("select %1 from 产品销售开票 where 单据编号=:单据编号 order by id%2")
                    .arg(kWatchedColumns.join(QLatin1Char(',')),
                         locked ? db.dialect().lockRowSuffix() : QString()));
    q.bindText(QStringLiteral("单据编号"), number).exec();
    StoredLines s;
    QStringList parts;
    while (q.next()) {
        addFingerprintPart(q, parts);
        // Lines of the same item add up: two lines of 饭 with quantities 2 and 1 give 饭 → 3.
        s.quantities[q.text(QStringLiteral("产品名称"))] += q.number(QStringLiteral("数量"));
    }
    s.fingerprint = fingerprintText(parts);
    return s;
}

QString numberText(double n) {
    return QString::number(n, 'g', 12);
}

// Texts match only when they give the same amount and both parse or both fail. "9.5" and "9.50"
// match; "" and "0" do not, because only "0" parses.
bool sameFigure(const QString& a, const QString& b) {
    return OrderLineInsert::moneyOrZero(a) == OrderLineInsert::moneyOrZero(b) &&
           Money::parse(a.trimmed()).has_value() == Money::parse(b.trimmed()).has_value();
}

// Lengths must be equal too. basePrice and commission are not compared.
bool sameLines(const std::vector<CartLine>& a, const std::vector<CartLine>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const CartLine& x, const CartLine& y) {
        return x.id == y.id && x.name == y.name && x.quantity == y.quantity && x.price == y.price &&
               x.amount == y.amount && x.taste == y.taste && x.origin == y.origin;
    });
}

}  // namespace

CartScope OrderModification::scope() const {
    CartScope s;
    s.table = kTable;
    s.idColumn = QStringLiteral("行号");
    // With no order loaded the key has an empty number, so the cart sees no rows.
    s.key = {{QStringLiteral("单据编号"), loaded_ ? loaded_->number : QString()},
             {QStringLiteral("工作站"), station_}};
    // Line numbers are not generated: load() writes 行号 itself as 1..n.
    s.autoNumber = false;
    s.commissionAsMoney = true;
    s.origin = true;
    // Under ReturnRule::Locked the stored lines cannot be changed and lines added are marked
    // kNewLine; under any other rule newLineOrigin stays empty.
    const bool locked = rule_ == ReturnRule::Locked;
    s.newLineOrigin = locked ? CartScope::kNewLine : QString();
    s.onlyIntoNewLines = locked;
    s.storedLinesLocked = locked;
    return s;
}

Cart OrderModification::cart() const {
    return Cart(db_, scope());
}

QString OrderModification::fingerprintOf(Database& db, const QString& number, bool locked) {
    return readStored(db, number, locked).fingerprint;
}

std::optional<OrderUnderChange> OrderModification::load(const QString& number, const QString& precision) {
    // Cleared first, so a load that finds nothing or throws leaves no order loaded and save()
    // refuses with kGone.
    loaded_.reset();
    loadedLines_.clear();
    // One write transaction covers the clearing of this station's scratch rows and the copy, so
    // the scratch table never holds a half-copied order.
    Transaction tx(db_, Transaction::Lock::Write);
    // What this station left from its last modification goes; another station's rows stay.
    Query(db_, QStringLiteral("delete from 订单修改临时表 where 工作站=:工作站"))
        .bindText(QStringLiteral("工作站"), station_)
        .exec();
    Query q(db_, QStringLiteral("select * from 产品销售开票 where 单据编号=:单据编号 order by id"));
    q.bindText(QStringLiteral("单据编号"), number).exec();
    OrderUnderChange o;
    QStringList parts;
    std::vector<CartLine> lines;
    while (q.next()) {
        // The header fields are the same on every line of an order, so they are read from the
        // first row only.
        if (lines.empty()) {
            o.number = number;
            o.businessDay = q.date(QStringLiteral("购物日期"));
            o.time = q.text(QStringLiteral("时间"));
            o.mealPeriod = q.text(QStringLiteral("上下午"));
            o.dispatchTime = q.text(QStringLiteral("发货时间"));
            o.openedAt = q.dateTime(QStringLiteral("开单日期时间"));
            o.orderType = q.text(QStringLiteral("订单类型"));
            o.table = q.text(QStringLiteral("餐台号"));
            o.dispatched = q.yesNo(QStringLiteral("发货完毕"));
            o.customer.id = q.text(QStringLiteral("客户编号"));
            if (o.customer.id.trimmed().isEmpty()) {
                // A blank customer number is shown as a customer not yet stored.
                o.customer.id = CallerPanel::kNewCustomer;
            }
            o.customer.name = q.text(QStringLiteral("客户姓名"));
            o.customer.phone = q.text(QStringLiteral("电话"));
            o.customer.address = q.text(QStringLiteral("地址"));
            o.customer.company = q.text(QStringLiteral("客户单位"));
            o.customer.region = q.text(QStringLiteral("区域"));
            o.customer.type = q.text(QStringLiteral("客户类型"));
            o.qq = q.text(QStringLiteral("QQ"));
            o.pointsText =
                q.isNull(QStringLiteral("积分")) ? QString() : numberText(q.number(QStringLiteral("积分")));
            o.balanceText = q.money(QStringLiteral("账户余额")).toPlainString();
            o.paymentMethod = q.text(QStringLiteral("收款方式"));
            o.staff = q.text(QStringLiteral("配送工"));
            o.dispatchRemark = q.text(QStringLiteral("发货备注"));
            if (!q.isNull(QStringLiteral("送餐时间"))) {
                o.deliveryTime = q.dateTime(QStringLiteral("送餐时间"));
            } else if (!q.isNull(QStringLiteral("送餐日期"))) {
                // With only a date stored, the delivery time falls at midnight of that day.
                o.deliveryTime = QDateTime(q.date(QStringLiteral("送餐日期")), QTime(0, 0));
            }
            o.discountText = q.isNull(QStringLiteral("打折")) ? CartTotals::kFullPrice
                                                              : numberText(q.number(QStringLiteral("打折")));
            o.roundOffText = q.isNull(QStringLiteral("抹零金额"))
                                 ? QStringLiteral("0")
                                 : q.money(QStringLiteral("抹零金额")).toPlainString();
            o.storedTotal = q.money(QStringLiteral("折后金额"));
            // The bar shows the stored 折后金额 under the current precision, not a recomputed total.
            o.shownTotal = CartTotals::format(o.storedTotal, precision);
        }
        // One paid line makes the order paid: it is shown, never rewritten.
        o.paid = o.paid || q.yesNo(QStringLiteral("交款完毕"));
        addFingerprintPart(q, parts);
        CartLine l;
        // Line ids are positions 1..n in id order, the same numbers written to 行号 below.
        l.id = qint64(lines.size()) + 1;
        l.name = q.text(QStringLiteral("产品名称"));
        // Quantities are stored as numbers but held as integers, so 2.6 becomes 3.
        l.quantity = qRound64(q.number(QStringLiteral("数量")));
        l.price = q.money(QStringLiteral("单价"));
        l.basePrice = q.money(QStringLiteral("原价"));
        l.amount = q.money(QStringLiteral("应付货款"));
        l.taste = q.text(QStringLiteral("口味"));
        l.commission = q.money(QStringLiteral("提成")).toDouble();
        l.origin = CartScope::kStoredLine;
        lines.push_back(l);
    }
    // The commit keeps the deletion of this station's old scratch rows even when the order has no
    // lines.
    if (lines.empty()) {
        tx.commit();
        return std::nullopt;
    }
    o.fingerprint = fingerprintText(parts);

    // Each copied line is marked kStoredLine in 新老, which scope() and returnDish() use to tell
    // stored lines from new ones.
    OrderLineInsert(kTable)
        .text(QStringLiteral("单据编号"), number)
        .text(QStringLiteral("工作站"), station_)
        .itemColumns()
        .line(QStringLiteral("行号"),
              [](Query& q, const QString& p, const CartLine& l) { q.bindInteger(p, l.id); })
        .line(QStringLiteral("数量"),
              [](Query& q, const QString& p, const CartLine& l) { q.bindInteger(p, l.quantity); })
        .line(QStringLiteral("新老"),
              [](Query& q, const QString& p, const CartLine& l) { q.bindText(p, l.origin); })
        .write(db_, lines);
    tx.commit();

    // Customer details are read after the commit, and only for a numeric id; a missing row leaves
    // those fields empty.
    bool isNumber = false;
    const qint64 id = o.customer.id.toLongLong(&isNumber);
    if (isNumber) {
        Query c(db_,
                QStringLiteral("select 客户类型,手工编码,帐户余额,购物次数,购物金额,联系地址,客户备注 from "
                               "客户资料 where id=:id"));
        c.bindInteger(QStringLiteral("id"), id);
        if (c.first()) {
            if (o.customer.type.isEmpty()) {
                o.customer.type = c.text(QStringLiteral("客户类型"));
            }
            o.customer.remark = c.text(QStringLiteral("客户备注"));
            o.manualCode = c.text(QStringLiteral("手工编码"));
            o.purchaseCount = numberText(c.number(QStringLiteral("购物次数")));
            o.purchaseAmount = c.money(QStringLiteral("购物金额")).toPlainString();
            o.recordBalance = c.money(QStringLiteral("帐户余额")).toPlainString();
            const QString home = c.text(QStringLiteral("联系地址"));
            if (!home.isEmpty()) {
                o.addresses << home;
            }
            Query more(db_, QStringLiteral("select 客户地址 from 多个地址 where 客户编号=:id"));
            more.bindInteger(QStringLiteral("id"), id).exec();
            while (more.next()) {
                const QString a = more.text(QStringLiteral("客户地址"));
                // The default address comes first, then the others, skipping empty and repeated
                // ones.
                if (!a.isEmpty() && !o.addresses.contains(a)) {
                    o.addresses << a;
                }
            }
        }
    }
    loaded_ = o;
    loadedLines_ = lines;
    return loaded_;
}

QString OrderModification::returnDish(qint64 lineId, const QString& quantityText, qint64* newLine) {
    Cart c = cart();
    const std::optional<CartLine> line = c.line(lineId);
    if (!line) {
        return Cart::kNoSuchLine;
    }
    // A line that asks no quantity is removed whole.
    if (!asksQuantity(*line)) {
        return c.remove(lineId);
    }
    const QString t = quantityText.trimmed();
    bool ok = false;
    const qint64 q = t.toLongLong(&ok);
    // "0" means the dialog was cancelled and changes nothing; other text that is not a number is
    // refused below.
    if (ok && q == 0) {
        return QString();  // the dialog was cancelled: nothing is returned
    }
    // Never more than the stored line still holds after the returns already made of it.
    qint64 left = line->quantity;
    // For example, with 5 stored and earlier returns of −2 and −1 of the same name and price, left
    // is 2, so asking for 3 is refused.
    for (const CartLine& other : c.lines()) {
        if (other.origin == CartScope::kNewLine && other.quantity < 0 && other.name == line->name &&
            other.price == line->price) {
            left += other.quantity;
        }
    }
    if (!ok || q < 0 || q > left) {
        return kReturnRefused;
    }
    CartLine back;
    back.name = line->name;
    back.quantity = -q;
    back.price = line->price;
    back.basePrice = line->basePrice;
    back.amount = line->price * double(-q);
    // Commission goes back in proportion: a stored commission of 6 on 3 pieces, with 2 returned,
    // gives −4. A zero quantity skips the division.
    back.commission = line->quantity == 0 ? 0 : -(line->commission / double(line->quantity)) * double(q);
    back.origin = CartScope::kNewLine;
    const qint64 id = c.append(back);
    if (newLine) {
        *newLine = id;
    }
    return QString();
}

CartTotals OrderModification::totals(const QString& discountText, const QString& roundOffText,
                                     const QString& precision) const {
    // While discount, round-off and lines are unchanged, the stored figures are returned, so
    // reopening an order shows exactly what was saved even if the precision or rounding would now
    // give another figure.
    if (loaded_ && sameFigure(discountText, loaded_->discountText) &&
        sameFigure(roundOffText, loaded_->roundOffText) && sameLines(cart().lines(), loadedLines_)) {
        CartTotals t;
        t.sum = Money();
        for (const CartLine& l : loadedLines_) {
            t.sum += l.amount;
            t.quantity += l.quantity;
        }
        t.total = loaded_->storedTotal;
        t.shown = loaded_->shownTotal;
        t.charged = loaded_->storedTotal;
        return t;
    }
    return CartTotals::compute(db_, scope(), discountText, roundOffText, precision);
}

ModificationOutcome OrderModification::save(const OrderDraft& draft, Mode mode,
                                            const ModificationSettings& settings, const QDateTime& now) {
    ModificationOutcome out;
    const auto refuse = [&out](const QString& message) {
        out.kind = ModificationOutcome::Kind::Refused;
        out.message = message;
        return out;
    };
    // The order of the checks sets which refusal the operator sees when several apply.
    if (!loaded_) {
        return refuse(kGone);
    }
    if (!settings.mayModify) {
        return refuse(kNoRight);
    }
    const OrderUnderChange& o = *loaded_;
    if (o.paid) {
        return refuse(kPaidViewOnly);
    }
    if (mode == Mode::SettleNow && !o.dispatched) {
        return refuse(kNotDispatched);
    }
    // Ids are compared trimmed, so surrounding spaces do not count as a change of customer.
    if (draft.customer.id.trimmed() != o.customer.id.trimmed()) {
        // The customer row updated below is the order's: another customer's fields must not land on it.
        return refuse(kOtherCustomer);
    }
    if (mode == Mode::SettleNow && draft.paymentMethod.trimmed() == OrderSave::kAccountPayment) {
        return refuse(Payment::kAccountNotSettledAtSave);
    }
    try {
        const std::vector<CartLine> lines = cart().lines();
        // An order saved without lines would be gone from every list with nothing to show for it.
        if (lines.empty()) {
            return refuse(OrderSave::kEmptyCart);
        }
        // Totals are taken before the transaction, from the scratch rows that are about to be
        // written.
        const CartTotals totals =
            this->totals(draft.discountText, draft.roundOffText, settings.totalPrecision);
        if (!totals.ok()) {
            return refuse(totals.refusal);
        }

        // Exclusive: a collection of the same order waits for this save, and this one for it.
        Transaction tx(db_, Transaction::Lock::Exclusive);
        const StoredLines stored = readStored(db_, o.number, true);
        // An empty fingerprint means no stored lines are left: the order was deleted elsewhere.
        if (stored.fingerprint.isEmpty()) {
            return refuse(kGone);
        }
        if (stored.fingerprint != o.fingerprint) {
            return refuse(kChangedElsewhere);
        }
        bool isNumber = false;
        const qint64 customerId = o.customer.id.toLongLong(&isNumber);
        // The balance is read under a row lock and stays zero when the customer row is missing.
        const bool customer = isNumber && o.customer.id != CallerPanel::kNewCustomer;
        Money balance;
        if (customer) {
            Query b(db_, QStringLiteral("select 帐户余额 from 客户资料 where id=:id") +
                             db_.dialect().lockRowSuffix());
            b.bindInteger(QStringLiteral("id"), customerId);
            if (b.first()) {
                balance = b.money(QStringLiteral("帐户余额"));
            }
        }

        // Every stored line is deleted and rewritten from the scratch rows, so removed lines
        // disappear and returns become negative lines.
        Query(db_, QStringLiteral("delete from 产品销售开票 where 单据编号=:单据编号"))
            .bindText(QStringLiteral("单据编号"), o.number)
            .exec();

        const QString discount =
            draft.discountText.trimmed().isEmpty() ? CartTotals::kFullPrice : draft.discountText.trimmed();
        bool pointsOk = false;
        // Points come from the loaded order; text that is not a number stores NULL.
        const double points = o.pointsText.trimmed().toDouble(&pointsOk);
        // A blank name is stored as two spaces, both on the lines and in the customer row.
        const QString name = draft.customer.name.isEmpty() ? QStringLiteral("  ") : draft.customer.name;
        OrderLineInsert insert;
        insert.saleLineColumns()
            .draftColumns(draft)
            .text(QStringLiteral("单据编号"), o.number)
            .date(QStringLiteral("购物日期"), o.businessDay)
            .text(QStringLiteral("客户编号"), o.customer.id)
            .text(QStringLiteral("电话"), draft.customer.phone)
            .text(QStringLiteral("时间"), o.time)
            .text(QStringLiteral("收款方式"), draft.paymentMethod)
            .text(QStringLiteral("客户姓名"), name)
            .number(QStringLiteral("打折"), Money::parse(discount).value_or(Money::fromYuan(10)).toDouble())
            .money(QStringLiteral("折后金额"), totals.charged)
            .text(QStringLiteral("订单状态"), OrderSave::statusOf(o.dispatched, false))
            .yesNo(QStringLiteral("发货完毕"), o.dispatched)
            .text(QStringLiteral("上下午"), o.mealPeriod)
            .money(QStringLiteral("账户余额"), balance)
            .yesNo(QStringLiteral("交款完毕"), false)
            .text(QStringLiteral("订单类型"), o.orderType)
            .numberOrNull(QStringLiteral("积分"), pointsOk ? std::optional(points) : std::nullopt)
            .textOrNull(QStringLiteral("发货时间"), o.dispatchTime)
            .textOrNull(QStringLiteral("餐台号"), o.table)
            .dateTime(QStringLiteral("开单日期时间"), o.openedAt)
            // A dispatched order went out whole: the collection window lists what went out.
            .line(QStringLiteral("已发数量"),
                  [dispatched = o.dispatched](Query& q, const QString& parameter, const CartLine& l) {
                      // A dispatched order records its whole quantity as sent; an undispatched one
                      // leaves 已发数量 NULL.
                      dispatched ? q.bindNumber(parameter, double(l.quantity)) : q.bindNull(parameter);
                  });
        insert.write(db_, lines);

        // The stored lines' stock comes back and the new lines take theirs: only the difference moves.
        std::map<QString, double> moved;
        // For example, with 饭 3 stored and lines 饭 2 and 汤 1, moved is 饭 −1 and 汤 +1.
        for (const CartLine& l : lines) {
            moved[l.name] += double(l.quantity);
        }
        for (const auto& [item, quantity] : stored.quantities) {
            moved[item] -= quantity;
        }
        OrderStock::take(db_, moved);

        // The update uses the draft's fields but the loaded id, which was checked above to equal
        // the draft's.
        if (customer) {
            const PanelCustomer& c = draft.customer;
            Query(db_, QStringLiteral(
                           "update 客户资料 set 客户姓名=:客户姓名,联系电话=:联系电话,客户类型=:客户类型,"
                           "客户地区=:客户地区,客户备注=:客户备注,qq=:qq where id=:id"))
                .bindText(QStringLiteral("客户姓名"), name)
                .bindText(QStringLiteral("联系电话"), c.phone)
                .bindText(QStringLiteral("客户类型"), c.type)
                .bindText(QStringLiteral("客户地区"), c.region)
                .bindText(QStringLiteral("客户备注"), c.remark)
                .bindText(QStringLiteral("qq"), draft.qq)
                .bindInteger(QStringLiteral("id"), customerId)
                .exec();
            if (draft.addressChange == AddressChange::ReplaceDefault) {
                Query(db_, QStringLiteral("update 客户资料 set 联系地址=:联系地址 where id=:id"))
                    .bindText(QStringLiteral("联系地址"), c.address)
                    .bindInteger(QStringLiteral("id"), customerId)
                    .exec();
            } else if (draft.addressChange == AddressChange::AddAddress) {
                CustomerRecords::addAddress(db_, customerId, c.address);
            }
        }

        if (mode == Mode::SettleNow) {
            // Settled at once, the order gets the payment record and the customer's counters a collection
            // writes, so every list and statistic sees the money it was paid with.
            PaymentContext pc;
            pc.now = now;
            pc.dateSeparator = settings.dateSeparator;
            pc.pointsRule = settings.pointsRule;
            pc.precision = settings.totalPrecision;
            // Collection runs inside the same transaction and reads the lines just rewritten, so
            // the payment covers the modified order.
            const PaymentOutcome paid = Payment::collectStored(db_, o.number, pc);
            if (paid.kind == PaymentOutcome::Refused) {
                return refuse(paid.message);
            }
            if (!paid.paid()) {
                out.kind = ModificationOutcome::Kind::Failed;
                out.message = paid.message;
                return out;
            }
        }

        // The scratch rows go only in the committed path, so a refused save keeps them for another
        // try.
        Query done(db_,
                   QStringLiteral("delete from 订单修改临时表 where 单据编号=:单据编号 and 工作站=:工作站"));
        done.bindText(QStringLiteral("单据编号"), o.number)
            .bindText(QStringLiteral("工作站"), station_)
            .exec();
        notifyOrdersChanged(db_);
        tx.commit();

        out.kind = ModificationOutcome::Kind::Saved;
        out.message = mode == Mode::SettleNow ? kSettled : kModified;
        // With no formatted text, the shown total falls back to the charged amount in plain form.
        out.shownTotal = totals.shown.isEmpty() ? totals.charged.toPlainString() : totals.shown;
        out.clipboard = CartTotals::summary(
            name, draft.customer.phone, draft.customer.address, lines, out.shownTotal,
            draft.deliveryTime.isValid() ? draft.deliveryTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                         : QString(),
            draft.staff);
        // Forgetting the order makes a second save refuse with kGone until load() runs again.
        loaded_.reset();
        loadedLines_.clear();
        return out;
    } catch (const DbError& e) {
        // A database error becomes a Failed outcome carrying the error's message; nothing is
        // rethrown.
        out.kind = ModificationOutcome::Kind::Failed;
        out.errorText = e.message();
        out.message = e.message();
        return out;
    }
}

}  // namespace lanze
