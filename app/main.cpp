#include <QApplication>
#include <QCommandLineParser>

#include "app/QtTranslations.h"
#include "app/SignInState.h"
#include "app/TDM.h"
#include "app/ui/KnownWindows.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/WindowRegistry.h"
#include "core/db/DbError.h"
#include "core/report/ui/ReportPreview.h"
#include "core/store/StoreFiles.h"
#include "signin/ui/Tlogin.h"

using namespace lanze;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lanze"));
    signInState().programTitle = SignInState::kStartTitle;

    QCommandLineParser args;
    args.setApplicationDescription(SignInState::kStartTitle);
    args.addHelpOption();
    const QCommandLineOption home(QStringLiteral("home"), QStringLiteral("店铺数据目录"),
                                  QStringLiteral("DIR"));
    args.addOption(home);
    args.process(app);

    // Chinese until the sign-in reads the station's language, so even a start-up failure box says 确定.
    if (!QtTranslations::apply(QString())) {
        qWarning("Qt's Chinese translations are not installed: standard buttons stay in English");
    }
    MessageBoxes boxes;
    Messages::install(&boxes);
    ReportPreview::install();

    // The store folder comes from the raw bytes of the command line and the environment, so a path that
    // is not valid text is refused instead of being read as another folder.
    QString storeDir;
    try {
        storeDir = StoreFiles::resolveHome(StoreFiles::rawOption(argc, argv, "home"));
    } catch (const DbError& e) {
        qWarning().noquote() << e.message();
        Messages::current().warning(e.message());
        return 1;
    }

    TDM dm(storeDir);
    const TDM::StartResult started = dm.start();
    if (!started.connected) {
        qWarning().noquote() << started.connectionError;
        Messages::current().warning(dm.connectionFailureText(started));
        return 1;
    }
    if (started.createdStore) {
        qInfo().noquote() << dm.createdStoreText();
        Messages::current().info(dm.createdStoreText());
    }
    if (!started.upgradeError.isEmpty()) {
        Messages::current().error(started.upgradeError);
    }

    WindowRegistry windows;
    WindowRegistry::install(&windows);
    registerKnownWindows(windows, dm.db());

    // Closing the sign-in dialog ends the program; a successful sign-in has shown the main window.
    Tlogin login(dm.db(), windows, dm.storeDir());
    if (login.exec() != QDialog::Accepted) {
        return 0;
    }
    return QApplication::exec();
}
