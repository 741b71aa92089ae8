/*
 * Builds the five-page system settings dialog, fills it from the store's 店名 row and the station's
 * own entries, and writes it back through SettingsSave. Each time the program shows it,
 * showEvent() runs load(), which reads a SettingsForm into loaded_ and copies it into the widgets.
 * form() starts from loaded_ and overwrites only what the widgets hold, so values without a widget
 * pass through unchanged. save() hands that form to SettingsSave::save and, on success, reloads
 * loaded_. Table numbers, the logo, recording cleanup and report templates each act at once
 * through their own buttons, outside save().
 */
#include "settings/ui/TFdianming_shezhi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPrinterInfo>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "app/SignInState.h"
#include "app/TDM.h"
#include "core/Messages.h"
#include "core/db/DbError.h"
#include "core/report/ReportTemplates.h"
#include "core/report/ui/TemplateDesigner.h"
#include "settings/LogoFile.h"
#include "settings/RecordingCleanup.h"
#include "settings/TableNumbers.h"
#include "settings/ui/ChoiceBox.h"

namespace lanze {

namespace {
// Both the print-style choice and showStylePage() compare against this text, so the two stay in
// step only through this one constant.
const QString kCustomStyle = QStringLiteral("自定义报表");
// Size of the logo frame and of the box the picture is scaled into; it matches the 430*60 hint
// shown beside the browse button.
constexpr QSize kLogoSize(430, 60);

// A line of widgets (labels given as text), left-aligned.
QWidget* line(const QList<QVariant>& parts) {
    // Each part holding a QWidget* is added as is, and any other part becomes a QLabel of its
    // text; the closing stretch pushes everything left. Example: line({"秒", w(spin)}) gives a
    // label followed by the spin box.
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    for (const QVariant& p : parts) {
        if (p.canConvert<QWidget*>()) {
            h->addWidget(p.value<QWidget*>());
        } else {
            h->addWidget(new QLabel(p.toString()));
        }
    }
    h->addStretch(1);
    return w;
}
// Wraps a widget pointer in a QVariant so that line() can tell it from text.
QVariant w(QWidget* widget) {
    return QVariant::fromValue(widget);
}

// Every spin box gets its object name, its range and a fixed width, which is 70 pixels unless
// given.
QSpinBox* spin(const char* name, int min, int max, int width = 70) {
    auto* s = new QSpinBox;
    s->setObjectName(QLatin1String(name));
    s->setRange(min, max);
    s->setFixedWidth(width);
    return s;
}

QLineEdit* edit(const char* name, int width = 0) {
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    // A width of 0 leaves the edit free to stretch with its layout.
    if (width > 0) {
        e->setFixedWidth(width);
    }
    return e;
}

QCheckBox* check(const char* name, const QString& caption) {
    auto* c = new QCheckBox(caption);
    c->setObjectName(QLatin1String(name));
    return c;
}

ChoiceBox* choices(const char* name, const QString& title, const QList<ChoiceBox::Choice>& list,
                   int columns = 0) {
    // The ChoiceBox gets the title, the captions paired with their stored values, and the column
    // count as passed.
    auto* c = new ChoiceBox(title, list, columns);
    c->setObjectName(QLatin1String(name));
    return c;
}

QComboBox* printerList(const char* name) {
    auto* c = new QComboBox;
    c->setObjectName(QLatin1String(name));
    // The list starts empty; showPrinter() fills it each time the dialog loads.
    c->setMinimumWidth(220);
    return c;
}

// A printer check box and its list: unticking clears the list's text, and only a ticked box with a
// chosen printer names one.
void pairPrinter(QCheckBox* on, QComboBox* list) {
    // The list follows its box. It is disabled while the box is unticked, and its selection is
    // dropped the moment the box is unticked, so printerOf() then reads no name.
    QObject::connect(on, &QCheckBox::toggled, list, [list](bool ticked) {
        list->setEnabled(ticked);
        if (!ticked) {
            list->setCurrentIndex(-1);
        }
    });
}

void showPrinter(QCheckBox* on, QComboBox* list, const QStringList& installed, const QString& stored) {
    // The list is rebuilt from the printers installed on this station at each load, so printers
    // added or removed since the last load show up.
    list->clear();
    list->addItems(installed);
    // Example: with printers A and B installed and "K" stored, the list holds A, B, K and K is
    // selected; with "A" stored, A is selected and nothing is added.
    if (!stored.isEmpty() && !installed.contains(stored)) {
        list->addItem(stored);  // kept even while that printer is not installed on this station
    }
    // An empty stored name leaves the box unticked, the list disabled and nothing selected.
    on->setChecked(!stored.isEmpty());
    list->setEnabled(!stored.isEmpty());
    list->setCurrentIndex(stored.isEmpty() ? -1 : list->findText(stored));
}

SettingsForm::Printer printerOf(const QCheckBox* on, const QComboBox* list) {
    // A ticked box with no selection still yields an empty name; only a selected row gives one.
    return {on->isChecked(), list->currentIndex() >= 0 ? list->currentText() : QString()};
}

QLabel* note(const QString& text) {
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    // Word wrap is on by default; a caller that needs one line turns it off, as the return-rule
    // note does.
    l->setStyleSheet(QStringLiteral("color: #a04000;"));
    return l;
}
}  // namespace

// Pages are added in the order their tab indexes follow; showEvent() uses nextPage_ as such an
// index to choose the page to open on.
TFdianming_shezhi::TFdianming_shezhi(TDM& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setWindowTitle(QStringLiteral("系统设置"));
    setModal(true);
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("pages"));
    tabs_->addTab(buildBasicPage(), QStringLiteral("基础设置"));
    tabs_->addTab(buildPrintPage(), QStringLiteral("打印内容设置"));
    tabs_->addTab(buildOtherPage1(), QStringLiteral("其他设置一"));
    tabs_->addTab(buildOtherPage2(), QStringLiteral("其他设置二"));
    tabs_->addTab(buildOtherPage3(), QStringLiteral("其他设置三"));

    auto* saveButton = new QPushButton(QStringLiteral("保存"));
    saveButton->setObjectName(QStringLiteral("save"));
    auto* closeButton = new QPushButton(QStringLiteral("关闭"));
    closeButton->setObjectName(QStringLiteral("close"));
    connect(saveButton, &QPushButton::clicked, this, &TFdianming_shezhi::save);
    // Closing rejects without saving; unsaved edits are replaced by the stored values at the next
    // showing, when load() runs again.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
}

QWidget* TFdianming_shezhi::buildBasicPage() {
    programTitle_ = edit("programTitle", 360);

    // The two stored values are 全天 and 上下午; only 上下午 shows the time boundaries.
    display_ = choices("mainDisplay", QStringLiteral("主界面显示"),
                       {{QStringLiteral("默认显示全天订单"), QStringLiteral("全天")},
                        {QStringLiteral("分【中午】【下午】【夜间】显示-适合订单太多的情况，可以分开显示"),
                         QStringLiteral("上下午")}},
                       1);
    noonBoundary_ = new QTimeEdit;
    noonBoundary_->setObjectName(QStringLiteral("noonBoundary"));
    eveningBoundary_ = new QTimeEdit;
    eveningBoundary_->setObjectName(QStringLiteral("eveningBoundary"));
    for (QTimeEdit* t : {noonBoundary_, eveningBoundary_}) {
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    }
    auto* boundaryGroup = new QGroupBox(QStringLiteral("时间分界线"));
    auto* bl = new QVBoxLayout(boundaryGroup);
    bl->addWidget(line({QStringLiteral("中午和下午间隔："), w(noonBoundary_)}));
    bl->addWidget(line({QStringLiteral("下午和夜间间隔："), w(eveningBoundary_)}));
    boundaries_ = boundaryGroup;
    // The boundary group is placed at row 2 of the ChoiceBox's own grid. This relies on ChoiceBox
    // laying itself out with a QGridLayout.
    qobject_cast<QGridLayout*>(display_->layout())->addWidget(boundaryGroup, 2, 0);
    connect(display_, &ChoiceBox::valueChanged, this,
            [this](const QString& v) { boundaries_->setVisible(v == QStringLiteral("上下午")); });

    extend_ = check("extendBusinessDay", QStringLiteral("营业时间延长到次日"));
    extensionHour_ = spin("extensionHour", 0, 23, 60);
    hourEcho_ = new QLabel;
    hourEcho_->setObjectName(QStringLiteral("hourEcho"));
    // The echo label repeats the hour inside the sentence: choosing 4 reads 次日4点之前的订单都算前一日.
    connect(extensionHour_, &QSpinBox::textChanged, hourEcho_, &QLabel::setText);
    auto* extendGroup = new QGroupBox(QStringLiteral("营业时间延长"));
    auto* el = new QVBoxLayout(extendGroup);
    el->addWidget(line({w(extend_), w(extensionHour_), QStringLiteral("点，也就是说，次日"), w(hourEcho_),
                        QStringLiteral("点之前的订单都算前一日")}));

    afterSavePrint_ = choices("afterSavePrint", QStringLiteral("开单打印模式"),
                              {{QStringLiteral("不打印"), QStringLiteral("不打印")},
                               {QStringLiteral("打印预览"), QStringLiteral("打印预览")},
                               {QStringLiteral("直接打印"), QStringLiteral("直接打印")}});
    copies_ = spin("copies", 1, 99);
    copyPause_ = spin("copyPause", 0, 60);
    auto* copiesGroup = new QGroupBox(QStringLiteral("打印份数"));
    auto* cl = new QVBoxLayout(copiesGroup);
    cl->addWidget(line({QStringLiteral("默认打印份数"), w(copies_)}));
    cl->addWidget(line({QStringLiteral("多份数停顿间隔"), w(copyPause_), QStringLiteral("秒")}));

    precision_ = choices("precision", QStringLiteral("计算精度"),
                         {{QStringLiteral("精确到角分"), QStringLiteral("角分")},
                          {QStringLiteral("四舍五入到元"), QStringLiteral("元")},
                          {QStringLiteral("精确到角"), QStringLiteral("角")}});

    openDrawer_ = check("openDrawer", QStringLiteral("开启钱箱"));
    drawerPort_ = new QComboBox;
    drawerPort_->setObjectName(QStringLiteral("drawerPort"));
    // Editable, so a port not in the list can be typed; load() sets the text and form() reads the
    // text, not the index.
    drawerPort_->setEditable(true);
    // The empty choice first: a station without a drawer clears the port.
    drawerPort_->addItems({QString(), QStringLiteral("LPT1"), QStringLiteral("LPT2"),
                           QStringLiteral("/dev/lp0"), QStringLiteral("/dev/usb/lp0")});
    drawerPort_->setMinimumWidth(160);
    auto* drawerGroup = new QGroupBox(QStringLiteral("收款后开启钱箱"));
    auto* dl = new QVBoxLayout(drawerGroup);
    dl->addWidget(line({w(openDrawer_), QStringLiteral("钱箱端口："), w(drawerPort_)}));

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(line({QStringLiteral("主界面标题"), w(programTitle_)}));
    layout->addWidget(display_);
    layout->addWidget(extendGroup);
    auto* row = new QHBoxLayout;
    row->addWidget(afterSavePrint_);
    row->addWidget(precision_);
    layout->addLayout(row);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(copiesGroup);
    row2->addWidget(drawerGroup);
    layout->addLayout(row2);
    layout->addStretch(1);
    return page;
}

QWidget* TFdianming_shezhi::buildPrintPage() {
    // 普通样式 and 反馈三联单 both use the standard page; only 自定义报表 switches to the custom page.
    printStyle_ = choices("printStyle", QStringLiteral("打印样式"),
                          {{QStringLiteral("普通样式"), QStringLiteral("普通样式")},
                           {QStringLiteral("反馈三联单"), QStringLiteral("反馈三联单")},
                           {kCustomStyle, kCustomStyle}});

    // 普通样式小票和三联单设置
    storeName_ = edit("storeName");
    footer1_ = edit("footer1");
    footer2_ = edit("footer2");
    footer3_ = edit("footer3");
    leftMargin_ = spin("leftMargin", -100, 1000);
    rightMargin_ = spin("rightMargin", -100, 1000);
    topMargin_ = spin("topMargin", -100, 1000);
    bottomMargin_ = spin("bottomMargin", -100, 1000);
    printWidth_ = choices(
        "printWidth", QStringLiteral("打印幅面"),
        {{QStringLiteral("58mm"), QStringLiteral("58mm")}, {QStringLiteral("76mm"), QStringLiteral("76mm")}});
    titleOffset_ = edit("titleOffset", 70);
    addressRegion_ = choices("addressRegion", QStringLiteral("地址打印"),
                             {{QStringLiteral("打印地址不包含区域"), QStringLiteral("不包含")},
                              {QStringLiteral("打印地址包含区域"), QStringLiteral("包含")}});
    printTastes_ = choices("printTastes", QStringLiteral("76MM是否打印要求"),
                           {{QStringLiteral("不打印"), QStringLiteral("不打印")},
                            {QStringLiteral("打印"), QStringLiteral("打印")}});
    kitchenPrinterOn_ = check("kitchenPrinterOn", QStringLiteral("第二打印机"));
    kitchenPrinter_ = printerList("kitchenPrinter");
    pairPrinter(kitchenPrinterOn_, kitchenPrinter_);

    auto* standard = new QGroupBox(QStringLiteral("普通样式小票和三联单设置"));
    auto* sl = new QGridLayout(standard);
    auto* texts = new QFormLayout;
    texts->addRow(QStringLiteral("店名设置"), storeName_);
    texts->addRow(QStringLiteral("脚标1："), footer1_);
    texts->addRow(QStringLiteral("脚标2："), footer2_);
    texts->addRow(QStringLiteral("脚标3："), footer3_);
    sl->addLayout(texts, 0, 0, 1, 2);
    sl->addWidget(line({QStringLiteral("左边距"), w(leftMargin_), QStringLiteral("右边距"), w(rightMargin_),
                        QStringLiteral("上边距"), w(topMargin_), QStringLiteral("下边距"), w(bottomMargin_)}),
                  1, 0, 1, 2);
    sl->addWidget(printWidth_, 2, 0);
    sl->addWidget(line({QStringLiteral("标题左边距"), w(titleOffset_)}), 2, 1);
    sl->addWidget(addressRegion_, 3, 0);
    sl->addWidget(printTastes_, 3, 1);
    sl->addWidget(line({w(kitchenPrinterOn_), w(kitchenPrinter_)}), 4, 0, 1, 2);
    sl->setRowStretch(5, 1);

    // 自定义报表设置
    itemHeight_ = edit("itemHeight", 70);
    customStyle_ = choices("customStyle", QStringLiteral("多种自定义默认小票选择和欣赏"),
                           {{QStringLiteral("样式一"), QStringLiteral("样式一")},
                            {QStringLiteral("样式二"), QStringLiteral("样式二")},
                            {QStringLiteral("样式三"), QStringLiteral("样式三")},
                            {QStringLiteral("样式四"), QStringLiteral("样式四")},
                            {QStringLiteral("样式五"), QStringLiteral("样式五")},
                            {QStringLiteral("样式六"), QStringLiteral("样式六")}},
                           3);
    auto* preview = new QPushButton(QStringLiteral("【预览和自定义默认小票】"));
    preview->setObjectName(QStringLiteral("previewCustom"));
    // The template depends on both the station's language and the chosen style. When
    // customTemplateFor returns no name, the general template ReportTemplates::kCustom opens
    // instead.
    connect(preview, &QPushButton::clicked, this, [this] {
        const QString name =
            ReportTemplates::customTemplateFor(signInState().options().language(), customStyle_->value());
        openTemplate(name.isEmpty() ? ReportTemplates::kCustom : name);
    });
    // The preview button goes into the ChoiceBox's grid at row 2, spanning three columns,
    // left-aligned.
    qobject_cast<QGridLayout*>(customStyle_->layout())->addWidget(preview, 2, 0, 1, 3, Qt::AlignLeft);

    ticketB_ = check("ticketB", QStringLiteral("其他小票1"));
    ticketBPrinterOn_ = check("ticketBPrinterOn", QStringLiteral("其他小票1打印机"));
    ticketBPrinter_ = printerList("ticketBPrinter");
    pairPrinter(ticketBPrinterOn_, ticketBPrinter_);
    ticketC_ = check("ticketC", QStringLiteral("其他小票2"));
    ticketCPrinterOn_ = check("ticketCPrinterOn", QStringLiteral("其他小票2打印机"));
    ticketCPrinter_ = printerList("ticketCPrinter");
    pairPrinter(ticketCPrinterOn_, ticketCPrinter_);
    auto* designB = new QPushButton(QStringLiteral("设计"));
    designB->setObjectName(QStringLiteral("designB"));
    connect(designB, &QPushButton::clicked, this, [this] { openTemplate(ReportTemplates::kTicketB); });
    auto* designC = new QPushButton(QStringLiteral("设计"));
    designC->setObjectName(QStringLiteral("designC"));
    // ticketCType_ is built on a later page. The lambda reads it only when clicked, after every
    // page exists, so the designer opens the kitchen template for the print mode selected at that
    // moment, saved or not.
    connect(designC, &QPushButton::clicked, this,
            [this] { openTemplate(ReportTemplates::kitchenTicketFor(ticketCType_->value())); });
    auto* others = new QGroupBox(QStringLiteral("其他小票及打印机设置，可以用于后厨打印机设置"));
    auto* ol = new QGridLayout(others);
    ol->addWidget(ticketB_, 0, 0);
    ol->addWidget(ticketBPrinterOn_, 0, 1);
    ol->addWidget(ticketBPrinter_, 0, 2);
    ol->addWidget(designB, 0, 3);
    ol->addWidget(ticketC_, 1, 0);
    ol->addWidget(ticketCPrinterOn_, 1, 1);
    ol->addWidget(ticketCPrinter_, 1, 2);
    ol->addWidget(designC, 1, 3);
    ol->setColumnStretch(4, 1);

    auto* custom = new QGroupBox(QStringLiteral("自定义报表设置"));
    auto* cl = new QVBoxLayout(custom);
    cl->addWidget(line({QStringLiteral("自定义报表主项数据高度"), w(itemHeight_), QStringLiteral("像素")}));
    cl->addWidget(customStyle_);
    cl->addWidget(others);
    cl->addStretch(1);

    // Page 0 holds the standard-ticket settings and page 1 the custom-report ones; showStylePage()
    // picks between them.
    stylePages_ = new QStackedWidget;
    stylePages_->setObjectName(QStringLiteral("stylePages"));
    stylePages_->addWidget(standard);
    stylePages_->addWidget(custom);
    // Changing the style swaps the page at once; load() also calls showStylePage() itself after
    // setting the value.
    connect(printStyle_, &ChoiceBox::valueChanged, this, &TFdianming_shezhi::showStylePage);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(printStyle_);
    layout->addWidget(
        note(QStringLiteral("如果您不会使用自定义报表功能，请选择我们为您设计好的普通样式或反馈三联单")));
    layout->addWidget(stylePages_, 1);
    return page;
}

QWidget* TFdianming_shezhi::buildOtherPage1() {
    dispatch_ = choices("dispatch", QStringLiteral("是否需要发货功能"),
                        {{QStringLiteral("需要派工功能"), QStringLiteral("需要")},
                         {QStringLiteral("不需要派工功能，直接就是派工状态"), QStringLiteral("不需要")}},
                        1);

    commission_ = choices("commission", QStringLiteral("提成设置"),
                          {{QStringLiteral("按订单次数提成"), QStringLiteral("次数")},
                           {QStringLiteral("按服务提成"), QStringLiteral("菜品")},
                           {QStringLiteral("按订单个数*送员工提成"), QStringLiteral("送餐员次数")},
                           {QStringLiteral("按服务次数*员工提成"), QStringLiteral("送餐员菜品")}},
                          2);
    // The amount is taken as free text into the form's commissionText; the edit accepts any input.
    commissionAmount_ = edit("commissionAmount", 80);
    auto* cg = qobject_cast<QGridLayout*>(commission_->layout());
    // The amount line and the note are added to the ChoiceBox's grid at rows 2 and 3, each across
    // two columns.
    cg->addWidget(line({QStringLiteral("每次"), w(commissionAmount_), QStringLiteral("元")}), 2, 0, 1, 2);
    cg->addWidget(note(QStringLiteral("员工提成在员工设置里设置")), 3, 0, 1, 2);

    printerType_ = choices("printerType", QStringLiteral("打印机类型"),
                           {{QStringLiteral("普通打印机（安装驱动）"), QStringLiteral("不是")},
                            {QStringLiteral("特殊打印机（不安装驱动）"), QStringLiteral("是")}});
    serialPort_ = new QComboBox;
    serialPort_->setObjectName(QStringLiteral("serialPrinterPort"));
    serialPort_->setEditable(true);
    // Ports com1 to com8 are offered; because the box is editable, any other name can be typed.
    for (int i = 1; i <= 8; ++i) {
        serialPort_->addItem(QStringLiteral("com%1").arg(i));
    }
    serialPortRow_ = line({QStringLiteral("串口："), w(serialPort_)});
    qobject_cast<QGridLayout*>(printerType_->layout())->addWidget(serialPortRow_, 1, 0, 1, 2);
    // The serial-port row shows only for 是 (a printer without a driver); load() repeats this after
    // setting the value.
    connect(printerType_, &ChoiceBox::valueChanged, this,
            [this](const QString& v) { serialPortRow_->setVisible(v == QStringLiteral("是")); });

    language_ = choices("language", QStringLiteral("版本语言"),
                        {{QStringLiteral("简体中文"), QStringLiteral("简体中文")},
                         {QStringLiteral("English(Beta)"), QStringLiteral("英语")}});
    clickMode_ = choices("clickMode", QStringLiteral("点单动作"),
                         {{QStringLiteral("双击图标点单"), QStringLiteral("双击")},
                          {QStringLiteral("单击图标点单"), QStringLiteral("单击")}});
    deliveryMinutes_ = spin("deliveryMinutes", 0, 9999);
    auto* deliveryGroup = new QGroupBox(QStringLiteral("默认上门时间"));
    (new QVBoxLayout(deliveryGroup))
        ->addWidget(line({QStringLiteral("下单的"), w(deliveryMinutes_), QStringLiteral("分钟后")}));
    // The points rule is entered as free text in yuan per point; StoreSettings::read() turns a
    // stored 0, negative or NULL rule into 1.
    points_ = edit("points", 80);
    auto* pointsGroup = new QGroupBox(QStringLiteral("积分设置"));
    (new QVBoxLayout(pointsGroup))->addWidget(line({w(points_), QStringLiteral("元积一分")}));
    priceEditable_ = choices("priceEditable", QStringLiteral("开单时单价是否可以修改"),
                             {{QStringLiteral("可以修改"), QStringLiteral("可以")},
                              {QStringLiteral("不可以修改"), QStringLiteral("不可以")}});

    areaCode_ = edit("areaCode", 80);
    auto* areaCodeGroup = new QGroupBox(QStringLiteral("本地电话区号"));
    auto* areaCodeLayout = new QVBoxLayout(areaCodeGroup);
    areaCodeLayout->addWidget(line({w(areaCode_), QStringLiteral("（如010，不用请留空）")}));
    areaCodeLayout->addWidget(note(QStringLiteral("本地固定电话带不带区号都能找到客户")));

    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    layout->addWidget(dispatch_, 0, 0);
    layout->addWidget(printerType_, 0, 1);
    // The commission box spans rows 1 and 2 to make room for its amount line and note.
    layout->addWidget(commission_, 1, 0, 2, 1);
    layout->addWidget(language_, 1, 1);
    layout->addWidget(clickMode_, 2, 1);
    layout->addWidget(deliveryGroup, 3, 0);
    layout->addWidget(pointsGroup, 3, 1);
    layout->addWidget(priceEditable_, 4, 0);
    layout->addWidget(areaCodeGroup, 4, 1);
    layout->setRowStretch(5, 1);
    return page;
}

QWidget* TFdianming_shezhi::buildOtherPage2() {
    printLogo_ = check("printLogo", QStringLiteral("送餐单使用图片"));
    logo_ = new QLabel;
    logo_->setObjectName(QStringLiteral("logo"));
    // Fixed to the logo size so the page does not resize with the picture.
    logo_->setFixedSize(kLogoSize);
    logo_->setFrameShape(QFrame::Box);
    logo_->setAlignment(Qt::AlignCenter);
    auto* browse = new QPushButton(QStringLiteral("浏览"));
    browse->setObjectName(QStringLiteral("browseLogo"));
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("送餐单店标设置"), QString(),
                                                          QStringLiteral("位图 (*.bmp)"));
        // A cancelled file dialog returns an empty name and leaves the logo as it was.
        if (!file.isEmpty()) {
            replaceLogo(file);
        }
    });
    auto* logoGroup = new QGroupBox(QStringLiteral("送餐单店标设置"));
    auto* lg = new QVBoxLayout(logoGroup);
    lg->addWidget(printLogo_);
    lg->addWidget(logo_);
    lg->addWidget(line({w(browse), QStringLiteral("图片大小：430*60")}));

    ticketCType_ = choices("ticketCType", QStringLiteral("其他小票2打印方式"),
                           {{QStringLiteral("多菜一单"), QStringLiteral("多菜一单")},
                            {QStringLiteral("一菜一单"), QStringLiteral("一菜一单")}});
    halfPrice_ = choices("halfPrice", QStringLiteral("双拼菜价格设置"),
                         {{QStringLiteral("按平均价格计算"), QStringLiteral("平均")},
                          {QStringLiteral("按最高菜品价格计算"), QStringLiteral("最高")}});
    returnRule_ =
        choices("returnRule", QStringLiteral("退菜规则"),
                {{QStringLiteral("规则一：任意修改老菜单数量"), QStringLiteral("任意")},
                 {QStringLiteral("规则二：老菜单数量只能通过退菜功能减少"), QStringLiteral("不任意")}},
                1);
    QLabel* returnNote = note(QStringLiteral("注意：选择规则二后，后厨一菜一单模式只打印新点的菜和新退的菜"));
    // This note stays on one line, unlike the others.
    returnNote->setWordWrap(false);
    qobject_cast<QGridLayout*>(returnRule_->layout())->addWidget(returnNote, 2, 0);
    dineInMode_ = choices("dineInMode", QStringLiteral("堂食点菜模式"),
                          {{QStringLiteral("图标模式"), QStringLiteral("图标")},
                           {QStringLiteral("大按钮形式（适合触摸屏）"), QStringLiteral("按钮")}});

    // Each row is a table number edited in place. A new or edited row reaches the store only
    // through 保存, and a removal only through 删除.
    tables_ = new QListWidget;
    tables_->setObjectName(QStringLiteral("tables"));
    tables_->setMinimumWidth(160);
    auto* add = new QPushButton(QStringLiteral("新增"));
    add->setObjectName(QStringLiteral("addTable"));
    auto* saveTables = new QPushButton(QStringLiteral("保存"));
    saveTables->setObjectName(QStringLiteral("saveTables"));
    auto* remove = new QPushButton(QStringLiteral("删除"));
    remove->setObjectName(QStringLiteral("deleteTable"));
    connect(add, &QPushButton::clicked, this, &TFdianming_shezhi::addTable);
    connect(saveTables, &QPushButton::clicked, this, &TFdianming_shezhi::saveTables);
    connect(remove, &QPushButton::clicked, this, &TFdianming_shezhi::deleteTable);
    auto* tableGroup = new QGroupBox(QStringLiteral("餐台设置"));
    auto* tg = new QGridLayout(tableGroup);
    tg->addWidget(tables_, 0, 0, 4, 1);
    tg->addWidget(add, 0, 1);
    tg->addWidget(saveTables, 1, 1);
    tg->addWidget(remove, 2, 1);
    tg->setRowStretch(3, 1);

    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    layout->addWidget(logoGroup, 0, 0);
    layout->addWidget(tableGroup, 0, 1, 3, 1);
    layout->addWidget(returnRule_, 1, 0);
    auto* small = new QHBoxLayout;
    small->addWidget(ticketCType_);
    small->addWidget(halfPrice_);
    layout->addLayout(small, 2, 0);
    layout->addWidget(dineInMode_, 3, 0);
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(1, 1);
    return page;
}

QWidget* TFdianming_shezhi::buildOtherPage3() {
    cleanupDays_ = spin("cleanupDays", 0, 36500, 80);
    // The day count starts at RecordingCleanup::kDefaultDays. load() does not touch it, so it
    // keeps the last value set while the dialog exists.
    cleanupDays_->setValue(RecordingCleanup::kDefaultDays);
    auto* start = new QPushButton(QStringLiteral("开始"));
    start->setObjectName(QStringLiteral("startCleanup"));
    connect(start, &QPushButton::clicked, this, &TFdianming_shezhi::cleanRecordings);
    auto* group = new QGroupBox(QStringLiteral("录音文件清除"));
    (new QVBoxLayout(group))
        ->addWidget(
            line({QStringLiteral("清除"), w(cleanupDays_), QStringLiteral("天以前的录音文件"), w(start)}));
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch(1);
    return page;
}

void TFdianming_shezhi::showEvent(QShowEvent* event) {
    // Only show events the program causes trigger a reload. Spontaneous ones from the window
    // system, such as restoring a minimised window, keep the edits in progress.
    if (!event->spontaneous()) {
        load();
        tabs_->setCurrentIndex(nextPage_);
        // A requested page applies to one showing only; later showings open on the basic page
        // unless nextPage_ is set again.
        nextPage_ = BasicPage;
    }
    QDialog::showEvent(event);
}

void TFdianming_shezhi::load() {
    try {
        // If reading the row or the table numbers throws, the error is shown and the widgets keep
        // what they held.
        loaded_ = SettingsForm::load(signInState(), StoreSettings::read(dm_.db()));
        loadTables();
    } catch (const DbError& e) {
        Messages::current().error(e.message());
        return;
    }
    const SettingsForm& f = loaded_;
    // Looks up a station entry by its section name; the sections read here are the ones form()
    // writes back.
    const auto s = [&f](const char* section) { return f.station.value(QString::fromUtf8(section)); };

    programTitle_->setText(s("程序名称"));
    display_->setValue(s("主界面显示"));
    // Visibility is set directly as well as through valueChanged, so the boundaries are right even
    // when setValue leaves the value unchanged.
    boundaries_->setVisible(display_->value() == QStringLiteral("上下午"));
    noonBoundary_->setTime(f.noonBoundary);
    eveningBoundary_->setTime(f.eveningBoundary);
    extend_->setChecked(f.extendBusinessDay);
    extensionHour_->setValue(f.extensionHour);
    // Set by hand because textChanged does not fire when the hour already has that value. A stored
    // 0 would otherwise leave the echo empty at the first showing.
    hourEcho_->setText(extensionHour_->text());
    afterSavePrint_->setValue(s("开单后打印"));
    // An empty or non-numeric entry converts to 0, which this spin box clamps to its minimum of 1;
    // a pause of 0 stays 0.
    copies_->setValue(s("默认打印份数").toInt());
    copyPause_->setValue(s("多份数停顿间隔").toInt());
    precision_->setValue(s("计算精度"));
    openDrawer_->setChecked(s("开启钱箱") == QStringLiteral("是"));
    drawerPort_->setCurrentText(s("钱箱端口"));

    printStyle_->setValue(f.row.printStyle);
    showStylePage(printStyle_->value());
    storeName_->setText(f.row.storeName);
    footer1_->setText(f.row.servicePhrase);
    footer2_->setText(f.row.phone);
    footer3_->setText(f.row.webAddress);
    areaCode_->setText(f.row.areaCode);
    leftMargin_->setValue(f.row.leftMargin);
    rightMargin_->setValue(f.row.rightMargin);
    topMargin_->setValue(f.row.topMargin);
    bottomMargin_->setValue(f.row.bottomMargin);
    printWidth_->setValue(f.row.printWidth);
    titleOffset_->setText(f.titleOffsetText);
    addressRegion_->setValue(s("地址打印是否包含地区"));
    printTastes_->setValue(s("口味打印"));
    itemHeight_->setText(f.itemBandHeight);
    customStyle_->setValue(s("默认自定义打印报表样式"));
    ticketB_->setChecked(s("B小票是否打印") == QStringLiteral("是"));
    ticketC_->setChecked(s("C小票是否打印") == QStringLiteral("是"));
    // The installed printers are read once and shared by the three lists.
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    showPrinter(kitchenPrinterOn_, kitchenPrinter_, installed, f.kitchenPrinter.name);
    showPrinter(ticketBPrinterOn_, ticketBPrinter_, installed, f.ticketBPrinter.name);
    showPrinter(ticketCPrinterOn_, ticketCPrinter_, installed, f.ticketCPrinter.name);

    dispatch_->setValue(s("是否需要发货功能"));
    commission_->setValue(f.row.commissionMode);
    commissionAmount_->setText(f.commissionText);
    printerType_->setValue(s("是否串口打印机"));
    serialPortRow_->setVisible(printerType_->value() == QStringLiteral("是"));
    serialPort_->setCurrentText(f.serialPrinterPort);
    language_->setValue(s("版本语言"));
    clickMode_->setValue(s("点菜方式"));
    deliveryMinutes_->setValue(s("默认送餐分钟").toInt());
    points_->setText(f.pointsText);
    priceEditable_->setValue(f.row.priceEditable);

    printLogo_->setChecked(f.row.printLogo);
    loadLogo();
    ticketCType_->setValue(s("C小票类型"));
    halfPrice_->setValue(s("双拼价格"));
    returnRule_->setValue(f.row.returnRule);
    dineInMode_->setValue(s("堂食显示模式"));
}

SettingsForm TFdianming_shezhi::form() const {
    // Starting from loaded_ carries every value without a widget, both row fields and station
    // entries, through to the save unchanged.
    SettingsForm f = loaded_;
    const auto set = [&f](const char* section, const QString& value) {
        f.station.insert(QString::fromUtf8(section), value);
    };
    // Check boxes are stored as 是 or 否, matching the comparisons in load().
    const auto yesNo = [](const QCheckBox* c) {
        return c->isChecked() ? QStringLiteral("是") : QStringLiteral("否");
    };

    set("程序名称", programTitle_->text().trimmed());
    set("主界面显示", display_->value());
    f.noonBoundary = noonBoundary_->time();
    f.eveningBoundary = eveningBoundary_->time();
    f.extendBusinessDay = extend_->isChecked();
    f.extensionHour = extensionHour_->value();
    set("开单后打印", afterSavePrint_->value());
    set("默认打印份数", QString::number(copies_->value()));
    set("多份数停顿间隔", QString::number(copyPause_->value()));
    set("计算精度", precision_->value());
    set("开启钱箱", yesNo(openDrawer_));
    set("钱箱端口", drawerPort_->currentText().trimmed());

    f.row.printStyle = printStyle_->value();
    // Only the program title and the drawer port are trimmed; the ticket texts go in as typed.
    f.row.storeName = storeName_->text();
    f.row.servicePhrase = footer1_->text();
    f.row.phone = footer2_->text();
    f.row.webAddress = footer3_->text();
    f.row.areaCode = areaCode_->text();
    f.row.leftMargin = leftMargin_->value();
    f.row.rightMargin = rightMargin_->value();
    f.row.topMargin = topMargin_->value();
    f.row.bottomMargin = bottomMargin_->value();
    f.row.printWidth = printWidth_->value();
    f.titleOffsetText = titleOffset_->text();
    set("地址打印是否包含地区", addressRegion_->value());
    set("口味打印", printTastes_->value());
    f.kitchenPrinter = printerOf(kitchenPrinterOn_, kitchenPrinter_);
    f.itemBandHeight = itemHeight_->text();
    set("默认自定义打印报表样式", customStyle_->value());
    set("B小票是否打印", yesNo(ticketB_));
    set("C小票是否打印", yesNo(ticketC_));
    f.ticketBPrinter = printerOf(ticketBPrinterOn_, ticketBPrinter_);
    f.ticketCPrinter = printerOf(ticketCPrinterOn_, ticketCPrinter_);

    set("是否需要发货功能", dispatch_->value());
    f.row.commissionMode = commission_->value();
    f.commissionText = commissionAmount_->text();
    set("是否串口打印机", printerType_->value());
    f.serialPrinterPort = serialPort_->currentText();
    set("版本语言", language_->value());
    set("点菜方式", clickMode_->value());
    set("默认送餐分钟", QString::number(deliveryMinutes_->value()));
    f.pointsText = points_->text();
    f.row.priceEditable = priceEditable_->value();

    f.row.printLogo = printLogo_->isChecked();
    set("C小票类型", ticketCType_->value());
    set("双拼价格", halfPrice_->value());
    f.row.returnRule = returnRule_->value();
    set("堂食显示模式", dineInMode_->value());
    return f;
}

void TFdianming_shezhi::save() {
    // The form is built from the widgets on top of loaded_, then checked and written by
    // SettingsSave::save, which reports one of three outcomes.
    const SettingsForm f = form();
    const SettingsSave::Result r = SettingsSave::save(dm_.db(), dm_.storeDir(), f, signInState());
    switch (r.outcome) {
        case SettingsSave::Outcome::Refused:
            // Refused and Failed both leave the dialog open with the edits in place, so they can
            // be corrected and saved again.
            Messages::current().warning(r.message);
            return;
        case SettingsSave::Outcome::Failed:
            Messages::current().error(r.message);
            return;
        case SettingsSave::Outcome::Saved:
            break;
    }
    // What was saved is what the dialog now stands on; the other tickets' lists follow their boxes.
    loaded_ = SettingsForm::load(signInState(), StoreSettings::read(dm_.db()));
    // An unticked box leaves its list with no selection, so the next form() reads no printer name
    // for that ticket.
    if (!ticketBPrinterOn_->isChecked()) {
        ticketBPrinter_->setCurrentIndex(-1);
    }
    if (!ticketCPrinterOn_->isChecked()) {
        ticketCPrinter_->setCurrentIndex(-1);
    }
    // Other windows learn whether dispatch is in use; the value is read from the sign-in state
    // after SettingsSave::save has run.
    emit dispatchFunctionChanged(signInState().options().dispatchUsed());
    Messages::current().info(r.message);
}

QString TFdianming_shezhi::printStyle() const {
    // The style selected in the dialog, saved or not.
    return printStyle_->value();
}

void TFdianming_shezhi::showStylePage(const QString& style) {
    // Any style but 自定义报表 shows page 0.
    stylePages_->setCurrentIndex(style == kCustomStyle ? 1 : 0);
}

void TFdianming_shezhi::loadLogo() {
    const QPixmap picture(LogoFile::path(dm_.storeDir()));
    // A missing or unreadable file gives a null pixmap, and the frame is left empty.
    if (picture.isNull()) {
        logo_->clear();
        return;
    }
    // Worked: an 860*60 picture is shown at 430*30, and a 200*100 one at 120*60.
    logo_->setPixmap(picture.scaled(kLogoSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFdianming_shezhi::replaceLogo(const QString& source) {
    if (LogoFile::replace(dm_.storeDir(), source)) {
        Messages::current().info(LogoFile::kReplaced, LogoFile::kReplacedTitle);
    } else {
        Messages::current().error(LogoFile::kFailed, LogoFile::kFailedTitle);
    }
    // The logo is reloaded whether or not the replacement worked, so the frame shows what the
    // store folder holds.
    loadLogo();
}

void TFdianming_shezhi::cleanRecordings() {
    // The day count is taken from the spin box as shown, and the result is reported in one
    // message.
    const auto result = RecordingCleanup::run(dm_.storeDir(), cleanupDays_->value());
    Messages::current().info(RecordingCleanup::report(result));
}

void TFdianming_shezhi::loadTables() {
    // Cleared first, so reloading after a save does not duplicate rows.
    tables_->clear();
    for (const QString& number : TableNumbers::list(dm_.db())) {
        auto* item = new QListWidgetItem(number, tables_);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
}

void TFdianming_shezhi::addTable() {
    // A blank row is added and opened for editing at once; it exists only in the list until 保存 is
    // pressed.
    auto* item = new QListWidgetItem(QString(), tables_);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    tables_->setCurrentItem(item);
    tables_->editItem(item);
}

void TFdianming_shezhi::saveTables() {
    QStringList numbers;
    for (int i = 0; i < tables_->count(); ++i) {
        // Every row's text is sent, blank ones included; TableNumbers::save decides what to
        // refuse.
        numbers << tables_->item(i)->text();
    }
    try {
        const QString refusal = TableNumbers::save(dm_.db(), numbers);
        // A refusal leaves the list as typed so it can be corrected; only a successful save
        // reloads it from the store.
        if (!refusal.isEmpty()) {
            Messages::current().warning(refusal);
            return;
        }
        loadTables();
    } catch (const DbError& e) {
        Messages::current().error(e.message());
    }
}

void TFdianming_shezhi::deleteTable() {
    QListWidgetItem* item = tables_->currentItem();
    // Nothing happens without a selected row, or when the confirmation is declined.
    if (!item || !Messages::current().confirm(QStringLiteral("确实要进行删除吗？？"))) {
        return;
    }
    try {
        // The store is changed first; the row leaves the list only if that call did not throw.
        TableNumbers::remove(dm_.db(), item->text());
        delete item;
    } catch (const DbError& e) {
        Messages::current().error(e.message());
    }
}

void TFdianming_shezhi::openTemplate(const QString& fileName) {
    // The designer opens over this dialog on the named template in the store folder.
    TemplateDesigner::design(dm_.storeDir(), fileName, this);
}

}  // namespace lanze
