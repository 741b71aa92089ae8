/*
 * Checks guarded, which runs a command and turns a thrown DbError or RowChangedElsewhere into a
 * shown message instead of letting it escape. Each case gives the command, whether a reread
 * callback is passed, and the expected return value, message kinds and reread count.
 */
#include <gtest/gtest.h>

#include "core/Messages.h"
#include "core/db/DbError.h"
#include "core/records/TableRows.h"
#include "core/ui/Guarded.h"

using namespace lanze;

TEST(Guarded, ADatabaseErrorEndsOnlyTheCommandAndARowChangedElsewhereRereadsWhereItCan) {
    using K = Messages::Kind;
    struct Case {
        const char* name;
        std::function<void()> command;
        bool canReread;
        bool ranThrough;
        QList<K> shown;
        int rereads;
    } cases[] = {
        {"runs through", [] {}, true, true, {}, 0},
        {"database error", [] { throw DbError(QStringLiteral("磁盘已满")); }, true, false, {K::Error}, 0},
        {"changed elsewhere, list", [] { throw RowChangedElsewhere(); }, true, false, {K::Warning}, 1},
        {"changed elsewhere, no list", [] { throw RowChangedElsewhere(); }, false, false, {K::Error}, 0},
    };
    for (const Case& c : cases) {
        MessageRecorder messages;
        int rereads = 0;
        // Without a reread callback, a row changed elsewhere is expected to show as an error
        // rather than a warning.
        const bool ran = c.canReread ? guarded(c.command, [&rereads] { ++rereads; }) : guarded(c.command);
        EXPECT_EQ(ran, c.ranThrough) << c.name;
        QList<K> shown;
        for (const auto& m : messages.shown()) {
            shown << m.kind;
        }
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(rereads, c.rereads) << c.name;
    }
}
