#include "app/ui/KnownWindows.h"

#include "app/SignInState.h"
#include "app/TDM.h"
#include "app/ui/WindowRegistry.h"
#include "board/BusinessDay.h"
#include "board/ui/Tabout.h"
#include "board/ui/Tmain.h"
#include "callin/CallDevices.h"
#include "callin/CallRouter.h"
#include "callin/ui/Tlaidian_jilu.h"
#include "catalogue/ui/TFzhonglei_shezhi.h"
#include "catalogue/ui/Tcaidan_guanli.h"
#include "catalogue/ui/Tfcaigou_guanli.h"
#include "catalogue/ui/Tfcaigou_leibie.h"
#include "catalogue/ui/Tfcaipin_add.h"
#include "catalogue/ui/Tmenu_add.h"
#include "core/Messages.h"
#include "core/db/DbError.h"
#include "customers/ui/TFhuifang_chaxun.h"
#include "customers/ui/TFjingri_shengri.h"
#include "customers/ui/TFkehu_huifang.h"
#include "customers/ui/TFkehu_leixing.h"
#include "customers/ui/TFkehu_zhuizong.h"
#include "customers/ui/TFkhlx_add.h"
#include "customers/ui/TFqvyu_add.h"
#include "customers/ui/Tkehu_add.h"
#include "customers/ui/Tkehu_list.h"
#include "customers/ui/Tpeisongyuan_add.h"
#include "customers/ui/Tpeisongyuan_list.h"
#include "customers/ui/Tqvyu_shezhi.h"
#include "membership/ui/TFchongzhi_jilu.h"
#include "membership/ui/TFjifen_duihuan.h"
#include "membership/ui/TFjifen_duihuan_chaxun.h"
#include "membership/ui/TFjifen_duihuan_shangpin.h"
#include "membership/ui/TFzhanghu_chongzhi.h"
#include "orders/ui/OrderWindowOpener.h"
#include "orders/ui/TFdingdan_xiugai.h"
#include "orders/ui/TFkouwei_bianji.h"
#include "orders/ui/TFtuicai.h"
#include "orders/ui/TFyouhui_shiduan.h"
#include "orders/ui/Tfkouwei_shezhi.h"
#include "orders/ui/Txiaoshou.h"
#include "orders/ui/Txiaoshou_tangshi.h"
#include "orders/ui/Txiaoshou_tiaoma.h"
#include "purchasing/ui/TFcaigou_jinhuo.h"
#include "purchasing/ui/TFcaigou_tuihuo.h"
#include "purchasing/ui/TFchengpin_ruku.h"
#include "reports/ui/TFkehu_xiaofei.h"
#include "reports/ui/TFrixiaoshou_huizong.h"
#include "reports/ui/TFxiaoshou_huizong.h"
#include "reports/ui/Tchaxun.h"
#include "reports/ui/TimeBandWindow.h"
#include "settings/StoreCompaction.h"
#include "settings/ui/TFdianming_shezhi.h"
#include "settings/ui/TFgongzuo_moshi.h"
#include "settings/ui/TFshujv_chushihua.h"
#include "settings/ui/Tshujv_guanli.h"
#include "settlement/ui/BatchOrdersWindow.h"
#include "settlement/ui/CollectionWindow.h"
#include "settlement/ui/ReversalWindows.h"
#include "settlement/ui/TFshanchu_chaxun.h"
#include "settlement/ui/TFsongcan_jiezhang.h"
#include "settlement/ui/Tdangri_yeji.h"
#include "settlement/ui/Tfahuo.h"
#include "settlement/ui/Tqiandan_chaxun.h"
#include "signin/ui/TFchushihua_mima_xiugai.h"
#include "signin/ui/Tcaozuoyuan_add.h"
#include "signin/ui/Tcaozuoyuan_list.h"
#include "signin/ui/Txiugai_mima.h"
#include "sms/SenderSwitch.h"
#include "sms/SmsSender.h"
#include "sms/ui/TFduanxin_fasong.h"
#include "sms/ui/TFduanxin_fasong_xiangxi.h"
#include "sms/ui/TFduanxin_zhanghu.h"

namespace lanze {

void registerKnownWindows(WindowRegistry& windows, Database& db) {
    // The main window keeps the list of open call windows: its quick-order box opens them, and once
    // it is shown the carts of lost order windows are offered back. The caller-ID devices start when
    // its show sequence comes to them, and route their calls to the same list.
    windows.add(QStringLiteral("Tmain"), [&windows, &db](QWidget* parent) {
        auto* main = new Tmain(db, windows, parent);
        auto* opener = new OrderWindowOpener(db, main);
        opener->setObjectName(QStringLiteral("OrderWindowOpener"));
        auto* router = new CallRouter(db, *opener, opener);
        router->setObjectName(QStringLiteral("CallRouter"));
        QObject::connect(router, &CallRouter::quickOrderNumber, main, &Tmain::setQuickOrderPhone);
        auto* devices = new CallDevices(db, main->storeDir(), *router, router);
        devices->setObjectName(QStringLiteral("CallDevices"));
        QObject::connect(devices, &CallDevices::statusText, main, &Tmain::setCallerIdStatus);
        QObject::connect(main, &Tmain::devicesStartWanted, devices, [main, devices] {
            const SignInState& state = signInState();
            CallDevices::Choice choice;
            choice.callerIdMode = state.callerIdMode;
            choice.callerIdDevice = state.callerIdDevice;
            choice.serialPort = state.serialPort;
            choice.recordingLines = state.recordingLines;
            choice.options = state.options();
            devices->setStoreDir(main->storeDir());
            devices->start(choice);
        });
        main->setHandler(MainAction::QuickOrderByPhone, [main, opener](const CommandOrders&) {
            // The box is left holding the number as it keys the window (its leading 0 off).
            if (Txiaoshou2* w = opener->openQuickPhone(main->quickOrderPhone())) {
                main->setQuickOrderPhone(w->request().callerNumber);
            }
        });
        main->setHandler(MainAction::QuickOrderByCode, [main, opener](const CommandOrders&) {
            opener->openManualCode(main->quickOrderCode());
        });
        QObject::connect(main, &Tmain::leftCartsOfferWanted, opener,
                         [main, opener] { opener->offerLeftovers(main); });
        // The text-message sender: one queued message a second while an account is set up; the
        // account dialog switches the timer on and off.
        auto* sms = new SmsSender(db, main);
        sms->setObjectName(QStringLiteral("SmsSender"));
        QObject::connect(&main->smsTimer(), &QTimer::timeout, sms, &SmsSender::tick);
        QObject::connect(sms, &SmsSender::stopWanted, main, [main] { main->smsTimer().stop(); });
        QObject::connect(&SenderSwitch::hub(), &SenderSwitch::onWanted, main,
                         [main] { main->smsTimer().start(); });
        QObject::connect(&SenderSwitch::hub(), &SenderSwitch::offWanted, main,
                         [main] { main->smsTimer().stop(); });
        // 数据库压缩修复工具: the store in use, then the board read again as 查询 reads it.
        main->setHandler(MainAction::Compact, [main, &db](const CommandOrders&) {
            if (!maintenanceAllowed()) {
                return;
            }
            try {
                StoreCompaction::run(db);
            } catch (const DbError& e) {
                Messages::current().error(StoreCompaction::kFailed + QLatin1Char('\n') + e.message());
                return;
            }
            Messages::current().info(StoreCompaction::kDone);
            main->search();
        });
        return main;
    });
    // The delivery order window: one for the run, opened by "销售开单", "订单开单F1" and the customer
    // list's "直接开单".
    windows.add(QStringLiteral("Txiaoshou"), [&db](QWidget* parent) { return new Txiaoshou(db, parent); });
    // The dine-in and counter windows, made once and shown again for every order.
    windows.add(QStringLiteral("Txiaoshou_tangshi"),
                [&db](QWidget* parent) { return new Txiaoshou_tangshi(db, parent); });
    windows.add(QStringLiteral("Txiaoshou_tiaoma"),
                [&db](QWidget* parent) { return new Txiaoshou_tiaoma(db, parent); });
    windows.add(QStringLiteral("Tcaozuoyuan_list"),
                [&db](QWidget* parent) { return new Tcaozuoyuan_list(db, parent); });
    windows.add(QStringLiteral("Tcaozuoyuan_add"),
                [&db](QWidget* parent) { return new Tcaozuoyuan_add(db, std::nullopt, parent); });
    windows.add(QStringLiteral("Txiugai_mima"),
                [&db](QWidget* parent) { return new Txiugai_mima(db, parent); });
    windows.add(QStringLiteral("TFchushihua_mima_xiugai"),
                [&db](QWidget* parent) { return new TFchushihua_mima_xiugai(db, parent); });
    windows.add(QStringLiteral("Tabout"), [](QWidget* parent) { return new Tabout(parent); });
    // Maintenance acts on the store in use; backup and restore write to the main window's operation log.
    const auto mainLog = [&windows] {
        Tmain* main = windows.window<Tmain>(WindowRegistry::kMainWindow);
        return [main](const QString& entry) {
            QString error;
            if (!main->operationLog().add(entry, &error)) {
                Messages::current().warning(error);
            }
        };
    };
    windows.add(QStringLiteral("Tshujv_guanli"), [&windows, &db, mainLog](QWidget* parent) {
        return new Tshujv_guanli(db, windows.window<Tmain>(WindowRegistry::kMainWindow)->storeDir(),
                                 mainLog(), parent);
    });
    windows.add(QStringLiteral("TFshujv_chushihua"), [&windows, &db, mainLog](QWidget* parent) {
        return new TFshujv_chushihua(db, windows.window<Tmain>(WindowRegistry::kMainWindow)->storeDir(),
                                     mainLog(), parent);
    });
    windows.add(QStringLiteral("TFgongzuo_moshi"), [&windows](QWidget* parent) {
        return new TFgongzuo_moshi(windows.window<Tmain>(WindowRegistry::kMainWindow)->storeDir(), parent);
    });
    // The settings dialog works on the data module's store folder as well as its database.
    if (TDM* dm = TDM::instance()) {
        windows.add(QStringLiteral("TFdianming_shezhi"),
                    [dm](QWidget* parent) { return new TFdianming_shezhi(*dm, parent); });
        // The top-up dialog reads its receipt template from the store folder.
        windows.add(QStringLiteral("TFzhanghu_chongzhi"), [dm, &db](QWidget* parent) {
            return new TFzhanghu_chongzhi(db, dm->storeDir(), parent);
        });
    }
    // The customer list and its long-lived editor; the list's top-up reads its receipt template from
    // the store folder.
    // The call history plays the recordings kept under the store folder.
    windows.add(QStringLiteral("Tlaidian_jilu"), [&db](QWidget* parent) {
        TDM* dm = TDM::instance();
        return new Tlaidian_jilu(db, dm ? dm->storeDir() : QString(), parent);
    });
    windows.add(QStringLiteral("Tkehu_add"), [&db](QWidget* parent) { return new Tkehu_add(db, parent); });
    windows.add(QStringLiteral("Tkehu_list"), [&windows, &db](QWidget* parent) {
        TDM* dm = TDM::instance();
        return new Tkehu_list(db, dm ? dm->storeDir() : QString(),
                              windows.window<Tkehu_add>(QStringLiteral("Tkehu_add")), parent);
    });
    windows.add(QStringLiteral("TFchongzhi_jilu"),
                [&db](QWidget* parent) { return new TFchongzhi_jilu(db, parent); });
    // Points: the exchange, its history and the gifts.
    windows.add(QStringLiteral("TFjifen_duihuan"),
                [&db](QWidget* parent) { return new TFjifen_duihuan(db, parent); });
    windows.add(QStringLiteral("TFjifen_duihuan_chaxun"),
                [&db](QWidget* parent) { return new TFjifen_duihuan_chaxun(db, parent); });
    windows.add(QStringLiteral("TFjifen_duihuan_shangpin"),
                [&db](QWidget* parent) { return new TFjifen_duihuan_shangpin(db, parent); });
    // Text messages: the gateway account, composing, and the sending log.
    windows.add(QStringLiteral("TFduanxin_zhanghu"),
                [&db](QWidget* parent) { return new TFduanxin_zhanghu(db, parent); });
    // The compose window stands on its own, owned by no other window; the registry deletes it.
    windows.add(QStringLiteral("TFduanxin_fasong"),
                [&db](QWidget*) { return new TFduanxin_fasong(db, nullptr); });
    windows.add(QStringLiteral("TFduanxin_fasong_xiangxi"),
                [&db](QWidget* parent) { return new TFduanxin_fasong_xiangxi(db, parent); });
    // Customer follow-up: return visits, their search, a customer's orders and today's birthdays.
    windows.add(QStringLiteral("TFkehu_huifang"),
                [&db](QWidget* parent) { return new TFkehu_huifang(db, parent); });
    windows.add(QStringLiteral("TFhuifang_chaxun"),
                [&db](QWidget* parent) { return new TFhuifang_chaxun(db, parent); });
    windows.add(QStringLiteral("TFkehu_zhuizong"),
                [&db](QWidget* parent) { return new TFkehu_zhuizong(db, parent); });
    windows.add(QStringLiteral("TFjingri_shengri"),
                [&db](QWidget* parent) { return new TFjingri_shengri(db, parent); });
    // The stock windows print their documents from the store folder's receipt templates.
    windows.add(QStringLiteral("TFcaigou_jinhuo"), [&db](QWidget* parent) {
        TDM* dm = TDM::instance();
        return new TFcaigou_jinhuo(db, dm ? dm->storeDir() : QString(), parent);
    });
    windows.add(QStringLiteral("TFchengpin_ruku"), [&db](QWidget* parent) {
        TDM* dm = TDM::instance();
        return new TFchengpin_ruku(db, dm ? dm->storeDir() : QString(), parent);
    });
    windows.add(QStringLiteral("TFcaigou_tuihuo"), [&db](QWidget* parent) {
        TDM* dm = TDM::instance();
        return new TFcaigou_tuihuo(db, dm ? dm->storeDir() : QString(), parent);
    });

    // Lookup tables. The two list windows use the program's long-lived editors.
    windows.add(QStringLiteral("TFkhlx_add"), [](QWidget* parent) { return new TFkhlx_add(parent); });
    windows.add(QStringLiteral("TFkehu_leixing"), [&windows, &db](QWidget* parent) {
        return new TFkehu_leixing(db, windows.window<TFkhlx_add>(QStringLiteral("TFkhlx_add")), parent);
    });
    windows.add(QStringLiteral("Tpeisongyuan_add"),
                [](QWidget* parent) { return new Tpeisongyuan_add(parent); });
    windows.add(QStringLiteral("Tpeisongyuan_list"), [&windows, &db](QWidget* parent) {
        return new Tpeisongyuan_list(db, windows.window<Tpeisongyuan_add>(QStringLiteral("Tpeisongyuan_add")),
                                     parent);
    });
    windows.add(QStringLiteral("Tqvyu_shezhi"),
                [&db](QWidget* parent) { return new Tqvyu_shezhi(db, parent); });
    windows.add(QStringLiteral("TFqvyu_add"), [&db](QWidget* parent) { return new TFqvyu_add(db, parent); });
    windows.add(QStringLiteral("TFkouwei_bianji"),
                [&db](QWidget* parent) { return new TFkouwei_bianji(db, parent); });
    windows.add(QStringLiteral("TFdingdan_xiugai"),
                [&db](QWidget* parent) { return new TFdingdan_xiugai(db, parent); });
    windows.add(QStringLiteral("TFtuicai"), [](QWidget* parent) { return new TFtuicai(parent); });
    windows.add(QStringLiteral("TFyouhui_shiduan"),
                [&db](QWidget* parent) { return new TFyouhui_shiduan(db, parent); });
    windows.add(QStringLiteral("Tfkouwei_shezhi"),
                [&db](QWidget* parent) { return new Tfkouwei_shezhi(db, parent); });
    windows.add(QStringLiteral("TFzhonglei_shezhi"),
                [&db](QWidget* parent) { return new TFzhonglei_shezhi(db, parent); });

    // Settlement: dispatch, collection, credit bills and the workers' cash-up. The collection window
    // reaches the cash-up of the order's worker.
    windows.add(QStringLiteral("Tfahuo"), [&db](QWidget* parent) { return new Tfahuo(db, parent); });
    windows.add(QStringLiteral("TFfahuo_chengpi"),
                [&db](QWidget* parent) { return new TFfahuo_chengpi(db, parent); });
    windows.add(QStringLiteral("TFsongcan_jiezhang"),
                [&db](QWidget* parent) { return new TFsongcan_jiezhang(db, parent); });
    windows.add(QStringLiteral("Tshoukuan"), [&windows, &db](QWidget* parent) {
        auto* w = new Tshoukuan(db, parent);
        QObject::connect(w, &CollectionWindow::cashUpWanted, w, [&windows](const QString& worker) {
            if (auto* c = windows.window<TFsongcan_jiezhang>(QStringLiteral("TFsongcan_jiezhang"))) {
                c->openFor(worker, BusinessDay::today(signInState().options().businessDayExtension()));
                c->exec();
            }
        });
        return w;
    });
    windows.add(QStringLiteral("TFshoukuan_chengpi"),
                [&db](QWidget* parent) { return new TFshoukuan_chengpi(db, parent); });
    windows.add(QStringLiteral("Tfqiandan_shoukuan"),
                [&db](QWidget* parent) { return new Tfqiandan_shoukuan(db, parent); });
    windows.add(QStringLiteral("Tqiandan_chaxun"), [&windows, &db](QWidget* parent) {
        return new Tqiandan_chaxun(
            db, windows.window<Tfqiandan_shoukuan>(QStringLiteral("Tfqiandan_shoukuan")), parent);
    });
    // The reversals of an order and the deletion log they fill.
    windows.add(QStringLiteral("Ttuihuo"), [&db](QWidget* parent) { return new Ttuihuo(db, parent); });
    windows.add(QStringLiteral("Ttuikuan"), [&db](QWidget* parent) { return new Ttuikuan(db, parent); });
    windows.add(QStringLiteral("Ttuidan"), [&db](QWidget* parent) { return new Ttuidan(db, parent); });
    windows.add(QStringLiteral("TFshanchu_chaxun"),
                [&db](QWidget* parent) { return new TFshanchu_chaxun(db, parent); });
    windows.add(QStringLiteral("Tdangri_yeji"),
                [&db](QWidget* parent) { return new Tdangri_yeji(db, parent); });
    windows.add(QStringLiteral("TFxiaoshou_huizong"),
                [&db](QWidget* parent) { return new TFxiaoshou_huizong(db, parent); });
    windows.add(QStringLiteral("TFrixiaoshou_huizong"),
                [&db](QWidget* parent) { return new TFrixiaoshou_huizong(db, parent); });
    windows.add(QStringLiteral("Tchaxun"), [&db](QWidget* parent) { return new Tchaxun(db, parent); });
    // A worker's details are opened from Tchaxun's row with that worker and period, one window each;
    // there is none to open by name alone.
    windows.add(QStringLiteral("Tticheng_mingxi"), [](QWidget*) -> QWidget* { return nullptr; });
    windows.add(QStringLiteral("TFdiandan_shijian_tongji"),
                [&db](QWidget* parent) { return new TFdiandan_shijian_tongji(db, parent); });
    windows.add(QStringLiteral("TFsongcan_shijian_tongji"),
                [&db](QWidget* parent) { return new TFsongcan_shijian_tongji(db, parent); });
    windows.add(QStringLiteral("TFkehu_xiaofei_chaxun"),
                [&db](QWidget* parent) { return new TFkehu_xiaofei_chaxun(db, parent); });
    windows.add(QStringLiteral("TFkehu_xiaofei_huizong"),
                [&db](QWidget* parent) { return new TFkehu_xiaofei_huizong(db, parent); });

    // Purchase goods: the list with the program's long-lived editor, and their categories.
    windows.add(QStringLiteral("Tfcaipin_add"),
                [&db](QWidget* parent) { return new Tfcaipin_add(db, parent); });
    windows.add(QStringLiteral("Tfcaigou_guanli"), [&windows, &db](QWidget* parent) {
        return new Tfcaigou_guanli(db, windows.window<Tfcaipin_add>(QStringLiteral("Tfcaipin_add")), parent);
    });
    windows.add(QStringLiteral("Tfcaigou_leibie"),
                [&db](QWidget* parent) { return new Tfcaigou_leibie(db, parent); });
    // The item list and its long-lived editor.
    windows.add(QStringLiteral("Tmenu_add"), [&db](QWidget* parent) { return new Tmenu_add(db, parent); });
    windows.add(QStringLiteral("Tcaidan_guanli"), [&windows, &db](QWidget* parent) {
        return new Tcaidan_guanli(db, windows.window<Tmenu_add>(QStringLiteral("Tmenu_add")), parent);
    });
}

}  // namespace lanze
