/*
 * Checks, stores and applies what is chosen at sign-in: the station's caller-ID device (a serial
 * port with a device type, or a USB recording model with its line count) and the operator's name
 * and password. StationDevices keeps the device choice in the single-row tables 串口编号, 来电路数 and
 * 录音设备, and SignIn verifies an operator against 登陆 by the digest of the typed password. The fill
 * and read functions copy the operator, the devices, the store row and the station settings into
 * the shared SignInState. The sign-in dialog calls deviceRefusal and portRefusal before verify,
 * then writes and fills in that order.
 */
#include "signin/SignIn.h"

#include "app/SignInState.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/types/PasswordDigest.h"
#include "settings/StationSettings.h"
#include "settings/StoreSettings.h"

namespace lanze {

namespace {
// Trims the text before parsing, so " 3 " gives 3, while "COM3" or an empty box gives nothing.
// Callers use value_or(0), so a port that does not parse counts as port 0.
std::optional<int> portNumber(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Reads the query's current row; the columns Right1 .. RightN land in rights[0] ..
// rights[kStrings-1]. Both verify and find use it, so they return the same fields.
SignIn::Operator readOperator(const Query& q) {
    SignIn::Operator op;
    op.id = q.integer(QStringLiteral("id"));
    op.user = q.text(QStringLiteral("用户"));
    op.role = q.text(QStringLiteral("权限"));
    for (int i = 0; i < Permissions::kStrings; ++i) {
        op.rights[i] = q.text(QStringLiteral("Right%1").arg(i + 1));
    }
    return op;
}
}  // namespace

const QStringList& StationDevices::deviceTypes() {
    static const QStringList t = {QStringLiteral("MODEM"), QStringLiteral("一路"), QStringLiteral("二路"),
                                  QStringLiteral("四路")};
    return t;
}

const QStringList& StationDevices::boxTypes() {
    static const QStringList t = {QStringLiteral("一路"), QStringLiteral("二路"), QStringLiteral("四路")};
    return t;
}

const QStringList& StationDevices::models() {
    static const QStringList t = {QStringLiteral("H型"), QStringLiteral("Q型"), QStringLiteral("H型无录音")};
    return t;
}

const QStringList& StationDevices::lineCounts() {
    static const QStringList t = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"),
                                  QStringLiteral("8"), QStringLiteral("16")};
    return t;
}

// A port counts as serial only when 编号 is nonzero, and the device type is read only in that case.
// A non-empty 录音设备 wins over the port: with 编号=3 and 录音设备="H型", the result is recording=true and
// serial=false, with port "3" still filled in. So at most one of the two flags is ever set.
DeviceChoice StationDevices::read(Database& db) {
    DeviceChoice c;
    Query port(db, QStringLiteral("select * from 串口编号"));
    if (port.first() && port.integer(QStringLiteral("编号")) != 0) {
        c.serial = true;
        c.port = QString::number(port.integer(QStringLiteral("编号")));
        Query type(db, QStringLiteral("select * from 来电路数"));
        if (type.first()) {
            c.deviceType = type.text(QStringLiteral("路数"));
        }
    }
    Query rec(db, QStringLiteral("select * from 录音设备"));
    if (rec.first() && !rec.text(QStringLiteral("录音设备")).isEmpty()) {
        // The port and type stay in their boxes, unticked.
        c.recording = true;
        c.serial = false;
        c.model = rec.text(QStringLiteral("录音设备"));
        c.lines = rec.text(QStringLiteral("路数"));
    }
    return c;
}

// All updates run in one transaction, and none of them has a where clause, so each one sets every
// row of its table. Leaving serial unticked stores port 0 and leaves 来电路数 as it was. Leaving
// recording unticked blanks the model but keeps 路数. Port text that does not parse is stored as 0,
// which read later treats as no serial device.
void StationDevices::write(Database& db, const DeviceChoice& c) {
    Transaction t(db);
    if (c.serial) {
        Query(db, QStringLiteral("update 串口编号 set 编号=:编号"))
            .bindInteger(QStringLiteral("编号"), portNumber(c.port).value_or(0))
            .exec();
        Query(db, QStringLiteral("update 来电路数 set 路数=:路数"))
            .bindText(QStringLiteral("路数"), c.deviceType)
            .exec();
    } else {
        Query(db, QStringLiteral("update 串口编号 set 编号=:编号"))
            .bindInteger(QStringLiteral("编号"), 0)
            .exec();
    }
    if (c.recording) {
        Query(db, QStringLiteral("update 录音设备 set 录音设备=:录音设备,路数=:路数"))
            .bindText(QStringLiteral("录音设备"), c.model)
            .bindText(QStringLiteral("路数"), c.lines)
            .exec();
    } else {
        Query(db, QStringLiteral("update 录音设备 set 录音设备=:录音设备"))
            .bindText(QStringLiteral("录音设备"), QString())
            .exec();
    }
    t.commit();
}

// The type is checked against deviceTypes whenever it is non-empty, even with serial unticked.
// Only the box types are limited to ports 1..4: 二路 on port 6 gives kBoxPortRange, while MODEM on
// port 6 passes.
QString SignIn::deviceRefusal(const DeviceChoice& c) {
    if (!c.deviceType.isEmpty() && !StationDevices::deviceTypes().contains(c.deviceType)) {
        return kBadDeviceType;
    }
    if (c.serial && c.deviceType.isEmpty()) {
        return kBadDeviceType;
    }
    if (StationDevices::boxTypes().contains(c.deviceType) && portNumber(c.port).value_or(0) > 4) {
        return kBoxPortRange;
    }
    return QString();
}

// Applies only when serial is ticked. A port below 1, or one that does not parse (counted as 0),
// is refused.
QString SignIn::portRefusal(const DeviceChoice& c) {
    if (c.serial && portNumber(c.port).value_or(0) < 1) {
        return kChoosePort;
    }
    return QString();
}

std::optional<SignIn::Operator> SignIn::verify(Database& db, const QString& user, const QString& password) {
    // Name and digest must match the same row; the first row that matches is the one returned.
    Query q(db, QStringLiteral("select * from 登陆 where 用户=:nm and 密码=:ps"));
    q.bindText(QStringLiteral("nm"), user).bindText(QStringLiteral("ps"), passwordDigest(password));
    if (!q.first()) {
        return std::nullopt;
    }
    return readOperator(q);
}

std::optional<SignIn::Operator> SignIn::find(Database& db, const QString& user) {
    Query q(db, QStringLiteral("select * from 登陆 where 用户=:nm"));
    q.bindText(QStringLiteral("nm"), user);
    if (!q.first()) {
        return std::nullopt;
    }
    return readOperator(q);
}

void SignIn::fillOperator(const Operator& op, SignInState& state) {
    state.operatorName = op.user;
    state.operatorRole = op.role;
    for (int i = 0; i < Permissions::kStrings; ++i) {
        state.rights[i] = op.rights[i];
    }
}

// Recording overrides the mode set above: serial=false with model "H型" ends as "录音登陆H型".
// serialPort is set only for serial devices. A line count that is not a number becomes 0.
void SignIn::fillDevices(const DeviceChoice& c, SignInState& state) {
    if (c.serial) {
        state.callerIdMode = QStringLiteral("来电登陆");
        state.callerIdDevice = c.deviceType;
        state.serialPort = portNumber(c.port).value_or(0);
    } else {
        state.callerIdMode = QStringLiteral("无来电登陆");
    }
    if (c.recording) {
        state.callerIdMode = QStringLiteral("录音登陆") + c.model;
        state.recordingLines = c.lines.toInt();
    }
}

// When no store row exists, the state keeps its previous store values.
void SignIn::readStore(Database& db, SignInState& state) {
    const StoreRow row = StoreSettings::read(db);
    if (row.exists) {
        StoreSettings::applyTo(row, state);
    }
}

void SignIn::readStation(const StationSettings& settings, SignInState& state) {
    // 换肤 was taken into skinEnabled when the dialog was made; the map carries every setting.
    state.station = settings.readAll();
}

// Looks the operator up by state.operatorName, so after a rename that field must already hold the
// new name. When the operator is not found, the current rights stay as they are.
bool SignIn::reloadRights(Database& db, SignInState& state) {
    const auto op = find(db, state.operatorName);
    if (!op) {
        return false;
    }
    for (int i = 0; i < Permissions::kStrings; ++i) {
        state.rights[i] = op->rights[i];
    }
    return true;
}

}  // namespace lanze
