/*
 * Keeps a store folder's operation log as a list of lines in memory. load reads the whole file,
 * accepting UTF-8 or GBK and CRLF or LF breaks; add appends one entry and rewrites the whole file
 * through FileWrite, always as UTF-8 with LF breaks. The two entry builders only format the text
 * of backup and restore lines.
 */
#include "core/store/OperationLog.h"

#include <QDir>
#include <QFile>

#include "core/store/FileWrite.h"
#include "core/store/StoreFiles.h"
#include "core/text/Gbk.h"

namespace lanze {

namespace {

QString timeText(const QDateTime& at) {
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace

OperationLog::OperationLog(const QString& storeDir)
    : path_(QDir(storeDir).filePath(StoreFiles::kOperationLog)) {}

// A log that cannot be opened, such as one not yet written, loads as empty.
void OperationLog::load() {
    lines_.clear();
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    const QString text = Gbk::decodeUtf8OrGbk(file.readAll());
    lines_ = text.split(QLatin1Char('\n'));
    for (QString& line : lines_) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
    }
    // The line break after the last entry does not start another one.
    if (!lines_.isEmpty() && lines_.last().isEmpty()) {
        lines_.removeLast();
    }
}

// The entry stays in memory even when the save fails, so the next add that saves writes it too.
bool OperationLog::add(const QString& entry, QString* error) {
    lines_.append(entry);
    return save(error);
}

bool OperationLog::save(QString* error) const {
    QByteArray bytes;
    for (const QString& line : lines_) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    QString reason;
    if (FileWrite::replace(path_, bytes, &reason)) {
        return true;
    }
    if (error) {
        *error = QStringLiteral("不能写入%1：%2").arg(path_, reason);
    }
    return false;
}

QString OperationLog::backupEntry(const QString& backupFile, qint64 orderLines, const QDateTime& at) {
    return QStringLiteral("数据备份到文件：%1  开票总条数：%2  时间为：%3")
        .arg(backupFile, QString::number(orderLines), timeText(at));
}

QString OperationLog::restoreEntry(const QString& restoredFile, qint64 orderLines, const QDateTime& at) {
    return QStringLiteral("数据还原从文件：%1  开票总条数：%2时间为：%3")
        .arg(restoredFile, QString::number(orderLines), timeText(at));
}

}  // namespace lanze
