/*
 * Supplies the report templates shipped inside the program as Qt resources and copies them into a
 * store folder where they are missing. builtInText reads a resource only for a name listed in
 * defaultNames. installMissing writes each default that is missing or empty on disk, and load
 * installs those before handing the file to TemplateParser. customTemplateFor and kitchenTicketFor
 * map settings to template file names.
 */
#include "core/report/ReportTemplates.h"

#include <QDir>
#include <QFile>

#include "core/store/FileWrite.h"

// Q_INIT_RESOURCE has to be called outside any namespace, hence this free function.
static void initTemplateResources() {
    Q_INIT_RESOURCE(templates);
}

namespace lanze {

namespace {
QString resourcePath(const QString& fileName) {
    return QStringLiteral(":/templates/") + fileName;
}
}  // namespace

QStringList ReportTemplates::defaultNames() {
    return {kCustom,
            QStringLiteral("自定义报表2.frf"),
            QStringLiteral("自定义报表3.frf"),
            QStringLiteral("自定义报表4.frf"),
            QStringLiteral("自定义报表5.frf"),
            QStringLiteral("自定义报表6.frf"),
            kCustomEnglish,
            kTicketB,
            kTicketC,
            kKitchenPerLine,
            kMemberCardReceipt,
            kPurchaseDocument,
            kPurchaseLines};
}

QString ReportTemplates::builtInText(const QString& fileName) {
    // The resources are registered once, on the first call, through a function-local static.
    static const bool initialised = [] {
        initTemplateResources();
        return true;
    }();
    Q_UNUSED(initialised);
    if (!defaultNames().contains(fileName)) {
        return QString();
    }
    QFile f(resourcePath(fileName));
    if (!f.open(QIODevice::ReadOnly)) {
        return QString();
    }
    return QString::fromUtf8(f.readAll());
}

QStringList ReportTemplates::installMissing(const QString& folder, QString* error) {
    QStringList written;
    const QDir dir(folder);
    for (const QString& name : defaultNames()) {
        const QString path = dir.filePath(name);
        // A file that already has content is left alone, so user edits survive; an empty file
        // counts as missing.
        if (!FileWrite::missingOrEmpty(path)) {
            continue;
        }
        QString reason;
        // A failed write is reported in *error and the loop goes on with the other names, so only
        // the last failure's message remains.
        if (!FileWrite::replace(path, builtInText(name).toUtf8(), &reason)) {
            if (error) {
                *error =
                    QStringLiteral("无法写入报表模板 %1：%2").arg(QDir::toNativeSeparators(path), reason);
            }
            continue;
        }
        written << name;
    }
    return written;
}

TemplateLoad ReportTemplates::load(const QString& folder, const QString& fileName) {
    const QString path = QDir(folder).filePath(fileName);
    // Installing is tried only for a shipped name. Any other file goes straight to
    // TemplateParser::loadFile.
    if (FileWrite::missingOrEmpty(path) && !builtInText(fileName).isEmpty()) {
        QString error;
        installMissing(folder, &error);
        if (FileWrite::missingOrEmpty(path)) {
            return {std::nullopt, {{fileName, 0, error}}};
        }
    }
    return TemplateParser::loadFile(path);
}

QString ReportTemplates::customTemplateFor(const QString& language, const QString& style) {
    // Every language other than this one gets the English template, whatever the style.
    if (language != QStringLiteral("简体中文")) {
        return kCustomEnglish;
    }
    static const QStringList styles = {QStringLiteral("样式一"), QStringLiteral("样式二"),
                                       QStringLiteral("样式三"), QStringLiteral("样式四"),
                                       QStringLiteral("样式五"), QStringLiteral("样式六")};
    const qsizetype i = styles.indexOf(style);
    if (i < 0) {
        return QString();
    }
    // Index 0 gives kCustom and index i gives 自定义报表(i+1).frf, so the third style gives 自定义报表3.frf.
    // An unknown style gives an empty name.
    return i == 0 ? kCustom : QStringLiteral("自定义报表%1.frf").arg(i + 1);
}

QString ReportTemplates::kitchenTicketFor(const QString& ticketType) {
    // Only this ticket type selects kTicketC; any other value, empty included, selects
    // kKitchenPerLine.
    return ticketType == QStringLiteral("多菜一单") ? kTicketC : kKitchenPerLine;
}

}  // namespace lanze
