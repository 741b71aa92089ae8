/*
 * Works out the program's title and window caption from the configured program name, or else from
 * the company short name, with its own wording for kHomeCompany.
 */
#include "board/ProgramTitle.h"

#include "board/MainCommands.h"
#include "settings/StationOptions.h"

namespace lanze {

ProgramTitle ProgramTitle::settle(const QString& programName, const QString& companyShortName,
                                  const QString& language) {
    ProgramTitle t;
    if (!programName.isEmpty()) {
        t.title = programName;
        t.windowCaption = programName + QStringLiteral("----") + kVersion;
    } else {
        t.title = companyShortName == kHomeCompany
                      ? kHomeCompany + QStringLiteral("来电显示家政管理系统--中英文双语版")
                      : companyShortName + QStringLiteral("来电显示家政管理系统");
        t.windowCaption = t.title + kVersion;
    }
    // This is checked last, so an English station always gets the fixed English caption while
    // title keeps the name chosen above.
    if (StationOptions::isEnglish(language)) {
        t.windowCaption = MainCommands::kEnglishCaption;
    }
    return t;
}

}  // namespace lanze
