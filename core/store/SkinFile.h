#pragma once

#include <QString>

namespace lanze {

// The skin file skin.skn of a store folder: a Qt style sheet. The program ships a default one and puts
// it into the folder whenever the file is missing, so that switching the skin on always has a look.
class SkinFile {
  public:
    // The shipped default.
    static QString defaultStyleSheet();
    // Makes the skin's pictures (":/skin/…", which a sheet in any store folder may name) available.
    static void registerResource();
    // Writes the default into the folder when skin.skn is missing or empty; a file with content is left
    // alone. False, with the reason in *error, when the file is needed and cannot be written; nothing
    // half-written is left behind.
    static bool ensure(const QString& storeDir, QString* error = nullptr);
    static QString path(const QString& storeDir);
};

}  // namespace lanze
