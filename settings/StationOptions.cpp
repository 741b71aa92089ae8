#include "settings/StationOptions.h"

#include "settings/StationSettings.h"

namespace lanze {

QString StationOptions::text(const QString& section) const {
    const auto found = values_.constFind(section);
    return found != values_.constEnd() ? *found : StationSettings::defaultOf(section);
}

bool StationOptions::dispatchUsed() const {
    return text(QStringLiteral("是否需要发货功能")) == QStringLiteral("需要");
}

QString StationOptions::language() const {
    return text(QStringLiteral("版本语言"));
}

bool StationOptions::isEnglish(const QString& language) {
    return language == QStringLiteral("英语");
}

bool StationOptions::isSkinOn(const QString& stored) {
    return stored == QStringLiteral("是");
}

QString StationOptions::skinWord(bool on) {
    return on ? QStringLiteral("是") : QStringLiteral("否");
}

bool StationOptions::englishCaptions() const {
    return isEnglish(language());
}

StationOptions::DayPartBoundaries StationOptions::dayPartBoundaries() const {
    return {text(QStringLiteral("主界面显示")), text(QStringLiteral("早中午分界线")),
            text(QStringLiteral("上下午分界线")), businessDayExtension()};
}

QString StationOptions::businessDayExtension() const {
    return text(QStringLiteral("营业延长时间"));
}

QString StationOptions::programName() const {
    return text(QStringLiteral("程序名称"));
}

QString StationOptions::companyShortName() const {
    return text(QStringLiteral("公司简称"));
}

QString StationOptions::cashDrawerPort() const {
    return text(QStringLiteral("钱箱端口"));
}

bool StationOptions::cashDrawerAfterPayment() const {
    return text(QStringLiteral("开启钱箱")) == QStringLiteral("是");
}

QString StationOptions::calculationPrecision() const {
    return text(QStringLiteral("计算精度"));
}

QString StationOptions::serialDevicePath(int portNumber) const {
    const QString chosen = text(QStringLiteral("来电串口设备")).trimmed();
    if (!chosen.isEmpty()) {
        return chosen;
    }
    return portNumber < 1 ? QString() : QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
}

quint16 StationOptions::networkCallPort() const {
    bool ok = false;
    const uint port = text(QStringLiteral("网络来电端口")).trimmed().toUInt(&ok);
    return ok && port <= 65535 ? quint16(port) : 0;
}

QString StationOptions::networkCallAddress() const {
    const QString address = text(QStringLiteral("网络来电地址")).trimmed();
    return address.isEmpty() ? QStringLiteral("127.0.0.1") : address;
}

QString StationOptions::networkCallToken() const {
    return text(QStringLiteral("网络来电令牌")).trimmed();
}

QString StationOptions::ncidServer() const {
    return text(QStringLiteral("NCID服务器")).trimmed();
}

QString StationOptions::totalPrecision() const {
    return text(QStringLiteral("计算精度"));
}

bool StationOptions::combinedDishAtHigherPrice() const {
    return text(QStringLiteral("双拼价格")) == QStringLiteral("最高");
}

bool StationOptions::itemIcons() const {
    return text(kIconViewSection) != QStringLiteral("列表");
}

QString StationOptions::iconViewWord(bool icons) {
    return icons ? QStringLiteral("大图标") : QStringLiteral("列表");
}

bool StationOptions::singleClickOrdering() const {
    return text(QStringLiteral("点菜方式")) == QStringLiteral("单击");
}

int StationOptions::defaultDeliveryMinutes() const {
    bool ok = false;
    const int minutes = text(QStringLiteral("默认送餐分钟")).trimmed().toInt(&ok);
    return ok && minutes >= 0 ? minutes : 0;
}

int StationOptions::defaultCopies() const {
    bool ok = false;
    const int copies = text(QStringLiteral("默认打印份数")).trimmed().toInt(&ok);
    return ok && copies > 0 ? copies : 1;
}

}  // namespace lanze
