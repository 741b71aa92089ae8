/*
 * Resolves each station setting from a map of stored texts, keyed by section. The private text()
 * looks a section up and falls back to StationSettings::defaultOf only when the key is absent.
 * Each public accessor reads one or more sections through text() and turns the stored word into a
 * flag, number, path or structure. tickets() and dayPartBoundaries() gather several sections into
 * one value. The static helpers compare or produce the stored words for values held elsewhere, so
 * the words are spelled only here.
 */
#include "settings/StationOptions.h"

#include <algorithm>

#include "settings/StationSettings.h"

namespace lanze {

QString StationOptions::text(const QString& section) const {
    // constFind, not value(), tells a missing key from a present empty one; a section unknown to
    // StationSettings::all() falls back to an empty string.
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

StationOptions::Tickets StationOptions::tickets() const {
    Tickets t;
    const QString mode = text(QStringLiteral("开单后打印"));
    // Only the two exact words choose None or Print; any other text, such as 打印预览, an empty value
    // or a typing slip, gives Preview.
    t.mode = mode == QStringLiteral("不打印")     ? Tickets::Mode::None
             : mode == QStringLiteral("直接打印") ? Tickets::Mode::Print
                                                  : Tickets::Mode::Preview;
    // Only 是 turns the serial ticket on, so the default 不是 leaves it off.
    t.lineTicket = text(QStringLiteral("是否串口打印机")) == QStringLiteral("是");
    t.linePort = text(QStringLiteral("打印机串口号")).trimmed();
    t.printTaste = text(QStringLiteral("口味打印")) != QStringLiteral("不打印");
    t.kitchenPrinter = text(QStringLiteral("后厨打印机")).trimmed();
    // A count or pause that is no number takes the default, and never less than one copy or a
    // negative wait: a typing slip in the settings must not stop the tickets.
    bool ok = false;
    const int copies = text(QStringLiteral("默认打印份数")).trimmed().toInt(&ok);
    // For example, "3" gives 3, "0" gives 1 and "abc" gives 1.
    t.copies = ok ? std::max(copies, 1) : 1;
    const int pause = text(QStringLiteral("多份数停顿间隔")).trimmed().toInt(&ok);
    // For example, "-5" gives 0 and "x" gives 2, the same as the stored default "2".
    t.pauseSeconds = ok ? std::max(pause, 0) : 2;
    const int height = text(QStringLiteral("主项数据高度")).trimmed().toInt(&ok);
    // For example, "-1" gives 0, and a non-number gives 22, matching the stored default "22".
    t.itemHeight = ok ? std::max(height, 0) : 22;
    t.language = text(QStringLiteral("版本语言"));
    t.customStyle = text(QStringLiteral("默认自定义打印报表样式"));
    t.ticketB = text(QStringLiteral("B小票是否打印")) == QStringLiteral("是");
    t.printerB = text(QStringLiteral("B小票打印机")).trimmed();
    t.ticketC = text(QStringLiteral("C小票是否打印")) == QStringLiteral("是");
    t.printerC = text(QStringLiteral("C小票打印机")).trimmed();
    t.typeC = text(QStringLiteral("C小票类型"));
    t.addressWithRegion = text(QStringLiteral("地址打印是否包含地区")) != QStringLiteral("不包含");
    t.totalPrecision = totalPrecision();
    return t;
}

QString StationOptions::cashDrawerPort() const {
    return text(QStringLiteral("钱箱端口"));
}

bool StationOptions::cashDrawerAfterPayment() const {
    return text(QStringLiteral("开启钱箱")) == QStringLiteral("是");
}

QString StationOptions::serialDevicePath(int portNumber) const {
    const QString chosen = text(QStringLiteral("来电串口设备")).trimmed();
    // A device set here wins whatever portNumber is, even a port number below 1.
    if (!chosen.isEmpty()) {
        return chosen;
    }
    return portNumber < 1 ? QString() : QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
}

QString StationOptions::callerIdBoxLibrary() const {
    const QString chosen = text(QStringLiteral("来电盒驱动库")).trimmed();
    return chosen.isEmpty() ? QStringLiteral("libSWIND.so") : chosen;
}

QString StationOptions::recordingBoxLibrary() const {
    const QString chosen = text(QStringLiteral("录音盒驱动库")).trimmed();
    return chosen.isEmpty() ? QStringLiteral("libSWIND2.so") : chosen;
}

quint16 StationOptions::networkCallPort() const {
    bool ok = false;
    const uint port = text(QStringLiteral("网络来电端口")).trimmed().toUInt(&ok);
    // For example, "8080" gives 8080, while "70000" parses but is above 65535 and gives 0; "-1"
    // and the empty default fail to parse and also give 0, meaning off.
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
    // Any word other than 列表, including an empty value, shows icons.
    return text(kIconViewSection) != QStringLiteral("列表");
}

QString StationOptions::iconViewWord(bool icons) {
    return icons ? QStringLiteral("大图标") : QStringLiteral("列表");
}

bool StationOptions::dineInIcons() const {
    return text(QStringLiteral("堂食显示模式")) == QStringLiteral("图标");
}

bool StationOptions::closeAfterSaving() const {
    return text(kCloseAfterSavingSection) == QStringLiteral("关闭");
}

QString StationOptions::closeAfterSavingWord(bool close) {
    return close ? QStringLiteral("关闭") : QStringLiteral("不关闭");
}

bool StationOptions::singleClickOrdering() const {
    return text(QStringLiteral("点菜方式")) == QStringLiteral("单击");
}

int StationOptions::defaultDeliveryMinutes() const {
    bool ok = false;
    const int minutes = text(QStringLiteral("默认送餐分钟")).trimmed().toInt(&ok);
    // A negative or non-number value gives 0, as does a present empty section; only an absent
    // section takes the default "30".
    return ok && minutes >= 0 ? minutes : 0;
}

}  // namespace lanze
