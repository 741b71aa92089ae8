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
#include "app/ui/WindowRegistry.h"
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

QString pointsText(double points) {
    return QString::number(points, 'g', 12);
}
}  // namespace

TFjifen_duihuan::TFjifen_duihuan(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("TFjifen_duihuan"));
    setWindowTitle(QStringLiteral("积分兑换"));
    setMinimumWidth(520);

    auto* grid = new QGridLayout;
    int row = 0;
    for (const QString& caption : kCustomerBoxes) {
        auto* e = new QLineEdit(this);
        e->setObjectName(caption);
        if (caption != QStringLiteral("手工编码")) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::ClickFocus);
            e->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));
        }
        boxes_.insert(caption, e);
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(e, row, 1);
        if (caption == QStringLiteral("手工编码")) {
            auto* find = new QPushButton(QStringLiteral("查询"), this);
            find->setObjectName(QStringLiteral("查询"));
            find->setAutoDefault(false);
            grid->addWidget(find, row, 2);
            connect(find, &QPushButton::clicked, this, &TFjifen_duihuan::findCustomer);
            connect(e, &QLineEdit::returnPressed, this, &TFjifen_duihuan::findCustomer);
        }
        ++row;
    }
    gift_ = new QComboBox(this);
    gift_->setObjectName(QStringLiteral("兑换商品"));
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
    connect(gift_, &QComboBox::activated, this, [this] { giftChosen(); });
    connect(exchangeButton, &QPushButton::clicked, this, &TFjifen_duihuan::exchange);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

void TFjifen_duihuan::clearAll() {
    for (QLineEdit* e : std::as_const(boxes_)) {
        e->clear();
    }
    points_->clear();
    customerId_.reset();
    box(QStringLiteral("客户编号"))->setText(PointsExchange::kNoCustomerId);
    date_->setDate(QDate::currentDate());
    const QSignalBlocker still(gift_);
    gift_->clear();
}

void TFjifen_duihuan::showEvent(QShowEvent* event) {
    clearAll();
    // Without the right to change prices the points follow the chosen gift and are not typed over.
    pointsEditable_ = signInState().priceEditable == QStringLiteral("可以");
    points_->setReadOnly(!pointsEditable_);
    guarded([this] {
        const QSignalBlocker still(gift_);
        gift_->addItems(PointsExchange::giftNames(db_));
        gift_->setCurrentIndex(-1);
        gift_->setEditText(QString());
    });
    QDialog::showEvent(event);
}

void TFjifen_duihuan::showCustomer(const PointsHolder& h) {
    customerId_ = h.id;
    box(QStringLiteral("会员级别"))->setText(h.type);
    box(QStringLiteral("手工编码"))->setText(h.manualCode);
    box(QStringLiteral("客户姓名"))->setText(h.name);
    box(QStringLiteral("客户单位"))->setText(h.company);
    box(QStringLiteral("联系地址"))->setText(h.address);
    box(QStringLiteral("电话号码"))->setText(h.phone);
    box(QStringLiteral("客户编号"))->setText(QString::number(h.id));
    box(QStringLiteral("当前积分"))->setText(pointsText(h.points));
}

void TFjifen_duihuan::takeCustomer(const QString& mode, const PickedCustomer& c) {
    Q_UNUSED(mode);
    PointsHolder h;
    h.id = c.id;
    h.type = c.type;
    h.manualCode = c.manualCode;
    h.name = c.name;
    h.company = c.company;
    h.address = c.address;
    h.phone = c.phone;
    h.points = c.points;
    showCustomer(h);
}

void TFjifen_duihuan::openCustomerList(const QString& phoneSearch) {
    WindowRegistry* windows = WindowRegistry::current();
    Tkehu_list* list = windows ? windows->window<Tkehu_list>(QStringLiteral("Tkehu_list")) : nullptr;
    if (!list) {
        return;
    }
    list->pickFor(CustomerPick::kPointsExchange, this, this);
    list->setPhoneSearchText(phoneSearch);
    // Over this modal dialog the list must be modal too, or it could not be used.
    if (!list->isVisible()) {
        list->setWindowModality(Qt::ApplicationModal);
    }
    list->show();
    list->raise();
    list->activateWindow();
}

void TFjifen_duihuan::findCustomer() {
    const QString code = box(QStringLiteral("手工编码"))->text().trimmed();
    if (code.isEmpty()) {
        openCustomerList(QString());
        return;
    }
    std::vector<PointsHolder> found;
    if (!guarded([&] { found = PointsExchange::byManualCode(db_, code); })) {
        return;
    }
    if (found.empty()) {
        customerId_.reset();
        box(QStringLiteral("客户编号"))->setText(PointsExchange::kNoCustomerId);
        box(QStringLiteral("当前积分"))->clear();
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
        const std::optional<double> p = PointsExchange::giftPoints(db_, gift_->currentText());
        points_->setText(p ? pointsText(*p) : QString());
    });
}

void TFjifen_duihuan::exchange() {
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
    if (!r.priceLocked) {
        const NumberReading<double> p = PointsExchange::readPoints(points_->text());
        if (!p.ok()) {
            Messages::current().warning(p.refusal);
            return;
        }
        r.points = *p.value;
    }
    ExchangeOutcome o;
    if (!guarded([&] { o = PointsExchange::exchange(db_, r); })) {
        return;
    }
    if (!o.done) {
        Messages::current().warning(o.message);
        return;
    }
    Messages::current().info(o.message);
    accept();
}

}  // namespace lanze
