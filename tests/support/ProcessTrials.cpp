/*
 * Starts the built programs with QProcess and turns each run into a ProcessOutcome through
 * collect, which marks a run the helpers killed as not finished. runTogether overlaps several runs
 * under one shared deadline. killAfter and killAfterMarker end a single run with SIGKILL through
 * hardKill, either after a fixed delay or after a given output line. timeBetweenMarkers measures
 * the span a kill should land in. crashTrials and crashTrialsUntil draw kill delays from a seeded
 * generator and pass them to the caller's trial.
 */
#include "tests/support/ProcessTrials.h"

#include <signal.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <memory>

namespace lanze::test {

namespace {
ProcessOutcome collect(QProcess& p, bool killed, const QByteArray& readBefore = QByteArray()) {
    ProcessOutcome o;
    // A kill takes precedence over the exit status, and exitCode stays -1 for any run that did not
    // end by itself. readBefore carries standard output the caller already drained while watching
    // for markers.
    o.finished = !killed && p.exitStatus() == QProcess::NormalExit;
    o.exitCode = o.finished ? p.exitCode() : -1;
    o.out = QString::fromUtf8(readBefore + p.readAllStandardOutput());
    o.err = QString::fromUtf8(p.readAllStandardError());
    return o;
}

void hardKill(QProcess& p) {
    if (p.state() != QProcess::NotRunning) {
        ::kill(pid_t(p.processId()), SIGKILL);
        // Waiting afterwards lets collect read the exit status and whatever output is left.
        p.waitForFinished(10000);
    }
}
}  // namespace

std::vector<ProcessOutcome> runTogether(const std::vector<ProgramRun>& runs, int stopAfterMs,
                                        const QProcessEnvironment& env) {
    std::vector<std::unique_ptr<QProcess>> procs;
    for (const ProgramRun& r : runs) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->start(r.program, r.args);
        procs.push_back(std::move(p));
    }
    QElapsedTimer clock;
    clock.start();
    std::vector<bool> killed(procs.size(), false);
    for (size_t i = 0; i < procs.size(); ++i) {
        // All runs share one clock, so the whole wait is about stopAfterMs rather than that much
        // per run. With 3000 ms and a first run that used all of it, the later runs get 0 ms and
        // are killed if they are still going.
        const int left = std::max(0, stopAfterMs - int(clock.elapsed()));
        if (!procs[i]->waitForFinished(left)) {
            // A failed wait on a run that had already stopped is not counted as a kill.
            killed[i] = procs[i]->state() != QProcess::NotRunning;
            hardKill(*procs[i]);
        }
    }
    std::vector<ProcessOutcome> outcomes;
    for (size_t i = 0; i < procs.size(); ++i) {
        outcomes.push_back(collect(*procs[i], killed[i]));
    }
    return outcomes;
}

ProcessOutcome runToEnd(const ProgramRun& run, int timeoutMs) {
    return runTogether({run}, timeoutMs).front();
}

ProcessOutcome killAfter(const ProgramRun& run, int delayMs) {
    QProcess p;
    p.start(run.program, run.args);
    p.waitForStarted(10000);
    const bool ended = p.waitForFinished(delayMs);
    const bool killed = !ended && p.state() != QProcess::NotRunning;
    hardKill(p);
    return collect(p, killed);
}

ProcessOutcome killAfterMarker(const ProgramRun& run, const QString& marker, int delayMs) {
    QProcess p;
    p.start(run.program, run.args);
    p.waitForStarted(10000);
    // The leading line break means only a line that begins with marker counts. read starts with a
    // line break so the first line qualifies too, and mid(1) drops it again.
    const QByteArray wanted = '\n' + marker.toUtf8();
    QByteArray read = "\n";  // so that the first line starts after a line break too
    QElapsedTimer clock;
    clock.start();
    while (!read.contains(wanted) && p.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
        p.waitForReadyRead(100);
        read += p.readAllStandardOutput();
    }
    // The delay is counted from when the marker appeared, not from the start of the run.
    const bool ended = p.state() == QProcess::NotRunning || p.waitForFinished(delayMs);
    const bool killed = !ended && p.state() != QProcess::NotRunning;
    hardKill(p);
    return collect(p, killed, read.mid(1));
}

TimedRun timeBetweenMarkers(const ProgramRun& run, const QString& from, const QString& to) {
    QProcess p;
    p.start(run.program, run.args);
    QByteArray read;
    while (!read.contains(from.toUtf8()) && p.waitForReadyRead(60000)) {
        read += p.readAllStandardOutput();
    }
    QElapsedTimer clock;
    clock.start();
    while (!read.contains(to.toUtf8()) && p.waitForReadyRead(60000)) {
        read += p.readAllStandardOutput();
    }
    TimedRun t;
    // Kept at 1 ms or more so that the span can serve as the upper bound of a kill window.
    t.spanMs = std::max(1, int(clock.elapsed()));
    const bool ended = p.waitForFinished(60000);
    if (!ended) {
        hardKill(p);
    }
    t.outcome = collect(p, !ended, read);
    return t;
}

void crashTrials(int trials, int maxDelayMs, const std::function<void(int, int)>& trial, unsigned seed) {
    std::mt19937 pick(seed);
    std::uniform_int_distribution<int> delay(0, maxDelayMs);
    for (int t = 0; t < trials; ++t) {
        trial(t, delay(pick));
    }
}

int crashTrialsUntil(int trials, int spare, int maxDelayMs, const std::function<void(int, int)>& trial,
                     const std::function<bool()>& enough, unsigned seed) {
    std::mt19937 pick(seed);
    std::uniform_int_distribution<int> delay(0, maxDelayMs);
    int t = 0;
    // enough() is consulted only once trials have run. With trials 20 and spare 10, trials 0 to 19
    // always run, then more run until enough() holds or 30 have run.
    for (; t < trials || (t < trials + spare && !enough()); ++t) {
        trial(t, delay(pick));
    }
    return t;
}

int trialCount(int suite, int full) {
    return qEnvironmentVariableIsSet("LANZE_FULL_TRIALS") ? full : suite;
}

}  // namespace lanze::test
