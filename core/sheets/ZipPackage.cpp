/*
 * Reads a whole zip file into memory, finds its end record by scanning backwards, then walks the
 * central directory to map each member name to its compression method, sizes and local-header
 * offset. member() uses that map to find the member's local header, skip to its data, and either
 * copy the stored bytes or inflate raw deflate data with zlib. open_ is set only when every
 * directory entry was read; after an early stop, the entries already read stay in the map.
 */
#include "core/sheets/ZipPackage.h"

#include <zlib.h>

#include <QFile>

namespace lanze {

namespace {

// Zip fields are little-endian: bytes 0x34 then 0x12 read as 0x1234. Neither helper checks bounds,
// so callers check offsets first.
quint16 u16(const QByteArray& b, qsizetype at) {
    return quint16(uchar(b[at])) | quint16(uchar(b[at + 1])) << 8;
}
quint32 u32(const QByteArray& b, qsizetype at) {
    return quint32(u16(b, at)) | quint32(u16(b, at + 2)) << 16;
}

constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint32 kLocalHeader = 0x04034b50;

}  // namespace

ZipPackage::ZipPackage(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return;
    }
    bytes_ = f.readAll();
    // The end record sits in the last 22 bytes plus a comment of at most 65535.
    qsizetype end = -1;
    // A file shorter than 22 bytes starts the scan below zero, so the loop never runs and the
    // package stays closed.
    for (qsizetype at = bytes_.size() - 22; at >= 0 && at >= bytes_.size() - 22 - 65535; --at) {
        if (u32(bytes_, at) == kEndOfDirectory) {
            end = at;
            break;
        }
    }
    if (end < 0) {
        return;
    }
    const quint16 count = u16(bytes_, end + 10);
    qsizetype at = u32(bytes_, end + 16);
    for (int i = 0; i < count; ++i) {
        // Each directory entry has a 46-byte fixed part before its name, extra field and comment.
        if (at + 46 > bytes_.size() || u32(bytes_, at) != kDirectoryEntry) {
            return;
        }
        Entry e;
        e.method = u16(bytes_, at + 10);
        e.compressedSize = u32(bytes_, at + 20);
        e.size = u32(bytes_, at + 24);
        const quint16 nameLength = u16(bytes_, at + 28);
        const quint16 extraLength = u16(bytes_, at + 30);
        const quint16 commentLength = u16(bytes_, at + 32);
        e.localHeader = u32(bytes_, at + 42);
        if (at + 46 + nameLength > bytes_.size()) {
            return;
        }
        entries_.insert(QString::fromUtf8(bytes_.mid(at + 46, nameLength)), e);
        at += 46 + nameLength + extraLength + commentLength;
    }
    open_ = true;
}

std::optional<QByteArray> ZipPackage::member(const QString& name) const {
    const auto it = entries_.constFind(name);
    if (it == entries_.constEnd()) {
        return std::nullopt;
    }
    const Entry& e = *it;
    const qsizetype header = e.localHeader;
    if (header + 30 > bytes_.size() || u32(bytes_, header) != kLocalHeader) {
        return std::nullopt;
    }
    // The data start uses the local header's own name and extra lengths, which need not match the
    // directory's.
    const qsizetype data = header + 30 + u16(bytes_, header + 26) + u16(bytes_, header + 28);
    if (data + qsizetype(e.compressedSize) > bytes_.size()) {
        return std::nullopt;
    }
    if (e.method == 0) {
        return bytes_.mid(data, e.compressedSize);
    }
    if (e.method != 8) {
        return std::nullopt;
    }
    QByteArray out(qsizetype(e.size), Qt::Uninitialized);
    z_stream z{};
    // Negative window bits tell zlib to expect raw deflate data with no zlib header.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) {
        return std::nullopt;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes_.constData() + data));
    z.avail_in = e.compressedSize;
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = e.size;
    const int result = inflate(&z, Z_FINISH);
    const uLong produced = z.total_out;
    inflateEnd(&z);
    // The stream must end and fill exactly the size the directory recorded.
    if (result != Z_STREAM_END || produced != e.size) {
        return std::nullopt;
    }
    return out;
}

}  // namespace lanze
