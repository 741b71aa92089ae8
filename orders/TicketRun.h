#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "orders/TicketFailures.h"
#include "orders/TicketPlan.h"

namespace lanze {

class Database;

// Where tickets go: printers (through the printing system), the preview, the line printer's port.
// Each call says whether the ticket went out and, when not, why; none throws.
class TicketOutput {
  public:
    virtual ~TicketOutput() = default;
    virtual bool print(const LaidOutReport& report, const QString& printer, int copies, QString* error) = 0;
    virtual bool preview(const LaidOutReport& report, int copies, QString* error) = 0;
    virtual bool writeRaw(const QString& port, const QByteArray& bytes, QString* error) = 0;
};

// Sends an order's tickets one after the other from the event loop, waiting the pause between the
// receipt's copies on a timer (the window stays responsive), then records per ticket kind what did not
// print and clears what did (TicketFailures), and warns once about the failures. It never throws into
// its caller: the order is saved whatever happens to its tickets. It deletes itself when done.
class TicketRun : public QObject {
    Q_OBJECT
  public:
    enum class Output { Preview, Print };

    struct Outcome {
        QString kind;
        bool ok = true;
        QString error;
    };

    static TicketRun* start(Database& db, const QString& order, std::vector<TicketJob> jobs, Output output,
                            std::shared_ptr<TicketOutput> sink);

    // Runs started and not finished yet. A run uses the store's connection until it has recorded what
    // it printed: whatever closes the connection waits for none to be left (the tests do).
    static int unfinished() { return unfinished_; }

    // The warning shown when tickets did not print: one line per ticket kind.
    static QString failureText(const QString& order, const QList<Outcome>& failed);

  signals:
    // Once every ticket was tried and the record written: one outcome per kind, in printing order.
    void finished(const QList<lanze::TicketRun::Outcome>& outcomes);

  private:
    TicketRun(Database& db, QString order, std::vector<TicketJob> jobs, Output output,
              std::shared_ptr<TicketOutput> sink);
    void next();
    void finish();

    Database& db_;
    QString order_;
    std::vector<TicketJob> jobs_;
    std::size_t at_ = 0;
    Output output_;
    std::shared_ptr<TicketOutput> sink_;
    QList<Outcome> outcomes_;
    static inline int unfinished_ = 0;
};

}  // namespace lanze
