#include "callin/CallRouter.h"

#include <QLocale>

#include "callin/CallHistory.h"
#include "core/Messages.h"
#include "core/db/DbError.h"

namespace lanze {

CallRouter::CallRouter(Database& db, CallWindows& windows, QObject* parent)
    : QObject(parent), db_(db), windows_(windows) {}

QString CallRouter::caption(CallSource source, const QString& number, int line, const QDate& today) {
    switch (source) {
        case CallSource::Modem:
            return kModemCaption + number;
        case CallSource::CallerIdBox:
            return kBoxCaption + number;
        case CallSource::RecordingBox:
            return QStringLiteral("线路%1--来电订餐：").arg(line + 1) + number +
                   QStringLiteral("    ----时间：") + QLocale::system().toString(today, QLocale::ShortFormat);
        case CallSource::Network:
        case CallSource::QuickOrderPhone:
            break;
    }
    return kNetworkCaption + number;
}

CallRouter::Routed CallRouter::route(CallSource source, const QString& reported, std::optional<int> line) {
    const QString number = CallSources::prepare(source, reported);
    if (number.isEmpty()) {
        // Noise, a withheld number ("P", "O") or nothing at all: there is no caller to open a window for.
        return Routed::NoNumber;
    }
    if (source == CallSource::RecordingBox) {
        emit quickOrderNumber(number);
    }
    const QString key = CallSources::windowKey(number);
    if (windows_.hasCallWindow(key)) {
        // The same caller again while the operator has the window open: the call is already answered.
        return Routed::AlreadyOpen;
    }
    CallWindows::Request request;
    request.key = key;
    request.number = number;
    request.caption = caption(source, number, line.value_or(0), QDate::currentDate());
    request.openingMode = CallSources::openingMode(source);
    const std::optional<CallWindows::Shown> shown = windows_.openCallWindow(request);
    if (!shown) {
        return Routed::NotOpened;
    }
    CallHistory::Call call;
    call.number = number;
    call.time = shown->callTime;
    call.customerName = shown->customerName;
    call.customerId = shown->customerId;
    call.address = shown->address;
    if (source == CallSource::RecordingBox) {
        call.line = line;
    }
    try {
        windows_.setCallRow(key, CallHistory::record(db_, call));
    } catch (const DbError& e) {
        // The operator still has the caller in front of them; only the history misses the call.
        Messages::current().error(e.message());
    }
    return Routed::Opened;
}

bool CallRouter::attachRecording(const QString& reported, const QString& recordingFile) {
    const QString number = CallSources::prepare(CallSource::RecordingBox, reported);
    return !number.isEmpty() && windows_.attachRecording(CallSources::windowKey(number), recordingFile);
}

}  // namespace lanze
