/*
 * Lets the operator spend a customer's points on a gift. The customer is found by manual code or
 * picked from the customer list, and 兑换 sends an ExchangeRequest to PointsExchange::exchange,
 * which decides and writes. The customer boxes only display; customerId_ is what an exchange
 * spends on, so every path that changes the shown customer sets or resets it. shownGift_ and
 * shownPrice_ keep the gift and its points as they were when a gift was picked. When price editing
 * is off, these two, not the points box, supply the points. Each showing clears the form and
 * reloads the gift list.
 */
#include "membership/ui/TFjifen_duihuan.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/SignInState.h"
#include "core/Messages.h"
#include "core/ui/Guarded.h"
#include "customers/CustomerPick.h"

namespace lanze {

namespace {
// The customer's boxes in the order they stand; only the manual code is typed into.
const QStringList kCustomerBoxes = {QStringLiteral("会员级别"), QStringLiteral("手工编码"),
                                    QStringLiteral("客户姓名"), QStringLiteral("客户单位"),
                                    QStringLiteral("联系地址"), QStringLiteral("电话号码"),
                                    QStringLiteral("客户编号"), QStringLiteral("当前积分")};
}  // namespace

TFjifen_duihuan::TFjifen_duihuan(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("TFjifen_duihuan"));
    setWindowTitle(QStringLiteral("积分兑换"));
    setMinimumWidth(520);

    auto* grid = new QGridLayout;
    int row = 0;
    // boxes_ keys each box by its caption, the same string the other methods pass to box(), and
    // the caption also becomes the object name.
    for (const QString& caption : kCustomerBoxes) {
        auto* e = new QLineEdit(this);
        e->setObjectName(caption);
        if (caption != QStringLiteral("手工编码")) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::ClickFocus);
            // palette(window) gives the read-only boxes the window's background, so they read as
            // display fields rather than inputs.
            e->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));
        }
        boxes_.insert(caption, e);
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(e, row, 1);
        if (caption == QStringLiteral("手工编码")) {
            auto* find = new QPushButton(QStringLiteral("查询"), this);
            find->setObjectName(QStringLiteral("查询"));
            // As a non-auto-default button, it is not pressed by Enter in a box. Enter in the code
            // box reaches findCustomer through returnPressed instead.
            find->setAutoDefault(false);
            grid->addWidget(find, row, 2);
            connect(find, &QPushButton::clicked, this, &TFjifen_duihuan::findCustomer);
            connect(e, &QLineEdit::returnPressed, this, &TFjifen_duihuan::findCustomer);
        }
        ++row;
    }
    gift_ = new QComboBox(this);
    gift_->setObjectName(QStringLiteral("兑换商品"));
    // The box is editable so a gift off the list can be typed. NoInsert keeps typed names out of
    // the list, which holds only the table's gifts.
    gift_->setEditable(true);
    gift_->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(new QLabel(QStringLiteral("兑换商品"), this), row, 0);
    grid->addWidget(gift_, row++, 1);
    points_ = new QLineEdit(this);
    points_->setObjectName(QStringLiteral("等价积分"));
    grid->addWidget(new QLabel(QStringLiteral("等价积分"), this), row, 0);
    grid->addWidget(points_, row++, 1);
    date_ = new QDateEdit(QDate::currentDate(), this);
    date_->setObjectName(QStringLiteral("兑换日期"));
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    grid->addWidget(new QLabel(QStringLiteral("兑换日期"), this), row, 0);
    grid->addWidget(date_, row++, 1);
    auto* remark = new QLineEdit(this);
    remark->setObjectName(QStringLiteral("兑换备注"));
    boxes_.insert(QStringLiteral("兑换备注"), remark);
    grid->addWidget(new QLabel(QStringLiteral("兑换备注"), this), row, 0);
    grid->addWidget(remark, row++, 1, 1, 2);

    auto* note = new QLabel(PointsExchange::kNote, this);
    note->setObjectName(QStringLiteral("说明"));
    auto* exchangeButton = new QPushButton(QStringLiteral("兑换(&S)"), this);
    exchangeButton->setObjectName(QStringLiteral("兑换"));
    exchangeButton->setAutoDefault(false);
    auto* quit = new QPushButton(QStringLiteral("退出(&C)"), this);
    quit->setObjectName(QStringLiteral("退出"));
    quit->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(note);
    buttons->addStretch();
    buttons->addWidget(exchangeButton);
    buttons->addWidget(quit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // activated fires on the user's choice, not on programmatic changes, so filling or clearing
    // the list never overwrites the points box.
    connect(gift_, &QComboBox::activated, this, [this] { giftChosen(); });
    connect(exchangeButton, &QPushButton::clicked, this, &TFjifen_duihuan::exchange);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

void TFjifen_duihuan::clearCustomer() {
    for (const QString& caption : kCustomerBoxes) {
        box(caption)->clear();
    }
    // The id is reset together with the boxes, so an exchange after a clear is refused until a
    // customer is found again.
    customerId_.reset();
    box(QStringLiteral("客户编号"))->setText(PointsExchange::kNoCustomerId);
}

void TFjifen_duihuan::clearAll() {
    box(QStringLiteral("兑换备注"))->clear();
    points_->clear();
    shownPrice_.reset();
    shownGift_.clear();
    clearCustomer();
    date_->setDate(QDate::currentDate());
    // The blocker keeps emptying the list from emitting change signals.
    const QSignalBlocker still(gift_);
    gift_->clear();
}

void TFjifen_duihuan::showEvent(QShowEvent* event) {
    clearAll();
    // Without the right to change prices the points follow the chosen gift and are not typed over.
    pointsEditable_ = signInState().pricesEditable();
    // Read at every showing, so a different sign-in between showings takes effect the next time
    // the dialog opens.
    points_->setReadOnly(!pointsEditable_);
    // The list is filled under a blocker and left with no current item and empty text, so no gift
    // counts as chosen until the operator picks one. If reading the names fails, the list stays
    // empty.
    guarded([this] {
        const QSignalBlocker still(gift_);
        gift_->addItems(PointsExchange::giftNames(db_));
        gift_->setCurrentIndex(-1);
        gift_->setEditText(QString());
    });
    QDialog::showEvent(event);
}

void TFjifen_duihuan::showCustomer(const PickedCustomer& c) {
    // The id is set together with the boxes. The 当前积分 shown is what the pick read, and exchange
    // reads the points again under its lock.
    customerId_ = c.id;
    box(QStringLiteral("会员级别"))->setText(c.type);
    box(QStringLiteral("手工编码"))->setText(c.manualCode);
    box(QStringLiteral("客户姓名"))->setText(c.name);
    box(QStringLiteral("客户单位"))->setText(c.company);
    box(QStringLiteral("联系地址"))->setText(c.address);
    box(QStringLiteral("电话号码"))->setText(c.phone);
    box(QStringLiteral("客户编号"))->setText(QString::number(c.id));
    box(QStringLiteral("当前积分"))->setText(PointsExchange::pointsText(c.points));
}

void TFjifen_duihuan::takeCustomer(const QString& mode, const PickedCustomer& c) {
    // openCustomerList only asks with CustomerPick::kPointsExchange, so the mode is not checked
    // here.
    Q_UNUSED(mode);
    showCustomer(c);
}

void TFjifen_duihuan::openCustomerList(const QString& phoneSearch) {
    // Over this modal dialog the list must be modal too, or it could not be used.
    if (Tkehu_list* list =
            Tkehu_list::showToPick(CustomerPick::kPointsExchange, this, this, Qt::ApplicationModal)) {
        // Only a list that was actually opened is given the search text. The empty text from
        // findCustomer leaves its search blank.
        list->setPhoneSearchText(phoneSearch);
    }
}

void TFjifen_duihuan::findCustomer() {
    const QString code = box(QStringLiteral("手工编码"))->text().trimmed();
    // An empty code opens the whole customer list rather than searching for an empty code.
    if (code.isEmpty()) {
        openCustomerList(QString());
        return;
    }
    std::vector<PickedCustomer> found;
    // On a database failure, this returns before clearCustomer, so the customer shown before stays
    // in place.
    if (!guarded([&] { found = PointsExchange::byManualCode(db_, code); })) {
        return;
    }
    // Whatever this lookup finds, the customer shown before is no longer the one 兑换 spends on.
    clearCustomer();
    // clearCustomer empties the code box too, so the trimmed code is put back.
    box(QStringLiteral("手工编码"))->setText(code);
    if (found.empty()) {
        Messages::current().info(PointsExchange::kNotFound);
    } else if (found.size() == 1) {
        showCustomer(found.front());
    } else {
        Messages::current().info(PointsExchange::kNotUnique);
        openCustomerList(code);
    }
}

void TFjifen_duihuan::giftChosen() {
    guarded([this] {
        // The gift text and its price are stored together, so exchange can later tell whether the
        // combo still shows the gift that was priced.
        shownGift_ = gift_->currentText();
        shownPrice_ = PointsExchange::giftPoints(db_, shownGift_);
        // A typed gift that is not in the table, or one whose points are null, clears the points
        // box instead of keeping the previous gift's figure.
        points_->setText(shownPrice_ ? PointsExchange::pointsText(*shownPrice_) : QString());
    });
}

void TFjifen_duihuan::exchange() {
    // With no customer found or picked, nothing is sent to the database.
    if (!customerId_) {
        Messages::current().warning(PointsExchange::kNoCustomer);
        return;
    }
    ExchangeRequest r;
    r.customerId = *customerId_;
    r.date = date_->date();
    r.gift = gift_->currentText();
    r.remark = box(QStringLiteral("兑换备注"))->text();
    r.priceLocked = !pointsEditable_;
    // Example: pick "A", listed at 100, then type "B" into the combo. currentText no longer equals
    // shownGift_, so points is -1. exchange looks up "B" and refuses with kNoSuchGift, or with
    // kPriceChanged if "B" is listed, because -1 never equals a price.
    if (r.priceLocked) {
        // The points shown for the gift when it was chosen. A gift typed in since was never priced
        // here: the exchange refuses it, off the list or with its points to be chosen again.
        r.points = gift_->currentText() == shownGift_ && shownPrice_ ? *shownPrice_ : -1;
    } else {
        const NumberReading<double> p = PointsExchange::readPoints(points_->text());
        // A refused reading such as "abc" or "-5" stops here with its refusal text, and nothing is
        // sent.
        if (!p.ok()) {
            Messages::current().warning(p.refusal);
            return;
        }
        r.points = *p.value;
    }
    ExchangeOutcome o;
    // On a database error the dialog stays open with its fields as they were.
    if (!guarded([&] { o = PointsExchange::exchange(db_, r); })) {
        return;
    }
    // A refusal keeps the dialog open so the operator can change the customer, gift or points.
    // Only a written exchange closes it through accept.
    if (!o.done) {
        Messages::current().warning(o.message);
        return;
    }
    Messages::current().info(o.message);
    accept();
}

}  // namespace lanze
