/*
 * Starts this station's caller-ID sources once and wires each source's caller numbers into the
 * shared CallRouter. start first picks at most one local device from the sign-in's mode (modem,
 * caller-ID box or recording box) and then adds the network sources named in the station options.
 * Each device owns or borrows the link or vendor library it polls, so the unique_ptr members hold
 * that ownership. Every failure is reported through Messages and skipped, so the devices that did
 * start keep running.
 */
#include "callin/CallDevices.h"

#include "callin/CallRouter.h"
#include "callin/CallWebhook.h"
#include "callin/CallerIdBox.h"
#include "callin/CallerIdBoxPoller.h"
#include "callin/ModemCallerId.h"
#include "callin/NcidClient.h"
#include "callin/RecordingBox.h"
#include "callin/RecordingMonitor.h"
#include "callin/SerialPortLink.h"
#include "core/Messages.h"

namespace lanze {

namespace {
const QString kCallerIdSignIn = QStringLiteral("来电登陆");
const QString kRecordingSignIn = QStringLiteral("录音登陆");
const QString kModem = QStringLiteral("MODEM");
const QString kRecordingModel = QStringLiteral("H型");  // the one model that records
const QString kInfoCaption = QStringLiteral("信息");
}  // namespace

// The store folder is copied here and read only when a device is started, so setStoreDir must come
// before start.
CallDevices::CallDevices(Database& db, QString storeDir, CallRouter& router, QObject* parent)
    : QObject(parent), db_(db), storeDir_(std::move(storeDir)), router_(router) {}

// The devices go before the links and boxes they use (declaration order does the rest).
CallDevices::~CallDevices() {
    modem_.reset();
    boxPoller_.reset();
    monitor_.reset();
}

void CallDevices::useCallerIdBox(std::unique_ptr<CallerIdBox> box) {
    box_ = std::move(box);
}

void CallDevices::useRecordingBox(std::unique_ptr<RecordingBox> box) {
    recordingBox_ = std::move(box);
}

void CallDevices::tell(const QString& message) {
    Messages::current().warning(message);
}

void CallDevices::start(const Choice& choice) {
    // started_ is set before anything can fail, so a second start after a failed device does not
    // retry it.
    if (started_) {
        return;
    }
    started_ = true;
    // Only the exact mode "来电登陆" uses a local caller-ID device; "无来电登陆" matches neither branch and
    // gets only the network sources below.
    if (choice.callerIdMode == kCallerIdSignIn) {
        if (choice.callerIdDevice == kModem) {
            startModem(choice);
        } else {
            startCallerIdBox(choice);
        }
    } else if (choice.callerIdMode.startsWith(kRecordingSignIn)) {
        startRecordingBox(choice);
    }
    // The network sources start under every mode, each one turned on only by its own station
    // setting.
    startNcid(choice.options);
    startWebhook(choice.options);
}

void CallDevices::startModem(const Choice& choice) {
    const QString device = choice.options.serialDevicePath(choice.serialPort);
    // The modem keeps a reference to *serial_, so serial_ is assigned first and must stay alive as
    // long as modem_.
    serial_ = std::make_unique<SerialPortLink>(device);
    modem_ = std::make_unique<ModemCallerId>(*serial_, storeDir_);
    connect(modem_.get(), &ModemCallerId::callerNumber, &router_, &CallRouter::fromModem);
    connect(modem_.get(), &ModemCallerId::failed, this, &CallDevices::tell);
    modem_->start();
}

void CallDevices::startCallerIdBox(const Choice& choice) {
    // A box put in by useCallerIdBox is used as it is; the library path in the options is then
    // never read.
    if (!box_) {
        QString reason;
        box_ = CallerIdBox::load(choice.options.callerIdBoxLibrary(), &reason);
        if (!box_) {
            tell(CallerIdBoxPoller::kNotReady + QLatin1Char('\n') + reason);
            return;
        }
    }
    boxPoller_ = std::make_unique<CallerIdBoxPoller>(*box_);
    connect(boxPoller_.get(), &CallerIdBoxPoller::callerNumber, &router_, &CallRouter::fromCallerIdBox);
    // Poller failures appear as an information box, unlike the load failure above, which is a
    // warning.
    connect(boxPoller_.get(), &CallerIdBoxPoller::failed, this,
            [](const QString& message) { Messages::current().info(message, kInfoCaption); });
    // The type code is built from the device name ("一路", "二路", "四路") together with the serial
    // port.
    boxPoller_->start(CallerIdBox::typeCode(choice.callerIdDevice, choice.serialPort));
}

void CallDevices::startRecordingBox(const Choice& choice) {
    if (!recordingBox_) {
        QString reason;
        recordingBox_ = RecordingBox::load(choice.options.recordingBoxLibrary(), &reason);
        if (!recordingBox_) {
            tell(RecordingMonitor::kNotReady + QLatin1Char('\n') + reason);
            return;
        }
    }
    // One monitor serves the box, recording only for the model that records: two monitors polling
    // one box could each take an event the other needed.
    const bool records = choice.callerIdMode == kRecordingSignIn + kRecordingModel;
    monitor_ = std::make_unique<RecordingMonitor>(*recordingBox_, db_, storeDir_, records);
    // The callback captures this and reaches router_; monitor_ is reset first in the destructor.
    monitor_->setAttachRecording(
        [this](const QString& number, const QString& file) { return router_.attachRecording(number, file); });
    connect(monitor_.get(), &RecordingMonitor::callerNumber, &router_, &CallRouter::fromRecordingBox);
    connect(monitor_.get(), &RecordingMonitor::failed, this,
            [](const QString& message) { Messages::current().info(message, kInfoCaption); });
    monitor_->start(choice.recordingLines);
}

void CallDevices::startNcid(const StationOptions& options) {
    const QString setting = options.ncidServer();
    if (setting.isEmpty()) {
        return;
    }
    const std::optional<NcidClient::Server> server = NcidClient::Server::parse(setting);
    if (!server) {
        tell(QStringLiteral("NCID服务器设置无法识别（%1），应为 主机:端口").arg(setting));
        return;
    }
    ncid_ = std::make_unique<NcidClient>(*server);
    connect(ncid_.get(), &NcidClient::callerNumber, &router_, &CallRouter::fromNetwork);
    // The status value is dropped, and only its text goes on to the status bar.
    connect(ncid_.get(), &NcidClient::statusChanged, this,
            [this](NcidClient::Status, const QString& text) { emit statusText(text); });
    ncid_->start();
}

void CallDevices::startWebhook(const StationOptions& options) {
    const quint16 port = options.networkCallPort();
    // Port 0 means the webhook is off, and no message is shown.
    if (port == 0) {
        return;
    }
    CallWebhook::Settings settings;
    settings.port = port;
    const QString address = options.networkCallAddress();
    if (!settings.address.setAddress(address)) {
        tell(QStringLiteral("网络来电地址无法识别：%1").arg(address));
        return;
    }
    settings.token = options.networkCallToken();
    webhook_ = std::make_unique<CallWebhook>(settings);
    connect(webhook_.get(), &CallWebhook::callerNumber, &router_, &CallRouter::fromNetwork);
    QString reason;
    if (!webhook_->start(&reason)) {
        tell(QStringLiteral("网络来电端口 %1 无法使用：%2").arg(port).arg(reason));
        // Resetting it leaves webhook() null, so callers cannot reach a listener that never bound
        // its port.
        webhook_.reset();
    }
}

}  // namespace lanze
