/*
 * Sends one order's ticket jobs through a TicketOutput, one job per event-loop turn, and sums
 * their results per ticket kind. start builds the run, counts it in unfinished_ and schedules
 * next. next tries one job, merges its result into outcomes_ and schedules itself again after the
 * job's pause. Once at_ passes the last job, finish writes the failed and printed kinds through
 * TicketFailures, warns once, lowers the counter, emits finished and deletes the run.
 */
#include "orders/TicketRun.h"

#include <QDateTime>
#include <QTimer>

#include "core/Messages.h"
#include "core/db/DbError.h"

namespace lanze {

TicketRun* TicketRun::start(Database& db, const QString& order, std::vector<TicketJob> jobs, Output output,
                            std::shared_ptr<TicketOutput> sink) {
    auto* run = new TicketRun(db, order, std::move(jobs), output, std::move(sink));
    // Counted before the first job runs, so anything waiting on unfinished() sees this run as soon
    // as start returns.
    ++unfinished_;
    // From the event loop: the caller (the save, the board) finishes its own work first.
    QTimer::singleShot(0, run, &TicketRun::next);
    return run;
}

TicketRun::TicketRun(Database& db, QString order, std::vector<TicketJob> jobs, Output output,
                     std::shared_ptr<TicketOutput> sink)
    : db_(db), order_(std::move(order)), jobs_(std::move(jobs)), output_(output), sink_(std::move(sink)) {}

void TicketRun::next() {
    if (at_ >= jobs_.size()) {
        finish();
        return;
    }
    // at_ moves on before the output call, so the next turn takes the following job whatever this
    // one did.
    const TicketJob& job = jobs_[at_++];
    // A job planned with a fault is never sent: it counts as failed with that reason.
    QString error = job.fault;
    bool ok = false;
    if (error.isEmpty()) {
        if (job.isRaw()) {
            ok = sink_->writeRaw(job.port, job.raw, &error);
        } else if (output_ == Output::Preview) {
            ok = sink_->preview(job.report, job.copies, &error);
        } else {
            ok = sink_->print(job.report, job.printer, job.copies, &error);
        }
    }
    // One outcome per kind: the kind printed when every ticket of it did; the first reason is kept.
    auto it = std::find_if(outcomes_.begin(), outcomes_.end(),
                           [&](const Outcome& o) { return o.kind == job.kind; });
    // A kind with three tickets that go ok, then fail with A, then fail with B, ends as ok=false
    // with A.
    if (it == outcomes_.end()) {
        outcomes_.append({job.kind, ok, ok ? QString() : error});
    } else if (!ok && it->ok) {
        it->ok = false;
        it->error = error;
    }
    QTimer::singleShot(job.pauseAfterMs, this, &TicketRun::next);
}

QString TicketRun::failureText(const QString& order, const QList<Outcome>& failed) {
    QString text =
        QStringLiteral("订单%1有小票没有打印出来，请检查打印机后在主界面“单个打印”重打：").arg(order);
    for (const Outcome& o : failed) {
        text += QLatin1Char('\n') + o.kind + QStringLiteral("：") + o.error;
    }
    return text;
}

void TicketRun::finish() {
    std::vector<TicketFailures::Failure> failed;
    QStringList printed;
    QList<Outcome> failedOutcomes;
    const QString at = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    for (const Outcome& o : outcomes_) {
        if (o.ok) {
            printed << o.kind;
        } else {
            failed.push_back({o.kind, o.error, at});
            failedOutcomes << o;
        }
    }
    try {
        TicketFailures::settle(db_, order_, failed, printed);
    } catch (const DbError& e) {
        // The tickets' record is lost, not the order: say so with the failures themselves.
        failedOutcomes.append({QStringLiteral("记录"), false, e.message()});
    }
    if (!failedOutcomes.isEmpty()) {
        Messages::current().warning(failureText(order_, failedOutcomes));
    }
    // Lowered only after settle has used the connection.
    --unfinished_;
    emit finished(outcomes_);
    deleteLater();
}

}  // namespace lanze
