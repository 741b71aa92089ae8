#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/db/Query.h"
#include "customers/CustomerPick.h"

namespace lanze {

class Database;

// One customer of a lookup that found several: the several-customers page lists these.
struct CustomerMatch {
    qint64 id = 0;
    QString name;
    QString address;
};

// What a lookup puts into the customer panel.
struct PanelLookup {
    bool askCustomerList = false;            // nothing typed: the window opens the customer list to pick from
    std::vector<CustomerMatch> matches;      // everyone the lookup found, by id
    std::optional<PickedCustomer> customer;  // the one loaded (the first match); nothing: a new customer
    double discount = 10;                    // the rate the discount selector takes

    bool severalCustomers() const { return matches.size() > 1; }
};

// The customer's values as the panel's boxes hold them when "保存客户资料" is pressed.
struct PanelCustomer {
    QString id;  // 客户资料.id as text, or "无"
    QString name;
    QString phone;
    QString address;
    QString type;
    QString company;
    QString region;
    QString remark;
    bool blacklisted = false;
};

// Which address change the operator chose when the typed address is none of the customer's.
enum class AddressChange { None, AddAddress, ReplaceDefault };

// The customer panel of the order windows, without the window: the lookups and their discount rules,
// the address notice and region pick, and "保存客户资料".
class CallerPanel {
  public:
    static inline const QString kSaved = QStringLiteral("客户资料保存成功");
    static inline const QString kMergeQuestion =
        QStringLiteral("客户姓名和联系地址同时存在，合并老客户资料并继续吗？");
    static inline const QString kNewCustomer = QStringLiteral("无");
    static inline const QString kMergeTargetGone =
        QStringLiteral("要合并的客户资料已被删除，客户资料未保存，请重新保存");

    // By the caller's number, matched within the stored numbers (a customer with several numbers
    // separated by "," is found by any of them) in their normalised form; areaCode as StationOptions
    // gives it. The first match (lowest id) is loaded; its discount is the lower of the type's rate and
    // the discount period's. Throws DbError.
    static PanelLookup byPhone(Database& db, const QString& typed, const QString& areaCode,
                               double periodRate);
    // A row of the several-customers page, or a customer found by manual code: the type's rate, else 10.
    static PanelLookup byId(Database& db, qint64 id);
    static PanelLookup byManualCode(Database& db, const QString& code);
    // "上个客户资料": the customer of the newest order line; the lower of type and period rate. Nothing
    // loaded when that line has no stored customer.
    static PanelLookup previousCustomer(Database& db, double periodRate);

    // The history page: every order line of the customer.
    static Query history(Database& db, qint64 customerId);
    // The previous-order page: the lines of one order.
    static Query orderLines(Database& db, const QString& orderNumber);

    // The address notice shows when the typed address is none of the customer's (and there are some).
    static bool addressChanged(const QStringList& addresses, const QString& typed);
    // A picked region: appended for a new customer, put in front while the address notice shows.
    static QString withRegion(const QString& address, const QString& region, bool newCustomer,
                              bool noticeShowing);

    // "保存客户资料". An existing customer is updated (and the address change applied); a new one is
    // inserted unless a customer of the same name and address exists, in which case nothing is written
    // and mergeWith tells the window to ask kMergeQuestion and, on OK, call merge(). With
    // Duplicates::Insert a new customer is inserted at once, whoever else has that name and address.
    enum class Duplicates { Ask, Insert };
    struct SaveResult {
        qint64 customerId = 0;            // the saved customer (0 when the question must be asked)
        std::optional<qint64> mergeWith;  // the existing customer of the same name and address
        QString phone;                    // the phone box's text after the save
        QStringList addresses;            // the customer's addresses after the save
        QString refusal;                  // why nothing was saved (kMergeTargetGone); empty when saved
    };
    static SaveResult save(Database& db, const PanelCustomer& values, AddressChange change,
                           Duplicates duplicates = Duplicates::Ask);
    // The merge the operator agreed to: the existing customer takes the panel's values, its stored
    // numbers followed by "," and the typed phone.
    static SaveResult merge(Database& db, const PanelCustomer& values, qint64 existingId);

  private:
    static PanelLookup load(Database& db, std::vector<CustomerMatch> matches,
                            std::optional<double> periodRate);
    static void update(Database& db, qint64 id, const PanelCustomer& values, const QString& phone);
    static QStringList addressesOf(Database& db, qint64 id);
};

}  // namespace lanze
