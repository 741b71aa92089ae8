/*
 * Drives a CallerIdBox from a two-second timer. start must succeed (init, then setType, then the
 * line count) before polling begins, and each poll re-reads the line count before asking every
 * line in turn.
 */
#include "callin/CallerIdBoxPoller.h"

namespace lanze {

CallerIdBoxPoller::CallerIdBoxPoller(CallerIdBox& box, QObject* parent) : QObject(parent), box_(box) {
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &CallerIdBoxPoller::poll);
}

bool CallerIdBoxPoller::start(int typeCode) {
    if (!box_.init()) {
        emit failed(kNotReady);
        return false;
    }
    box_.setType(typeCode);
    lines_ = box_.lineCount();
    timer_.start();
    return true;
}

void CallerIdBoxPoller::poll() {
    // Re-read every round, so a changed line count takes effect at once.
    lines_ = box_.lineCount();
    for (int line = 0; line < lines_; ++line) {
        QString number;
        switch (box_.receiveNumber(line, &number)) {
            case CallerIdBox::Reception::DeviceError:
                return;
            case CallerIdBox::Reception::Nothing:
                break;
            case CallerIdBox::Reception::NewNumber:
                emit callerNumber(number, line);
                break;
        }
    }
}

}  // namespace lanze
