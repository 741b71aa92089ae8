/*
 * Wraps one libxlsxwriter workbook in constant-memory mode. The constructor creates the file, its
 * sheet and the title row; addRow writes at next_ and advances it; close writes the file out once.
 * After close, or when creation failed, book_ and sheet_ are null and the row, width and close
 * calls do nothing more. finish combines close with the statement's error and the caller's reason.
 */
#include "core/sheets/SheetWriter.h"

#include <xlsxwriter.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace lanze {

SheetWriter::SheetWriter(const QString& path, const QString& caption, const QStringList& titles)
    : path_(QFileInfo(path).absoluteFilePath()) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray tmpdir = QFile::encodeName(QDir::tempPath());
    // tmpdir points into a local byte array that lives until the constructor ends; constant-memory
    // mode keeps its row data in that folder.
    options.tmpdir = const_cast<char*>(tmpdir.constData());
    const QByteArray file = QFile::encodeName(path_);
    book_ = workbook_new_opt(file.constData(), &options);
    if (book_ == nullptr) {
        error_ = QStringLiteral("无法写入文件：") + path_;
        return;
    }
    QByteArray title = caption.toUtf8();
    lxw_doc_properties properties{};
    // The caption becomes both the workbook's title property and the sheet's name.
    properties.title = title.data();
    workbook_set_properties(book_, &properties);
    sheet_ = workbook_add_worksheet(book_, title.constData());
    for (int c = 0; c < titles.size(); ++c) {
        worksheet_write_string(sheet_, 0, lxw_col_t(c), titles.at(c).toUtf8().constData(), nullptr);
    }
}

SheetWriter::~SheetWriter() {
    close();
}

void SheetWriter::setColumnWidth(int first, int last, double width) {
    if (sheet_ != nullptr) {
        worksheet_set_column(sheet_, lxw_col_t(first), lxw_col_t(last), width, nullptr);
    }
}

void SheetWriter::writeText(int c, const QString& text) {
    if (!text.isEmpty()) {
        worksheet_write_string(sheet_, lxw_row_t(next_), lxw_col_t(c), text.toUtf8().constData(), nullptr);
    }
}

void SheetWriter::addRow(const QStringList& cells) {
    if (sheet_ == nullptr) {
        return;
    }
    for (int c = 0; c < cells.size(); ++c) {
        writeText(c, cells.at(c));
    }
    // next_ starts at 1 because row 0 holds the titles; it advances even for an all-empty row, so
    // such rows count in rows().
    ++next_;
}

void SheetWriter::addRow(const QList<SheetCell>& cells) {
    if (sheet_ == nullptr) {
        return;
    }
    for (int c = 0; c < cells.size(); ++c) {
        const SheetCell& cell = cells.at(c);
        if (const double* number = std::get_if<double>(&cell)) {
            worksheet_write_number(sheet_, lxw_row_t(next_), lxw_col_t(c), *number, nullptr);
        } else {
            writeText(c, std::get<QString>(cell));
        }
    }
    ++next_;
}

bool SheetWriter::openOnDesktop(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString SheetWriter::noProgramMessage(const QString& path) {
    return QStringLiteral("excel不存在！\n文件已保存在：") + QDir::toNativeSeparators(path);
}

bool SheetWriter::close() {
    if (book_ == nullptr) {
        // A second close, or one after a failed start, writes nothing and reports the error kept
        // from before.
        return error_.isEmpty();
    }
    const lxw_error closed = workbook_close(book_);
    book_ = nullptr;
    sheet_ = nullptr;
    if (closed != LXW_NO_ERROR) {
        error_ = QStringLiteral("无法写入文件：") + path_ + QStringLiteral("\n") +
                 QString::fromUtf8(lxw_strerror(closed));
        return false;
    }
    return true;
}

void SheetWriter::finish(const QSqlQuery& rows, ExportResult& out, const QString& cutShort) {
    // The count is taken whatever happens next; then one reason is chosen: the statement's error
    // over cutShort, cutShort over the file's own failure.
    out.rows = this->rows();
    const bool closed = close();
    if (rows.lastError().isValid()) {
        out.error = rows.lastError().text();
    } else if (!cutShort.isEmpty()) {
        out.error = cutShort;
    } else if (!closed) {
        out.error = error_;
    }
}

}  // namespace lanze
