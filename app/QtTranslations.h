#pragma once

#include <QString>

namespace lanze {

// Qt's own texts (the OK/Cancel of message boxes, the file and print dialogs) follow the program's
// language: Chinese unless the station's 版本语言 is 英语. They come from Qt's translation files as the
// system installs them.
class QtTranslations {
  public:
    // Loads or drops Qt's Chinese texts for the language setting ("简体中文", "英语", ...). False when the
    // Chinese texts were wanted but the translation files are not installed.
    static bool apply(const QString& language);
};

}  // namespace lanze
