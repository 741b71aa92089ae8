#pragma once

#include <QString>

namespace lanze {

// The name this station goes by among the stations of one store (its carts are kept under it). The host
// name alone is not enough: machines cloned from one installation, or left with the system's default
// name, share it and would offer each other's carts back. The station's own folder keeps a name made
// once from the host name and a random part, so that it stays the same across restarts.
class StationName {
  public:
    static inline const QString kFile = QStringLiteral("工作站名称.txt");

    // The name kept in the folder, made and written there when the folder has none. When the folder
    // cannot be written, the host name (the name stations went by before) is used.
    static QString ofFolder(const QString& folder);
    // The running program's name, set once its store folder is known; the host name until then (or
    // after setting an empty name).
    static QString current();
    static void set(const QString& name);
    // The name carts were kept under before stations had names of their own.
    static QString hostName();
};

}  // namespace lanze
