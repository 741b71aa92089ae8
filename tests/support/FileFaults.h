#pragma once

#include <sys/resource.h>
#include <QString>
#include <csignal>

namespace lanze::test {

// Makes this process's file writes fail past `bytes` of a file, the way a full disk fails them, without
// root: the soft file-size limit is lowered and SIGXFSZ ignored, so a write beyond the limit returns
// EFBIG instead of ending the process. The limit and the signal's handling are put back on destruction.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    struct sigaction savedAction_ {};
};

// Overwrites a stretch of one index's root page inside a SQLite store file (the file must be closed by
// every connection and checkpointed): the damage a torn write leaves. Picks an index whose table holds
// rows, so the page has entries to break. Returns the index name, or an empty text when none was found.
QString damageIndexPage(const QString& sqliteFile);

// Names of the files in a folder (hidden ones too): to show that a failed write left nothing behind.
QStringList filesIn(const QString& folder);

}  // namespace lanze::test
