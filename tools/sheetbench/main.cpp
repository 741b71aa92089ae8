// Speed of the customer list's spreadsheet files on the embedded engine: export of 50 000 customers
// and import of 10 000 rows (from the .xlsx the export writes), each from the statement to the file
// and back. Prints the seconds; the goals are 10 s each.
//   build/lanze-sheetbench [customers-to-export] [rows-to-import]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include "core/db/Database.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/store/StoreCreator.h"
#include "customers/CustomerExport.h"
#include "customers/CustomerImport.h"

using namespace lanze;

namespace {

// Inserts count customers through one prepared statement, rebinding only phone, name, birthday,
// address and code for each row; every other column is the same literal for all rows. With count 0
// nothing is inserted, but the commit still runs.
void addCustomers(Database& db, int count) {
    Transaction t(db);
    Query q(
        db,
        QStringLiteral(
            "insert into 客户资料 "
            "(客户类型,客户地区,联系电话,客户姓名,客户单位,身份证号,生日,联系地址,客户备注,"
            "信用等级,购物次数,购物金额,积分,手工编码,黑名单,QQ,帐户余额,生日月,生日日) values "
            "('会员','东区',"
            ":电话,:姓名,'某某公司','330102199001011234',:生日,:地址,'常点外卖','好',12,345.6,78,:编码,'否',"
            "'12345678',50,5,12)"));
    for (int i = 0; i < count; ++i) {
        // Bound values differ by i: for i = 42 the name is "客户42" and the code "K000042" (six
        // digits, zero-padded).
        q.bindText(QStringLiteral("电话"), QString::number(13800000000LL + i))
            .bindText(QStringLiteral("姓名"), QStringLiteral("客户%1").arg(i))
            .bindDate(QStringLiteral("生日"), QDate(1990, 5, 12))
            .bindText(QStringLiteral("地址"), QStringLiteral("幸福路%1号").arg(i))
            .bindText(QStringLiteral("编码"), QStringLiteral("K%1").arg(i, 6, 10, QLatin1Char('0')))
            .exec();
    }
    // The rows are committed here, once, after the loop has inserted them all.
    t.commit();
}

// Creates a new SQLite file in the temporary directory and lays out the store on it, so
// addCustomers has 客户资料 to insert into.
std::unique_ptr<Database> newStore(const QTemporaryDir& dir, const QString& name) {
    auto db =
        Database::open(ConnectionTarget::fromSqliteFile(dir.filePath(name)), Database::OpenMode::Create);
    StoreCreator::createDatabase(*db);
    return db;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A non-numeric argument gives toInt() 0, so zero customers are added and exported.
    const int exportCount = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50000;
    const int importCount = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 10000;
    QTextStream out(stdout);
    // Both database files and both spreadsheets live here.
    QTemporaryDir dir;

    auto source = newStore(dir, QStringLiteral("export.db"));
    addCustomers(*source, exportCount);
    QElapsedTimer timer;
    // Only writeAll is timed, not filling the store.
    timer.start();
    const ExportResult written = CustomerExport::writeAll(*source, dir.filePath(QStringLiteral("all.xlsx")));
    out << "export of " << written.rows << " customers: " << timer.elapsed() / 1000.0 << " s"
        << (written.ok() ? QString() : QStringLiteral(" FAILED ") + written.error) << Qt::endl;

    // The table is emptied and refilled with importCount rows, so the sheet written next, untimed,
    // holds exactly those rows.
    Query::run(*source, QStringLiteral("delete from 客户资料"));
    addCustomers(*source, importCount);
    const QString sheet = dir.filePath(QStringLiteral("import.xlsx"));
    CustomerExport::writeAll(*source, sheet);
    auto target = newStore(dir, QStringLiteral("import.db"));
    // The timed span covers only reading the sheet into the fresh, empty import store.
    timer.restart();
    const ImportResult read = CustomerImport::fromFile(*target, sheet);
    out << "import of " << read.imported << " rows (" << read.errors.size()
        << " refused): " << timer.elapsed() / 1000.0 << " s" << Qt::endl;
    // The times are printed but not checked; the exit code is 1 only on a failed export or an
    // imported count other than importCount.
    return written.ok() && read.imported == importCount ? 0 : 1;
}
