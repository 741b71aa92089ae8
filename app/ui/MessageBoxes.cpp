#include "app/ui/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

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
}  // namespace

void MessageBoxes::info(const QString& text, const QString& title) {
    QMessageBox::information(parentWindow(), titleOr(title), text);
}

void MessageBoxes::warning(const QString& text, const QString& title) {
    QMessageBox::warning(parentWindow(), titleOr(title), text);
}

bool MessageBoxes::confirm(const QString& text) {
    return QMessageBox::question(parentWindow(), titleOr(QString()), text,
                                 QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Ok;
}

void MessageBoxes::error(const QString& text, const QString& title) {
    QMessageBox::critical(parentWindow(), titleOr(title), text);
}

Messages::SaveChoice MessageBoxes::askToSave(const QString& text) {
    QMessageBox box(QMessageBox::Question, titleOr(QString()), text, QMessageBox::NoButton, parentWindow());
    QPushButton* save = box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("不保存"), QMessageBox::DestructiveRole);
    QPushButton* stay = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(stay);
    box.exec();
    if (box.clickedButton() == save) {
        return SaveChoice::Save;
    }
    return box.clickedButton() == discard ? SaveChoice::Discard : SaveChoice::Stay;
}

}  // namespace lanze
