/*
 * Drives the program's registered main window in a test. Its phone and code boxes open order
 * windows through the OrderWindowOpener child. Its first showing offers, in a modal dialog, to
 * reopen carts left behind. The fixture builds a sign-in state with every right set and registers
 * the known windows. The test answers the dialog through whenModalOpens, which must be armed
 * before show because the dialog appears during the show sequence.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/SignInState.h"
#include "app/ui/KnownWindows.h"
#include "app/ui/WindowRegistry.h"
#include "board/ui/Tmain.h"
#include "core/Messages.h"
#include "core/store/SkinFile.h"
#include "orders/CartKey.h"
#include "orders/CartStore.h"
#include "orders/ui/OrderWindowOpener.h"
#include "settings/StationSettings.h"
#include "tests/orders/OrderFixture.h"
#include "tests/support/WindowDriver.h"

using namespace lanze;
using namespace lanze::test;

namespace {

// The offer comes once the main window's show sequence is through: wait for its box to be up.
void whenModalOpens(std::function<void(QDialog*)> action) {
    // The timer is heap-allocated with no parent, so it outlives this call. It deletes itself once
    // it has acted on a dialog.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // This polls every 10 ms until some dialog is the active modal widget, then runs the action
    // exactly once.
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(d);
            // If the action left the dialog open, it is rejected so the main window's show
            // sequence can go on.
            if (d->isVisible()) {
                d->reject();
            }
        }
    });
    timer->start();
}

// The main window as the program registers it: its quick-order box opens the call windows, and its
// first showing offers back the carts a crash left.
class QuickOrderBoxTest : public OrderStoreTest {
  protected:
    void SetUp() override {
        OrderStoreTest::SetUp();
        // A skipped engine leaves no registry, and TearDown's null check relies on that.
        if (IsSkipped()) {
            return;
        }
        SkinFile::ensure(store->folder());
        signInState() = SignInState{};
        signInState().station = StationSettings(store->folder()).readAll();
        // Each rights string becomes 31 '1' characters, so no window is hidden or refused for lack
        // of a right.
        for (QString& r : signInState().rights) {
            r = QString(31, QLatin1Char('1'));
        }
        windows = std::make_unique<WindowRegistry>();
        registerKnownWindows(*windows, db());
    }
    void TearDown() override {
        if (windows) {
            // The main window is deleted explicitly before the registry goes, and the shared
            // sign-in state is reset so the next test starts clean.
            delete windows->window(WindowRegistry::kMainWindow);
            windows.reset();
        }
        signInState() = SignInState{};
    }

    MessageRecorder messages;
    std::unique_ptr<WindowRegistry> windows;
};

TEST_P(QuickOrderBoxTest, TheBoxOpensOneWindowPerNumberAndTheFirstShowOffersLostCartsBack) {
    const qint64 rice = addItem(QStringLiteral("炒饭"), "10", "0", QString(), 1);
    // An open cart keyed to a phone number is what the first show finds and offers back.
    const QString lost = CartStore::open(db(), CartKey::thisStation(), QStringLiteral("13966667777"));
    Cart(db(), lost).addItem(rice);

    auto* main = windows->window<Tmain>(WindowRegistry::kMainWindow);
    ASSERT_NE(main, nullptr);
    main->setStoreDir(store->folder());
    auto* opener = main->findChild<OrderWindowOpener*>(QStringLiteral("OrderWindowOpener"));
    ASSERT_NE(opener, nullptr);

    bool offered = false;
    whenModalOpens([&](QDialog* d) {
        offered = d->findChild<QLabel*>(QStringLiteral("购物车内容"))
                      ->text()
                      .contains(QStringLiteral("13966667777"));
        // Choosing reopen should give exactly one order window, keyed to that cart.
        click(d, QStringLiteral("重新打开"));
    });
    main->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return offered; }, 5000));
    ASSERT_EQ(opener->windows().size(), 1);
    EXPECT_EQ(opener->windows().first()->cartKey(), lost);

    auto* phone = main->findChild<QLineEdit*>(QStringLiteral("phoneNumber"));
    phone->setText(QStringLiteral("13911112222"));
    QTest::keyClick(phone, Qt::Key_Return);
    // The same number typed with dashes opens no second window, as the size of 2 after both
    // entries shows.
    phone->setText(QStringLiteral("139-1111-2222"));
    QTest::keyClick(phone, Qt::Key_Return);
    ASSERT_EQ(opener->windows().size(), 2);
    EXPECT_EQ(opener->mostRecent()->windowTitle(), QStringLiteral("快速手工开单：13911112222"));

    auto* code = main->findChild<QLineEdit*>(QStringLiteral("manualCode"));
    // A manual code opens its own window, titled with that code.
    code->setText(QStringLiteral("B02"));
    QTest::keyClick(code, Qt::Key_Return);
    ASSERT_EQ(opener->windows().size(), 3);
    EXPECT_EQ(opener->mostRecent()->windowTitle(), QStringLiteral("订单：手工编码：B02"));

    // Shown again (after a minimise, say): nothing is offered twice.
    main->hide();
    // A second show must not raise the offer again, so the window count stays at 3 after a short
    // wait.
    main->show();
    QTest::qWait(50);
    EXPECT_EQ(opener->windows().size(), 3);
}

INSTANTIATE_ENGINES(QuickOrderBoxTest);

}  // namespace
