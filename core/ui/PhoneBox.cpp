#include "core/ui/PhoneBox.h"

#include <QRegularExpressionValidator>

#include "core/text/PhoneNumber.h"

namespace lanze {

PhoneBox::PhoneBox(QWidget* parent) : QLineEdit(parent) {
    setValidator(new QRegularExpressionValidator(QRegularExpression(PhoneNumber::typedPattern()), this));
    setMaxLength(PhoneNumber::kMaxTyped);
}

QString PhoneBox::number() const {
    return PhoneNumber::normalise(text());
}

QSize PhoneBox::sizeHint() const {
    // The line edit's own hint is seventeen 'x' wide with its frame, margins and the style's padding
    // around them; the digits take the place of the 'x's, and the cursor gets its pixel.
    QSize hint = QLineEdit::sizeHint();
    const QFontMetrics fm(font());
    const int digits = fm.horizontalAdvance(QString(PhoneNumber::kShownDigits, QLatin1Char('0'))) + 1;
    hint.setWidth(hint.width() - fm.horizontalAdvance(QLatin1Char('x')) * 17 + digits);
    return hint;
}

QSize PhoneBox::minimumSizeHint() const {
    return QSize(sizeHint().width(), QLineEdit::minimumSizeHint().height());
}

}  // namespace lanze
