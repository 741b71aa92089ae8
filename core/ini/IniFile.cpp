/*
 * Holds an INI document as ordered sections, each an ordered list of key/value entries, read from
 * UTF-8 or GBK bytes and written back as UTF-8. load and parse build it, findSection, contains and
 * value read it, setValue edits it in place, and toBytes and save write it out. Section and key
 * lookups ignore letter case and take the first match. Comment lines and skipped lines are not
 * kept, so a saved file holds only sections and entries.
 */
#include "core/ini/IniFile.h"

#include <QFile>

#include "core/store/FileWrite.h"
#include "core/text/Gbk.h"

namespace lanze {

IniFile IniFile::load(const QString& path) {
    QFile f(path);
    // A missing or unreadable file gives an empty document, the same as an empty file; the failure
    // is not reported.
    if (!f.open(QIODevice::ReadOnly)) {
        return IniFile();
    }
    return parse(f.readAll());
}

IniFile IniFile::parse(const QByteArray& bytes) {
    IniFile ini;
    QString text = Gbk::decodeUtf8OrGbk(bytes);
    // A leading byte order mark is dropped so it does not become part of the first line.
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    Section* current = nullptr;
    // Splitting on '\n' alone still reads CR LF files, because trimmed() below removes the
    // trailing '\r'.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            if (close < 0) {
                ++ini.skippedLines_;
                current = nullptr;  // keys below a broken header belong to no known section
                continue;
            }
            // The name is the text between '[' and the first ']', and anything after it is
            // ignored, so '[ 区域 ] x' names section '区域'. A name met again, in any letter case,
            // continues the first section of that name.
            const QString name = line.mid(1, close - 1).trimmed();
            current = ini.findSection(name);
            if (!current) {
                ini.sections_.push_back({name, {}});
                current = &ini.sections_.back();
            }
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line without '=' (-1) or with an empty key ('=x', 0) is skipped, as is any entry
        // before the first header or after a broken one.
        if (eq <= 0 || !current) {
            ++ini.skippedLines_;
            continue;
        }
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // A key repeated with exactly the same spelling in one section keeps its last value, in
        // the first entry's place.
        bool replaced = false;
        for (auto& e : current->entries) {
            if (e.key == key) {
                e.value = value;
                replaced = true;
            }
        }
        if (!replaced) {
            current->entries.push_back({key, value});
        }
    }
    return ini;
}

IniFile::Section* IniFile::findSection(const QString& name) {
    for (auto& s : sections_) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) {
            return &s;
        }
    }
    return nullptr;
}

const IniFile::Section* IniFile::findSection(const QString& name) const {
    // Reuses the non-const search, which only reads sections_.
    return const_cast<IniFile*>(this)->findSection(name);
}

bool IniFile::contains(const QString& section, const QString& key) const {
    const Section* s = findSection(section);
    if (!s) {
        return false;
    }
    for (const auto& e : s->entries) {
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const {
    const Section* s = findSection(section);
    if (s) {
        for (const auto& e : s->entries) {
            if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
                return e.value;
            }
        }
    }
    return fallback;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    Section* s = findSection(section);
    if (!s) {
        // A new section keeps the spelling given and goes after all existing ones.
        sections_.push_back({section, {}});
        s = &sections_.back();
    }
    for (auto& e : s->entries) {
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
            e.value = value;
            return;
        }
    }
    s->entries.push_back({key, value});
}

QStringList IniFile::sections() const {
    QStringList out;
    for (const auto& s : sections_) {
        out << s.name;
    }
    return out;
}

namespace {
// A line break inside a name or value (a text pasted into a one-line box) would start a line of its
// own, and could even start a section that overrides another setting: it is written as a blank.
QString oneLine(QString text) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}
}  // namespace

QByteArray IniFile::toBytes() const {
    QString text;
    for (const auto& s : sections_) {
        text += QLatin1Char('[') + oneLine(s.name) + QStringLiteral("]\n");
        for (const auto& e : s.entries) {
            text += oneLine(e.key) + QLatin1Char('=') + oneLine(e.value) + QLatin1Char('\n');
        }
        text += QLatin1Char('\n');
    }
    // Each section ends with a blank line, and no byte order mark is written.
    return text.toUtf8();
}

bool IniFile::save(const QString& path, QString* error) const {
    return FileWrite::replace(path, toBytes(), error);
}

}  // namespace lanze
