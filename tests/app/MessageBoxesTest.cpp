#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cerrno>

#include "app/ui/MessageBoxes.h"
#include "core/devices/CashDrawer.h"

using namespace lanze;

namespace {

struct ShownLabel {
    int width = -1;
    QString text;
};

// Shows an error box and reads its text label while it is open.
ShownLabel errorLabel(const QString& text) {
    ShownLabel shown;
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box";
            return;
        }
        if (const char* shots = getenv("LANZE_SCREENSHOTS")) {
            box->grab().save(QDir(QString::fromUtf8(shots)).filePath(QStringLiteral("error-box.png")));
        }
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (label) {
            shown.width = label->contentsRect().width();
            shown.text = label->text();
        }
        box->accept();
    });
    MessageBoxes().error(text);
    return shown;
}

}  // namespace

// The drawer's error reads as written: the fixed sentence on its first line, whole, and the reason on
// the next; the box does not break the sentence in the middle of a word at a width of its own.
TEST(MessageBoxes, ALineOfTheTextStaysWholeWhenItFitsTheScreen) {
    const QString text = CashDrawer::failureText(ENOENT);
    const ShownLabel shown = errorLabel(text);
    EXPECT_EQ(shown.text, text);
    const QFontMetrics fm(QApplication::font("QLabel"));
    EXPECT_GE(shown.width, fm.horizontalAdvance(text.split(QLatin1Char('\n')).first()));

    // A line wider than the screen allows still wraps instead of pushing the box off the screen.
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
    const ShownLabel longLine = errorLabel(QString(400, QChar(0x5B57)));
    EXPECT_LE(longLine.width, screen * 2 / 3 + 2);
}
