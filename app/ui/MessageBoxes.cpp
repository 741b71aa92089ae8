#include "app/ui/MessageBoxes.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "app/SignInState.h"

namespace lanze {

namespace {
QString titleOr(const QString& title) {
    if (!title.isEmpty()) {
        return title;
    }
    const QString& program = signInState().programTitle;
    return program.isEmpty() ? SignInState::kStartTitle : program;
}

QWidget* parentWindow() {
    return QApplication::activeWindow();
}

// A message box wraps its text at a width of its own choosing, which breaks a line of a sentence in
// the middle of a word ("选择成" / "空的"). Each line the text was written with is kept whole when it
// fits in two thirds of the screen; only a longer one wraps.
void keepLinesWhole(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label) {
        return;
    }
    label->ensurePolished();  // the skin's font
    const QFontMetrics fm(label->font());
    int widest = 0;
    for (const QString& line : box.text().split(QLatin1Char('\n'))) {
        widest = qMax(widest, fm.horizontalAdvance(line));
    }
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const int limit = screen ? screen->availableGeometry().width() * 2 / 3 : 800;
    label->setMinimumWidth(qMin(widest + 2, limit));
}

QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString& title, const QString& text,
                                QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) {
    QMessageBox box(icon, titleOr(title), text, buttons, parentWindow());
    if (defaultButton != QMessageBox::NoButton) {
        box.setDefaultButton(defaultButton);
    }
    keepLinesWhole(box);
    box.exec();
    return box.standardButton(box.clickedButton());
}
}  // namespace

void MessageBoxes::info(const QString& text, const QString& title) {
    ask(QMessageBox::Information, title, text, QMessageBox::Ok);
}

void MessageBoxes::warning(const QString& text, const QString& title) {
    ask(QMessageBox::Warning, title, text, QMessageBox::Ok);
}

bool MessageBoxes::confirm(const QString& text) {
    return ask(QMessageBox::Question, QString(), text, QMessageBox::Ok | QMessageBox::Cancel,
               QMessageBox::Cancel) == QMessageBox::Ok;
}

void MessageBoxes::error(const QString& text, const QString& title) {
    ask(QMessageBox::Critical, title, text, QMessageBox::Ok);
}

Messages::SaveChoice MessageBoxes::askToSave(const QString& text) {
    QMessageBox box(QMessageBox::Question, titleOr(QString()), text, QMessageBox::NoButton, parentWindow());
    QPushButton* save = box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("不保存"), QMessageBox::DestructiveRole);
    QPushButton* stay = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(stay);
    keepLinesWhole(box);
    box.exec();
    if (box.clickedButton() == save) {
        return SaveChoice::Save;
    }
    return box.clickedButton() == discard ? SaveChoice::Discard : SaveChoice::Stay;
}

}  // namespace lanze
