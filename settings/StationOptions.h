#pragma once

#include <QHash>
#include <QString>

namespace lanze {

// The station settings of cysz.ini as the program uses them. Each setting the windows decide on is read
// through one accessor here, which names its section and turns the stored text into what the caller
// needs, so that no window spells a section name or compares with a stored word itself. Defaults are
// those of StationSettings::all(), applied to a section that is not there at all; a section present and
// empty stays empty.
class StationOptions {
  public:
    // How this station prints an order's tickets.
    struct Tickets {
        enum class Mode { Preview, Print, None };  // 开单后打印: 打印预览, 直接打印, 不打印
        Mode mode = Mode::Preview;
        bool lineTicket = false;  // 是否串口打印机 是: the plain-text ticket on the printer's port instead
        QString linePort;         // 打印机串口号 (COM1, LPT1 or a device path)
        bool printTaste = false;  // 口味打印: anything but 不打印 prints the taste column
        QString kitchenPrinter;   // 后厨打印机, empty: no kitchen pass
        int copies = 1;           // 默认打印份数, at least 1
        int pauseSeconds = 2;     // 多份数停顿间隔, between copies of the receipt
        int itemHeight = 22;      // 主项数据高度: first-page length per further line of a template
        QString language;         // 版本语言: any but 简体中文 selects the English receipt template
        QString customStyle;      // 默认自定义打印报表样式: 样式一 … 样式六
        bool ticketB = false;     // B小票是否打印 是
        QString printerB;
        bool ticketC = false;  // C小票是否打印 是
        QString printerC;
        QString typeC;                   // C小票类型: 多菜一单, else one ticket per line
        bool addressWithRegion = false;  // 地址打印是否包含地区: anything but 不包含
        // 计算精度: the total on the tickets reads as the order window showed it (CartTotals::format).
        QString totalPrecision = QStringLiteral("角分");
    };

    // What the board's day part is chosen from when the main window is shown, as BusinessDay takes it.
    struct DayPartBoundaries {
        QString display;          // 主界面显示: 全天 or the part of the day now
        QString noonBoundary;     // 早中午分界线
        QString eveningBoundary;  // 上下午分界线
        QString extensionHours;   // 营业延长时间
    };

    // The values by section (StationSettings::readAll, or the signed-in state's copy of them).
    explicit StationOptions(QHash<QString, QString> values) : values_(std::move(values)) {}

    // The station dispatches orders: the dispatch commands and the undispatched states are shown.
    bool dispatchUsed() const;
    // 版本语言 as stored (it also picks the language's templates and program title).
    QString language() const;
    bool englishCaptions() const;
    // The stored words, for values held outside these options (the language a dialog reads, the skin
    // switch the main window flips): the one place they are compared.
    static bool isEnglish(const QString& language);
    static bool isSkinOn(const QString& stored);  // 换肤: 是
    static QString skinWord(bool on);
    DayPartBoundaries dayPartBoundaries() const;
    // Hours after midnight that still belong to the day before.
    QString businessDayExtension() const;
    QString programName() const;
    QString companyShortName() const;
    // The port the cash drawer hangs on (LPT1, COM2, ...).
    QString cashDrawerPort() const;
    // The drawer opens by itself once a collection has run (开启钱箱).
    bool cashDrawerAfterPayment() const;

    // The serial device of the caller-ID modem's port number (串口编号 1, 2, ...): the station's
    // 来电串口设备 when set (a path such as /dev/ttyUSB0), else /dev/ttyS0 for 1, /dev/ttyS1 for 2, ...
    // Empty for a port number below 1 (none chosen).
    QString serialDevicePath(int portNumber) const;
    // Network caller ID, off by default: the HTTP endpoint's port (网络来电端口, 0: off), the address
    // it listens on (网络来电地址, the loopback address unless set), its token (网络来电令牌), and the
    // NCID server as host:port (NCID服务器, empty: off).
    quint16 networkCallPort() const;
    // The vendor libraries of the caller-ID box (来电盒驱动库) and of the call-recording box
    // (录音盒驱动库): a path, or a library name the system finds (libSWIND.so, libSWIND2.so by default).
    QString callerIdBoxLibrary() const;
    QString recordingBoxLibrary() const;
    QString networkCallAddress() const;
    QString networkCallToken() const;
    QString ncidServer() const;

    // 计算精度: how the order windows show and charge their total ("角分", "角", "元"; CartTotals::format).
    QString totalPrecision() const;
    // 双拼价格 "最高": a combined dish costs the dearer dish's price rather than the mean of the two.
    bool combinedDishAtHigherPrice() const;

    Tickets tickets() const;
    // The order windows' item list: large icons ("大图标", the default) or a report list ("列表"), as
    // 图标显示 keeps it; iconViewWord is what the list's pop-up stores back.
    bool itemIcons() const;
    static QString iconViewWord(bool icons);
    static inline const QString kIconViewSection = QStringLiteral("图标显示");
    // The dine-in window's items (堂食显示模式): the icon list ("图标", the default) or, for any other
    // word, large buttons for a touch screen.
    bool dineInIcons() const;
    // 开单后关闭 "关闭": an order window shown again and again closes after a save (its "保存后关闭" box);
    // closeAfterSavingWord is what the box stores back on every save.
    bool closeAfterSaving() const;
    static QString closeAfterSavingWord(bool close);
    static inline const QString kCloseAfterSavingSection = QStringLiteral("开单后关闭");
    // 点菜方式 "单击": a single click on an item adds it (otherwise a double click does).
    bool singleClickOrdering() const;
    // 默认送餐分钟: minutes from now to the delivery time a new order starts with (0 when not a number).
    int defaultDeliveryMinutes() const;

  private:
    QString text(const QString& section) const;

    QHash<QString, QString> values_;
};

}  // namespace lanze
