#pragma once

#include <QString>

namespace lanze {

// Telephone numbers in the one form the program keys and looks them up by. The same caller reaches
// the program typed by an operator ("138-0013-8000", "(010)8888 6666"), pasted from a message
// ("+86 138 0013 8000") or reported by a caller-ID device ("13800138000"); normalised, all of these
// give the same text, so they open the same order window and find the same customer.
class PhoneNumber {
  public:
    // The number as digits only:
    // - full-width digits and signs count as their plain forms; blanks, '-', '(', ')' and '.' go;
    // - the country code of China ("+86", "0086", or a bare "86" in front of a mobile number) goes from
    //   a mobile number; in front of a landline it becomes the leading 0 of the area code, so
    //   "+86 10 8888 6666" gives "01088886666";
    // - a landline keeps its leading 0 area code ("010-8888 6666" gives "01088886666");
    // - another country's number keeps its "+" ("+1 555 0100" gives "+15550100").
    // Anything that is not a telephone number (letters, a '+' inside the number) gives an empty text,
    // as does a text of blanks and separators only.
    // Only the form changes: what a source does to its numbers afterwards (a caller-ID box's trunk 0
    // taken off) stays with that source.
    static QString normalise(const QString& typed);
    // The separators a typed or stored number may hold between its digits (besides other blanks).
    static inline const QString kSeparators = QStringLiteral("- ().");

    // Whether a normalised number is a mainland mobile number: eleven digits starting with 13 to 19.
    static bool isMobile(const QString& number);

    // What a phone box lets the operator type: digits, '+', '-', blanks and brackets, up to kMaxTyped
    // characters (a regular expression for a validator).
    static QString typedPattern();
    static constexpr int kMaxTyped = 24;
    // The longest number a phone box must show whole: thirteen digits ("8613800138000", a landline
    // with a four-digit area code and an extension digit).
    static constexpr int kShownDigits = 13;
};

}  // namespace lanze
