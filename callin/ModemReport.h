#pragma once

#include <QString>
#include <optional>

namespace lanze {

// Takes the caller number out of what a caller-ID modem sends while it waits for calls. The text arrives
// in pieces of any size (a report may be split over several reads, or several reports may come in one),
// so the pieces are gathered until a number is complete.
//
// A number is the digits after the report's number tag "NMBR" (with or without blanks and "=" around
// it), complete once a character other than a digit follows them: the line end, or the next "RING".
// Only that tag counts: other modem words hold a "B" too ("BUSY"), and taking any "B" as the tag would
// turn them, or line noise, into a caller that never rang. A leading 0 stays: the number is passed on as
// the modem reported it. A tag without digits (a withheld number: "NMBR = P", "NMBR = O") gives nothing.
class ModemReport {
  public:
    // Adds what was received; gives the number when this piece completed one. At most one number is
    // given per call: a second complete report in the same piece stays gathered and comes with the
    // next call (take() gives it without new text).
    std::optional<QString> feed(const QString& received);
    // The next complete number among what has been gathered, if any.
    std::optional<QString> take();
    void clear() { gathered_.clear(); }
    // What is kept while no number is complete; noise beyond this is dropped from the front, so a port
    // that sends garbage without end neither fills the memory nor slows the search.
    static constexpr int kMaxGathered = 512;
    // The longest number taken; longer digit runs are noise.
    static constexpr int kMaxDigits = 20;

  private:
    QString gathered_;
};

}  // namespace lanze
