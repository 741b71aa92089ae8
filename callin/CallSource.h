#pragma once

#include <QString>

namespace lanze {

// Where a caller number came from, and what that source does to it before it keys a window: every
// number ends in its one form (PhoneNumber::normalise). The caller-ID and recording boxes report the
// trunk's leading 0, which goes (once) before the number is read; a number typed into the quick-order
// box loses one leading 0 after it is read. The modem's and the network's numbers keep their leading 0.
enum class CallSource { Modem, CallerIdBox, RecordingBox, QuickOrderPhone, Network };

class CallSources {
  public:
    // The number as the window key and the customer lookup take it; empty when the text is no number.
    static QString prepare(CallSource source, const QString& reported);
    // "a" + number, or "asg" + manual code, lower-cased: the name of the window for one caller.
    static QString windowKey(const QString& number);
    static QString manualCodeKey(const QString& code);
    // The opening mode a window records: a call, or the operator's quick-order box.
    static QString openingMode(CallSource source);
};

}  // namespace lanze
