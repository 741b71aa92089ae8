#include "callin/ModemCallerId.h"

#include <QDir>
#include <array>

#include "callin/SerialLink.h"
#include "core/store/FileWrite.h"

namespace lanze {

namespace {
struct Dialect {
    const char* command;
    const char* accepted;  // besides "OK": the modem echoing its command
    const char* sentLog;
    const char* receivedLog;
    const char* gaveUpLog;
};

// In trial order.
const std::array<Dialect, 5> kDialects = {{
    {"at+vcid=1", "at+vcid=1", "发送at+vcid=1来进行测试", "以第一种方式接收到信息：",
     "第一种请求未收到合适的返回，开始第2种请求"},
    {"at#cid=1", "at#cid=1", "发送at#cid=1来进行测试", "以第二种方式接收到信息：",
     "第2种请求未收到合适的返回，开始第3种请求"},
    {"at%ccid=1", "at%ccid=1", "发送at%ccid=1来进行测试", "以第3种方式接收到信息：",
     "第3种请求未收到合适的返回，开始第4种请求"},
    {"at#cc1", "at#cc1", "发送at#cc1来进行测试", "以第4种方式接收到信息：",
     "第4种请求未收到合适的返回，开始第5种请求"},
    {"at*id1", "*id1", "发送at*id1来进行测试", "以第5种方式接收到信息：", "第5种命令仍然无效"},
}};

const Dialect& dialectAt(int n) {
    return kDialects.at(std::size_t(n - 1));
}

// The longest answer kept for one probe; a modem that chatters on is cut off, not stored whole.
constexpr int kMaxAnswer = 4096;
}  // namespace

ModemCallerId::ModemCallerId(SerialLink& link, QString logFolder, Timing timing, QObject* parent)
    : QObject(parent), link_(link), logFolder_(std::move(logFolder)) {
    probeTimer_.setSingleShot(true);
    probeTimer_.setInterval(timing.probeDelay);
    watchdog_.setInterval(timing.watchdog);
    connect(&probeTimer_, &QTimer::timeout, this, &ModemCallerId::sendProbe);
    connect(&watchdog_, &QTimer::timeout, this, &ModemCallerId::onWatchdog);
    connect(&link_, &SerialLink::received, this, &ModemCallerId::onReceived);
}

bool ModemCallerId::start() {
    if (link_.isOpen()) {
        return true;
    }
    QString reason;
    if (!link_.open(&reason)) {
        addLog(QStringLiteral("串口打开失败：") + reason);
        emit failed(kPortMissing);
        return false;
    }
    addLog(QStringLiteral("版本号：2011.03.24.00.00开始检测来电显示设备"));
    dialect_ = 1;
    probeTimer_.start();
    return true;
}

void ModemCallerId::addLog(const QString& text) {
    log_ << text + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

void ModemCallerId::sendProbe() {
    probeTimer_.stop();
    state_ = State::Probing;
    const Dialect& d = dialectAt(dialect_);
    addLog(QString::fromUtf8(d.sentLog));
    answer_.clear();
    link_.write(QByteArray(d.command) + '\r');
}

void ModemCallerId::onReceived(const QByteArray& bytes) {
    // Latin-1 maps every byte to one character: line noise can never make the text invalid.
    const QString text = QString::fromLatin1(bytes);
    if (text.trimmed().isEmpty()) {
        return;
    }
    if (state_ == State::Probing) {
        if (!watchdog_.isActive()) {
            watchdog_.start();
        }
        answer_ += text;
        if (answer_.size() > kMaxAnswer) {
            answer_ = answer_.right(kMaxAnswer);
        }
        const Dialect& d = dialectAt(dialect_);
        addLog(QString::fromUtf8(d.receivedLog) + answer_);
        if (answer_.contains(QStringLiteral("OK")) || answer_.contains(QString::fromLatin1(d.accepted))) {
            state_ = State::WaitingForCalls;
            watchdog_.stop();
            // A probe the watchdog scheduled just before would switch back to probing and could take
            // the next call's report for a wrong answer: the dialect is found, nothing more is sent.
            probeTimer_.stop();
            report_.clear();
        }
    }
    if (state_ == State::WaitingForCalls) {
        std::optional<QString> number = report_.feed(text);
        while (number) {
            emit callerNumber(*number);
            number = report_.take();
        }
    }
    // Before the first probe and after giving up, what arrives is read and dropped.
}

void ModemCallerId::onWatchdog() {
    addLog(QString::fromUtf8(dialectAt(dialect_).gaveUpLog));
    if (dialect_ < int(kDialects.size())) {
        ++dialect_;
        probeTimer_.start();
        return;
    }
    watchdog_.stop();
    state_ = State::GaveUp;
    const QString path = QDir(logFolder_).filePath(kLogFileName);
    QString error;
    if (!FileWrite::replace(path, log_.join(QStringLiteral("\r\n")).toUtf8(), &error)) {
        emit failed(kNoDialect + QStringLiteral("\n（运行日志未能保存：%1）").arg(error));
        return;
    }
    emit failed(kNoDialect);
}

}  // namespace lanze
