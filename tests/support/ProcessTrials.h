#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>
#include <random>
#include <vector>

namespace lanze::test {

// Runs the real programs as separate processes for the concurrency and crash trials: several at once on
// one store, or one killed at a random moment, so that what a shop's stations and power cuts do to a
// store is tried on the built programs rather than on calls inside one test process.
struct ProcessOutcome {
    bool finished = false;  // ended by itself (not killed by the trial)
    int exitCode = -1;      // when finished
    QString out;
    QString err;
};

struct ProgramRun {
    QString program;
    QStringList args;
};

// Starts every run at once and waits for all of them. Runs still going after stopAfterMs are killed
// and reported as not finished (a program waiting at its sign-in, say).
std::vector<ProcessOutcome> runTogether(
    const std::vector<ProgramRun>& runs, int stopAfterMs = 120000,
    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());

// Runs one to the end.
ProcessOutcome runToEnd(const ProgramRun& run, int timeoutMs = 120000);

// Starts the run and kills it with SIGKILL after delayMs, unless it ended before then; no clean-up of
// any kind runs in the killed process.
ProcessOutcome killAfter(const ProgramRun& run, int delayMs);

// Starts the run, waits until its output holds the line that begins with marker (a program saying it
// starts the work the trial aims at), then kills it as killAfter does delayMs later. The outcome's out
// holds everything the program wrote. A run whose marker does not come within 60 s is killed then.
ProcessOutcome killAfterMarker(const ProgramRun& run, const QString& marker, int delayMs);

// Runs one to the end and measures the work a kill trial aims at: from the line holding `from` (the
// program saying the work starts) to the line holding `to` (the work done), at least 1 ms, so that the
// trial's kill delays cover that work rather than the program's start-up.
struct TimedRun {
    ProcessOutcome outcome;
    int spanMs = 1;
};
TimedRun timeBetweenMarkers(const ProgramRun& run, const QString& from, const QString& to);

// Repeats a trial with a seeded source of kill moments, so a failing trial can be run again as it was.
// The trial gets its number and a random delay in [0, maxDelayMs].
void crashTrials(int trials, int maxDelayMs, const std::function<void(int trial, int delayMs)>& trial,
                 unsigned seed = 20261212);

// As crashTrials, then further trials (numbered on, at most spare of them, the same kill window) until
// enough() holds. A machine busier than when the work was timed carries a share of the kills past the
// work or stops them short of it; the trial's claim is about kills that land in the work, so it tops up
// rather than failing on the machine's load. Returns how many trials ran.
int crashTrialsUntil(int trials, int spare, int maxDelayMs,
                     const std::function<void(int trial, int delayMs)>& trial,
                     const std::function<bool()>& enough, unsigned seed = 20261212);

// How many runs or trials a test makes: the suite's count, or the full one when LANZE_FULL_TRIALS is set
// (tools/trials/full-trials.sh sets it), so that the long runs stay out of every build's test run.
int trialCount(int suite, int full);

}  // namespace lanze::test
