#include <QDate>
#include <stdexcept>

#include "core/db/Database.h"
#include "purchasing/StockDocuments.h"
#include "tools/admin/AdminCommand.h"

namespace lanze {

// Books purchase receipts from the command line, one receipt of one line after the other, each with the
// day's next number: how a back office enters a delivery note, and how the trials make several stations
// receive into the same goods at once.
int receiveCommand(const QStringList& argsIn, QTextStream& out, QTextStream& err) {
    QStringList args = argsIn;
    const QString goods = takeOption(args, QStringLiteral("--goods"));
    const QString countText = takeOption(args, QStringLiteral("--count"), QStringLiteral("1"));
    const QString quantityText = takeOption(args, QStringLiteral("--quantity"));
    const QString costText = takeOption(args, QStringLiteral("--cost"));
    const QString employee = takeOption(args, QStringLiteral("--employee"));
    if (args.size() != 1 || goods.trimmed().isEmpty()) {
        err << "用法：lanze-admin receive DIR|URI --goods NAME --quantity Q --cost C [--count N] [--employee "
               "E]\n";
        return 2;
    }
    bool ok = false;
    const int count = countText.toInt(&ok);
    if (!ok || count < 1) {
        throw std::invalid_argument("--count 需要不小于 1 的整数");
    }
    const auto quantity = StockDocuments::parseQuantity(quantityText);
    if (!quantity) {
        throw std::invalid_argument(("--quantity：" + StockDocuments::kNotAQuantity).toStdString());
    }
    const auto cost = StockDocuments::parseCost(costText);
    if (!cost) {
        throw std::invalid_argument(("--cost：" + StockDocuments::kNotACost).toStdString());
    }
    auto db = openStoreArgument(args.first());
    const StockLine line{goods.trimmed(), *cost, *quantity, StockDocuments::amountOf(*cost, *quantity)};
    QString last;
    for (int i = 0; i < count; ++i) {
        StockDocument receipt;
        receipt.date = QDate::currentDate();
        receipt.employee = employee;
        receipt.lines = {line};
        receipt.due = receipt.paid = line.amount;
        last = StockDocuments::saveReceiptNumbered(*db, receipt);
    }
    out << "已入库 " << count << " 张采购单，最后一张 " << last << "\n";
    return 0;
}

}  // namespace lanze
