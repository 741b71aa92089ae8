#pragma once

#include <QString>

namespace lanze {

// An exclusive lock between processes on one folder, held through a lock file inside it (flock). The
// operating system drops the lock when the holder ends, however it ends, so a killed holder never
// leaves the folder locked.
class FolderLock {
  public:
    // Waits up to timeoutMs for the lock. Throws DbError when the lock file cannot be made or the lock
    // is not had in time.
    FolderLock(const QString& folder, const QString& fileName, int timeoutMs);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Removes the lock file while still holding the lock: for a folder whose work is done for good.
    // Whoever waited on it finds the work done; whoever comes later makes a new lock file.
    void removeFile();

  private:
    QString path_;
    int fd_ = -1;
};

}  // namespace lanze
