/*
 * Keeps Qt's Chinese standard texts installed at most once. apply installs the translator for any
 * non-English language and removes it for English; the static pointer remembers which state holds.
 */
#include "app/QtTranslations.h"

#include "settings/StationOptions.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace lanze {

namespace {

std::unique_ptr<QTranslator>& installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}
}  // namespace

bool QtTranslations::apply(const QString& language) {
    auto& translator = installed();
    if (StationOptions::isEnglish(language)) {
        if (translator) {
            QCoreApplication::removeTranslator(translator.get());
            translator.reset();
        }
        return true;
    }
    // Every non-English language wants the same Chinese texts, so an installed translator already
    // serves it.
    if (translator) {
        return true;
    }
    auto chinese = std::make_unique<QTranslator>();
    // When the load fails nothing is installed and the pointer stays empty, so a later call tries
    // again.
    if (!chinese->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    QCoreApplication::installTranslator(chinese.get());
    translator = std::move(chinese);
    return true;
}

}  // namespace lanze
