#pragma once

#include <QLineEdit>

namespace lanze {

// A box for one telephone number: it takes only what a number holds (digits, '+', '-', blanks and
// brackets) and is never narrower than a thirteen-digit number in its own font and style, whatever
// the skin does to fonts and padding. What it holds becomes a key or a lookup through number().
class PhoneBox : public QLineEdit {
    Q_OBJECT
  public:
    explicit PhoneBox(QWidget* parent = nullptr);

    // The typed number normalised (PhoneNumber::normalise); empty when it holds no number.
    QString number() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

}  // namespace lanze
