#pragma once

#include <QByteArray>
#include <QString>

namespace lanze {

// Whole-file writes of the program's own files (settings, templates, the skin, the operation log).
// A write either leaves the complete new content in place or leaves the old file as it was: the bytes go
// to a temporary file beside the target that replaces it only when every byte reached the disk, so a full
// disk or a size limit never leaves an empty or cut-off file behind.
class FileWrite {
  public:
    // False with the system's reason in *error when it did not work; the caller names the file.
    static bool replace(const QString& path, const QByteArray& bytes, QString* error = nullptr);

    // A file that should hold shipped content counts as missing when it is absent or empty: an empty one
    // is what an interrupted write by an older version left behind, and is written again.
    static bool missingOrEmpty(const QString& path);
};

}  // namespace lanze
