#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <optional>

#include "callin/CallSource.h"

namespace lanze {

class Database;

// What the call routing needs of the list of open call windows; the main window's list of telephone
// order windows answers it (OrderWindowOpener), tests put their own in its place.
class CallWindows {
  public:
    struct Request {
        QString key;  // CallSources::windowKey of the number
        QString number;
        QString caption;      // the source's caption
        QString openingMode;  // "来电开单"
    };
    // The new window's texts once its lookup has run: what its call-history row is written from.
    struct Shown {
        QDateTime callTime;
        QString customerName;
        QString customerId;  // 客户资料.id as text, "无" when the number matched nobody
        QString address;
    };

    virtual ~CallWindows() = default;
    virtual bool hasCallWindow(const QString& key) const = 0;
    // Opens the window of the key, shows it in front and runs its lookup by phone; nothing when no
    // window could be opened.
    virtual std::optional<Shown> openCallWindow(const Request& request) = 0;
    // The call-history row the window finishes when it closes.
    virtual void setCallRow(const QString& key, qint64 historyId) = 0;
    // Gives the call's recording to the open window of the key; false when there is none.
    virtual bool attachRecording(const QString& key, const QString& recordingFile) = 0;
};

// Every caller-ID source (modem, caller-ID box, recording box, NCID server, the HTTP endpoint) hands its
// numbers to this one routing: the number is prepared as its source needs (CallSources::prepare), a call
// whose window is already open is absorbed by it (no second window, no second history row), and any
// other call opens its window with the source's caption, looks its caller up and writes the call's
// history row, whose 编号 the window keeps to finish that row, and only that row, when it closes.
class CallRouter : public QObject {
    Q_OBJECT
  public:
    static inline const QString kModemCaption = QStringLiteral("来电MODEM：");
    static inline const QString kBoxCaption = QStringLiteral("串口来电：");
    static inline const QString kNetworkCaption = QStringLiteral("网络来电：");

    enum class Routed { Opened, AlreadyOpen, NoNumber, NotOpened };

    CallRouter(Database& db, CallWindows& windows, QObject* parent = nullptr);

    // One call. The line is the recording box's (counted from 0); other sources have none.
    Routed route(CallSource source, const QString& reported, std::optional<int> line = std::nullopt);

    // The caption a source gives the window of a number; the recording box's names the line (shown
    // counted from 1) and the day.
    static QString caption(CallSource source, const QString& number, int line, const QDate& today);

    // The sources' signals land here.
    void fromModem(const QString& number) { route(CallSource::Modem, number); }
    void fromCallerIdBox(const QString& number, int) { route(CallSource::CallerIdBox, number); }
    void fromRecordingBox(const QString& number, int line) { route(CallSource::RecordingBox, number, line); }
    void fromNetwork(const QString& number) { route(CallSource::Network, number); }
    // The recording monitor's handset lifted on a line whose caller (as the box reported the number)
    // has an open window: the recording goes to that window.
    bool attachRecording(const QString& reported, const QString& recordingFile);

  signals:
    // The recording box also leaves its caller's number in the main window's quick-order box.
    void quickOrderNumber(const QString& number);

  private:
    Database& db_;
    CallWindows& windows_;
};

}  // namespace lanze
