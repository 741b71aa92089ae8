#pragma once

#include "orders/CallerPanel.h"

#include <QDateTime>
#include <QString>

namespace lanze {

// The order form a draft comes from: it picks the save's rules (error prefix, merge question,
// dispatched and paid flags, points, status words).
enum class OrderForm { Telephone, Delivery, DineIn, Counter };

// How an order settled at entry was paid (dine-in "立即结账F2", counter "直接收款"): the settlement
// panel's page and its boxes as typed.
struct EntrySettlement {
    enum class Page { Cash, Credit, Split };
    Page page = Page::Cash;
    QString receivedText;     // 收 取 (cash page; the change is only shown)
    QString signer;           // 签单人签字 (credit page)
    QString cashText;         // split page: 现    金
    QString voucherText;      //             代 金 卷
    QString storedValueText;  //             储值支付
    QString cardText;         //             信 用 卡
};

// Everything an order window hands to the save: its cart key and the boxes of the customer panel and
// order header as the operator left them. The save reads nothing else from the window, so every order
// window (telephone, delivery, counter, dine-in) fills one of these and saves alike.
struct OrderDraft {
    QString cartKey;  // the window's cart (销售临时表.时间)

    OrderForm form = OrderForm::Telephone;
    QString tableNumber;  // 餐台号 (dine-in)
    bool member = true;   // dine-in "会员" / counter "会员消费": false stores and changes no customer
    EntrySettlement settlement;  // read only when the form settles at entry and collectNow is set

    // The customer panel. customer.id is 客户资料.id as text, or "无" for a customer not yet stored.
    PanelCustomer customer;
    QString manualCode;                                 // 手工编号
    QString qq;                                         // QQ 号码
    AddressChange addressChange = AddressChange::None;  // the address notice's choice, when it shows
    QString balanceText;                                // 帐户余额 box, as shown (empty counts as 0)
    QString pointsText;         // 可用积分 box: the customer's points before this order
    QString purchaseTotalText;  // 总购物金额 box (empty counts as 0)

    // The order header.
    QString paymentMethod;  // 收款方式: "现金", "签单", "帐户支付" or what the operator typed
    QString staff;          // 工作人员 (delivery staff), may be empty
    QDateTime deliveryTime;
    QString dispatchRemark;       // 发货备注
    bool consumedInShop = false;  // 店内消费: saved as dispatched
    bool collectNow = false;      // 直接收款
    bool textStaff = false;       // 短信通知工作人员

    // The totals bar, as typed: the save computes the total from the cart lines itself.
    QString discountText;  // 打折 selector ("10" … "1")
    QString roundOffText;  // 抹零 box

    QString mealPeriod;     // 上下午: "午餐", "晚餐" or "夜宵", taken when the window was shown
    QString openingMode;    // "来电开单", "快速开单" or another window's word
    QString recordingFile;  // the call's recording, empty when none
    QString orderType = QStringLiteral("外卖");  // 订单类型
};

}  // namespace lanze
