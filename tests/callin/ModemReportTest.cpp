/*
 * Tests ModemReport, a parser fed modem text piece by piece as it arrives from the port. Each feed
 * returns the first caller number that the piece completes, and take returns any further ones
 * until it comes back empty. A local regular expression (reportedIn) serves as an independent
 * judge of which numbers a text really holds. The tests cover a table of report kinds, a number
 * held back until its line ends, reports cut at random places, endless noise, and fuzzed input
 * checked against the regular expression.
 */
#include <gtest/gtest.h>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include "callin/ModemReport.h"

using namespace lanze;

namespace {
// Everything the parser gives for the pieces, in order.
QStringList numbersOf(const QStringList& pieces) {
    ModemReport report;
    QStringList out;
    for (const QString& piece : pieces) {
        // Feed gives the first number and take drains the rest, so a piece holding two calls
        // yields both in order.
        for (auto n = report.feed(piece); n; n = report.take()) {
            out << *n;
        }
    }
    return out;
}

// The numbers a text really reports: digits after the tag, ended by something else.
QSet<QString> reportedIn(const QString& text) {
    // The lookahead asks for a non-digit after the digits, so a number at the very end of the text
    // is not counted, just as the parser waits for it. With the 20-digit limit, a run of 21 digits
    // fails at every length, because a digit always follows the match.
    static const QRegularExpression tagged(QStringLiteral("NMBR[ =]*([0-9]{1,20})(?=[^0-9])"),
                                           QRegularExpression::CaseInsensitiveOption);
    QSet<QString> out;
    for (auto it = tagged.globalMatch(text); it.hasNext();) {
        out.insert(it.next().captured(1));
    }
    return out;
}

// The text cut at `cuts` random places (2 to 5 pieces when cuts is 1 to 4).
QStringList splitAtRandom(const QString& text, int cuts, QRandomGenerator& random) {
    QList<int> at;
    for (int i = 0; i < cuts; ++i) {
        // bounded(1, size) gives 1 to size-1, so no cut falls at the start or the end. Two equal
        // cuts give an empty piece. The text needs at least two characters.
        at << int(random.bounded(1, int(text.size())));
    }
    // Sorted cuts keep each cut - from non-negative for mid.
    std::sort(at.begin(), at.end());
    QStringList pieces;
    int from = 0;
    for (int cut : at) {
        pieces << text.mid(from, cut - from);
        from = cut;
    }
    pieces << text.mid(from);
    return pieces;
}

// One number between ring, date and time lines, with a blank line on each side.
const QString kFullReport =
    QStringLiteral("RING\r\n\r\nDATE = 1212\r\nTIME = 1405\r\nNMBR = 13800138000\r\n\r\nRING\r\n");
}  // namespace

TEST(ModemReport, TakesTheNumberOfEachKindOfReport) {
    struct Case {
        const char* what;
        QString received;
        QStringList numbers;
    };
    // BUSY and NO CARRIER carry letters and digits but no tag. P and O stand in place of digits,
    // so those lines give nothing.
    const QList<Case> cases = {
        {"ring, date, time, number, ring", kFullReport, {"13800138000"}},
        {"no blanks around the equals sign", "RING\r\nNMBR=13800138000\r\nRING\r\n", {"13800138000"}},
        {"a leading zero stays", "NMBR = 01088886666\r\n", {"01088886666"}},
        {"the caller's name after the number", "NMBR = 5551234\r\nNAME = JOHN BROWN\r\n", {"5551234"}},
        {"two calls in one read", "NMBR = 111222\r\nRING\r\nNMBR = 333444\r\n", {"111222", "333444"}},
        {"the accepted answer before the first call", "\r\nOK\r\nRING\r\nNMBR = 8000\r\n", {"8000"}},
        {"busy has a B but is no report", "BUSY\r\nNO CARRIER 12345678901234567890\r\n", {}},
        {"a withheld number", "RING\r\nNMBR = P\r\nRING\r\n", {}},
        {"out of area", "NMBR = O\r\n", {}},
        {"lower case tag", "nmbr = 13912345678\r\n", {"13912345678"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numbersOf({c.received}), c.numbers) << c.what;
    }
}

TEST(ModemReport, ANumberEndingTheTextWaitsForWhatFollowsIt) {
    ModemReport report;
    // An empty optional tests false: nothing is complete yet.
    EXPECT_FALSE(report.feed(QStringLiteral("RING\r\nNMBR = 8000")));
    // More digits may follow: only the line end completes the number.
    EXPECT_FALSE(report.feed(QStringLiteral("123")));
    // The number is built across three feeds: "8000" then "123", and the line end gives "8000123".
    EXPECT_EQ(report.feed(QStringLiteral("\r\n")), QStringLiteral("8000123"));
    EXPECT_FALSE(report.take());
}

TEST(ModemReport, AReportSplitAnywhereOverTwoToFiveReadsGivesItsNumberOnce) {
    // A fixed seed makes a failing round repeat on every run.
    QRandomGenerator random(20261212);
    for (int round = 0; round < 2000; ++round) {
        // Cuts cycle 1, 2, 3, 4, which gives 2 to 5 pieces.
        const int cuts = 1 + round % 4;
        const QStringList pieces = splitAtRandom(kFullReport, cuts, random);
        // ASSERT stops at the first bad round and prints its pieces joined by "|".
        ASSERT_EQ(numbersOf(pieces), QStringList{QStringLiteral("13800138000")})
            << pieces.join("|").toStdString();
    }
}

TEST(ModemReport, NoiseWithoutEndIsBoundedAndTheNextReportStillCounts) {
    ModemReport report;
    for (int i = 0; i < 10000; ++i) {
        // Each call gives nothing, because the noise has no tag to start a number.
        EXPECT_FALSE(report.feed(QStringLiteral("BBBB xyz 0123456789 ")));
    }
    // A tag followed by digits without end is dropped once it outgrows any real report.
    EXPECT_FALSE(report.feed(QStringLiteral("NMBR = ") + QString(5000, QLatin1Char('7'))));
    // The buffered run is gone, so the next tag starts afresh and its number is given alone.
    EXPECT_EQ(report.feed(QStringLiteral("\r\nNMBR = 13800138000\r\n")), QStringLiteral("13800138000"));
}

// Random bytes, and real reports with bytes changed, dropped, doubled and cut anywhere: the parser never
// fails, and every number it gives is one the text really reported.
TEST(ModemReport, FuzzedInputNeverGivesANumberTheTextDidNotReport) {
    QRandomGenerator random(4242);
    const QStringList samples = {kFullReport, QStringLiteral("NMBR=01088886666\r\n"),
                                 QStringLiteral("\r\nOK\r\nRING\r\nNMBR = 5551234\r\nNAME = X\r\n")};
    int given = 0;
    for (int round = 0; round < 100000; ++round) {
        QString text;
        // Even rounds build random text; odd rounds damage one of the real samples.
        if (round % 2 == 0) {
            const int length = int(random.bounded(1, 80));
            for (int i = 0; i < length; ++i) {
                // Mostly the characters that matter, sometimes any byte.
                static const QString likely = QStringLiteral("NMBR= 0123456789\r\nRINGB");
                // One draw in four is any code from 0 to 255.
                text += random.bounded(4) == 0 ? QChar(char16_t(random.bounded(256)))
                                               : likely.at(random.bounded(int(likely.size())));
            }
        } else {
            text = samples.at(random.bounded(int(samples.size())));
            const int edits = int(random.bounded(1, 6));
            // Deletions can empty the text, and bounded(0) would have no valid range.
            for (int e = 0; e < edits && !text.isEmpty(); ++e) {
                const int at = int(random.bounded(int(text.size())));
                switch (random.bounded(3)) {
                    case 0:
                        text[at] = QChar(char16_t(random.bounded(256)));
                        break;
                    case 1:
                        text.remove(at, 1);
                        break;
                    default:
                        // Inserts a copy of the up to three characters that start at the position,
                        // doubling them.
                        text.insert(at, text.mid(at, 3));
                }
            }
        }
        // splitAtRandom needs two or more characters. Zero cuts keeps the text in one piece.
        const QStringList pieces =
            text.size() > 1 ? splitAtRandom(text, int(random.bounded(0, 5)), random) : QStringList{text};
        // The judge reads the whole text, so a number is only accepted if it holds however the
        // text was cut.
        const QSet<QString> reported = reportedIn(text);
        for (const QString& n : numbersOf(pieces)) {
            ++given;
            // The text is printed as hex because it may hold control bytes.
            ASSERT_TRUE(reported.contains(n))
                << "false number " << n.toStdString() << " from " << text.toLatin1().toHex().toStdString();
        }
    }
    // Guards against a parser that passes by giving no numbers at all.
    EXPECT_GT(given, 1000);  // the mutated reports still gave most of their numbers
}
