#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

namespace lanze {

// Reads the members of a zip package (an .xlsx workbook is one) by name. Our own small reader over
// zlib rather than QuaZip: QuaZip exports its own copy of the minizip functions under their usual names,
// and in one process with libxlsxwriter (which calls the system minizip) the writer's calls land in
// QuaZip's copy and crash.
class ZipPackage {
  public:
    explicit ZipPackage(const QString& path);
    // Whether the file was read and holds a zip directory.
    bool isOpen() const { return open_; }
    // The member's bytes, or nothing when it is absent or damaged.
    std::optional<QByteArray> member(const QString& name) const;

  private:
    struct Entry {
        quint16 method = 0;
        quint32 compressedSize = 0;
        quint32 size = 0;
        quint32 localHeader = 0;
    };
    QByteArray bytes_;
    QHash<QString, Entry> entries_;
    bool open_ = false;
};

}  // namespace lanze
