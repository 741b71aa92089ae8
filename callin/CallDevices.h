#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "settings/StationOptions.h"

namespace lanze {

class CallRouter;
class CallWebhook;
class CallerIdBox;
class CallerIdBoxPoller;
class Database;
class ModemCallerId;
class NcidClient;
class RecordingBox;
class RecordingMonitor;
class SerialLink;

// The caller-ID devices of this station, started once when the main window has been shown: the modem,
// the caller-ID box or the recording box as the sign-in chose, and the network sources their station
// settings turn on. Each feeds the one call routing. A device that cannot start (no port, no vendor
// library, a missing call in it, a port already taken) says why and the station goes on without it.
class CallDevices : public QObject {
    Q_OBJECT
  public:
    // What the sign-in chose (SignInState) and the station settings the devices read.
    struct Choice {
        QString callerIdMode;    // "来电登陆", "无来电登陆", "录音登陆" + model
        QString callerIdDevice;  // "MODEM", "一路", "二路", "四路"
        int serialPort = 0;
        int recordingLines = 0;
        StationOptions options{{}};
    };

    CallDevices(Database& db, QString storeDir, CallRouter& router, QObject* parent = nullptr);
    ~CallDevices() override;

    // Where the modem's log and the recordings go (the store folder), before start.
    void setStoreDir(const QString& dir) { storeDir_ = dir; }
    // Starts what the choice turns on; a second call (the main window shown again) starts nothing.
    void start(const Choice& choice);

    // Devices put in place of the vendor libraries (tests, demonstrations); the station's setting of
    // the library path is then not read.
    void useCallerIdBox(std::unique_ptr<CallerIdBox> box);
    void useRecordingBox(std::unique_ptr<RecordingBox> box);

    ModemCallerId* modem() const { return modem_.get(); }
    CallerIdBoxPoller* callerIdBoxPoller() const { return boxPoller_.get(); }
    RecordingMonitor* recordingMonitor() const { return monitor_.get(); }
    NcidClient* ncid() const { return ncid_.get(); }
    CallWebhook* webhook() const { return webhook_.get(); }

  signals:
    // The network caller ID's state for the main window's status bar.
    void statusText(const QString& text);

  private:
    void startModem(const Choice& choice);
    void startCallerIdBox(const Choice& choice);
    void startRecordingBox(const Choice& choice);
    void startNcid(const StationOptions& options);
    void startWebhook(const StationOptions& options);
    void tell(const QString& message);

    Database& db_;
    QString storeDir_;
    CallRouter& router_;
    bool started_ = false;
    std::unique_ptr<SerialLink> serial_;
    std::unique_ptr<ModemCallerId> modem_;
    std::unique_ptr<CallerIdBox> box_;
    std::unique_ptr<CallerIdBoxPoller> boxPoller_;
    std::unique_ptr<RecordingBox> recordingBox_;
    std::unique_ptr<RecordingMonitor> monitor_;
    std::unique_ptr<NcidClient> ncid_;
    std::unique_ptr<CallWebhook> webhook_;
};

}  // namespace lanze
