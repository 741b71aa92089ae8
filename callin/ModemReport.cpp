#include "callin/ModemReport.h"

namespace lanze {

namespace {
const QString kTag = QStringLiteral("NMBR");

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
}  // namespace

std::optional<QString> ModemReport::feed(const QString& received) {
    gathered_ += received;
    return take();
}

std::optional<QString> ModemReport::take() {
    while (true) {
        const qsizetype tag = gathered_.indexOf(kTag, 0, Qt::CaseInsensitive);
        if (tag < 0) {
            // Keep only what could still be the start of a tag.
            if (gathered_.size() > kTag.size()) {
                gathered_ = gathered_.right(kTag.size() - 1);
            }
            return std::nullopt;
        }
        qsizetype at = tag + kTag.size();
        while (at < gathered_.size() &&
               (gathered_.at(at) == QLatin1Char(' ') || gathered_.at(at) == QLatin1Char('='))) {
            ++at;
        }
        const qsizetype digitsFrom = at;
        while (at < gathered_.size() && isDigit(gathered_.at(at))) {
            ++at;
        }
        if (at == gathered_.size()) {
            // The report may go on in the next piece: wait, unless it has grown past any real report.
            if (gathered_.size() - tag > kMaxGathered) {
                gathered_ = gathered_.mid(tag + kTag.size());
                continue;
            }
            if (tag > 0) {
                gathered_.remove(0, tag);
            }
            return std::nullopt;
        }
        const QString digits = gathered_.mid(digitsFrom, at - digitsFrom);
        gathered_.remove(0, at);
        if (!digits.isEmpty() && digits.size() <= kMaxDigits) {
            return digits;
        }
        // A withheld number or a run of noise: look for the next tag.
    }
}

}  // namespace lanze
