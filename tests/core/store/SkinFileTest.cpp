/*
 * Tests SkinFile::ensure, which writes the default style sheet only when the skin file is absent.
 * It keeps a sheet with any other contents. The one exception is a byte-for-byte copy of the sheet
 * shipped earlier, which is replaced by the current default.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/store/SkinFile.h"

using namespace lanze;

namespace {
QByteArray readAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

// The second ensure sees a file already present and leaves the user's contents as they are.
TEST(SkinFile, WritesTheDefaultOnlyWhenMissing) {
    QTemporaryDir dir;
    const QString file = SkinFile::path(dir.path());
    ASSERT_FALSE(SkinFile::defaultStyleSheet().isEmpty());
    ASSERT_TRUE(SkinFile::ensure(dir.path()));
    EXPECT_EQ(QString::fromUtf8(readAll(file)), SkinFile::defaultStyleSheet());

    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("QWidget { color: red; }");
    }
    ASSERT_TRUE(SkinFile::ensure(dir.path()));
    EXPECT_EQ(readAll(file), QByteArray("QWidget { color: red; }"));
}

// The earlier sheet is read from a fixture and must differ from today's default, or the
// replacement could not be told apart.
TEST(SkinFile, TheLookShippedBeforeIsReplacedUnlessTheShopEditedIt) {
    // The sheet earlier versions wrote into every store folder, as it was shipped.
    const QByteArray earlier =
        readAll(QStringLiteral(LANZE_SOURCE_DIR "/tests/core/store/fixtures/earlier-skin.skn"));
    ASSERT_FALSE(earlier.isEmpty());
    ASSERT_NE(QString::fromUtf8(earlier), SkinFile::defaultStyleSheet());
    QTemporaryDir dir;
    const QString file = SkinFile::path(dir.path());
    // Edited copy first, then the exact earlier text. Only an exact match is replaced, so a shop's
    // own additions survive.
    for (const QByteArray& edited : {earlier + "\nQLabel { color: blue; }\n", earlier}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(edited);
        f.close();
        ASSERT_TRUE(SkinFile::ensure(dir.path()));
        if (edited == earlier) {
            EXPECT_EQ(QString::fromUtf8(readAll(file)), SkinFile::defaultStyleSheet());
        } else {
            EXPECT_EQ(readAll(file), edited) << "a sheet the shop changed is theirs";
        }
    }
}
