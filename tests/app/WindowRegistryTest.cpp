/*
 * Checks how WindowRegistry keeps long-lived windows and how QtTranslations switches Qt's own
 * strings. The registry tests follow one window name through its life: it is registered with a
 * factory, built on its first window() call, cached, rebuilt after a failure or after deletion,
 * and parented under the main window once setParentWindow has run. The last test switches the
 * program language and reads back a standard button's text.
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QMessageBox>
#include <QSet>
#include <QWidget>

#include <stdexcept>

#include "app/QtTranslations.h"
#include "app/ui/WindowRegistry.h"

using namespace lanze;

TEST(WindowRegistry, CatalogueNamesEveryLongLivedWindowOnceWithTheMainWindowFirst) {
    const QStringList& names = WindowRegistry::catalogue();
    // The catalogue is fixed: 75 names, each listed once, with the main window first and
    // TFgongzuo_moshi last.
    EXPECT_EQ(names.size(), 75);
    // Building a set drops duplicate names, so equal sizes show every name is distinct.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
    EXPECT_EQ(names.first(), WindowRegistry::kMainWindow);
    EXPECT_EQ(names.last(), QStringLiteral("TFgongzuo_moshi"));
}

TEST(WindowRegistry, MakesAWindowOnFirstUseAndHandsOutTheSameOneAfterwards) {
    WindowRegistry windows;
    int made = 0;
    // This non-null sentinel means the check below can only pass if the factory really received
    // nullptr.
    QWidget* parentSeen = reinterpret_cast<QWidget*>(1);
    ASSERT_TRUE(windows.add(QStringLiteral("Tmain"), [&](QWidget* parent) {
        ++made;
        parentSeen = parent;
        return new QWidget(parent);
    }));
    // add() only registers the factory; nothing is built until window() is first called.
    EXPECT_FALSE(windows.isCreated(QStringLiteral("Tmain")));
    QWidget* first = windows.window(QStringLiteral("Tmain"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(windows.window(QStringLiteral("Tmain")), first);
    EXPECT_EQ(made, 1);
    // The main window is built before any parent has been set, so it gets none.
    EXPECT_EQ(parentSeen, nullptr);

    // The other windows hang under the main window once it is known.
    windows.setParentWindow(first);
    // Registered after setParentWindow, so this factory receives the main window as its parent.
    windows.add(QStringLiteral("Tabout"), [&](QWidget* parent) {
        parentSeen = parent;
        return new QWidget(parent);
    });
    QWidget* about = windows.window(QStringLiteral("Tabout"));
    EXPECT_EQ(parentSeen, first);
    EXPECT_EQ(windows.window(QStringLiteral("Tabout")), about);
}

TEST(WindowRegistry, UnknownAndNotYetBuiltNamesGiveNoWindow) {
    WindowRegistry windows;
    // add() refuses a name outside the catalogue, and window() then gives nullptr for it.
    EXPECT_FALSE(windows.add(QStringLiteral("Tnowhere"), [](QWidget* p) { return new QWidget(p); }));
    EXPECT_EQ(windows.window(QStringLiteral("Tnowhere")), nullptr);
    EXPECT_TRUE(windows.knows(QStringLiteral("Tabout")));
    // A catalogue name that has no factory yet is known but not built, and window() gives nullptr
    // for it.
    EXPECT_FALSE(windows.isBuilt(QStringLiteral("Tabout")));
    EXPECT_EQ(windows.window(QStringLiteral("Tabout")), nullptr);
    // A fresh registry has no factories, so every catalogue name counts as not built.
    EXPECT_EQ(windows.notBuilt().size(), WindowRegistry::catalogue().size());
}

TEST(WindowRegistry, AFailedCreationKeepsNothingAndMayBeTriedAgain) {
    WindowRegistry windows;
    bool fail = true;
    windows.add(QStringLiteral("Tabout"), [&](QWidget* p) -> QWidget* {
        if (fail) {
            throw std::runtime_error("no printer driver");
        }
        return new QWidget(p);
    });
    // The factory's exception passes through window() and nothing is cached, so the next call runs
    // the factory again.
    EXPECT_THROW(windows.window(QStringLiteral("Tabout")), std::runtime_error);
    EXPECT_FALSE(windows.isCreated(QStringLiteral("Tabout")));
    fail = false;
    EXPECT_NE(windows.window(QStringLiteral("Tabout")), nullptr);
}

TEST(WindowRegistry, AWindowClosedForGoodIsMadeAgain) {
    WindowRegistry windows;
    windows.add(QStringLiteral("Tabout"), [](QWidget* p) { return new QWidget(p); });
    // Deleting the widget makes the registry forget it, so the next window() call builds a new
    // one.
    delete windows.window(QStringLiteral("Tabout"));
    EXPECT_FALSE(windows.isCreated(QStringLiteral("Tabout")));
    EXPECT_NE(windows.window(QStringLiteral("Tabout")), nullptr);
}

TEST(QtTranslations, StandardButtonsFollowTheProgramLanguage) {
    // apply() returns false when Qt's translation files for that language cannot be loaded.
    ASSERT_TRUE(QtTranslations::apply(QStringLiteral("简体中文")))
        << "Qt's Chinese translations are missing (Debian package qt6-translations-l10n)";
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
    // Switching back to English must also replace the translator, or new boxes would keep the
    // Chinese text.
    QtTranslations::apply(QStringLiteral("英语"));
    QMessageBox english;
    english.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(english.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));
}
