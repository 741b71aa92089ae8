#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "core/db/ConnectionTarget.h"

namespace lanze {

class Database;

// What backup, restore and compaction share: the embedded engine's page copy, and the server's client
// programs (pg_dump, pg_restore, psql) run against the store's server.
namespace maintenance {

// Replaces every page of dest's database with source's, in one write transaction of dest: other
// connections (this station's and other stations') see the old database or the new one, never a mix,
// and a process killed half-way leaves the old one, whole. Throws DbError.
void copyPages(Database& source, Database& dest);

// Removes what restores and compactions cut short (killed, the power gone) left in dir: their hidden
// scratch files (".lanze-restore-*", ".lanze-safety-*", ".lanze-compact-*") older than a day, so that a
// run still going on another station keeps its own.
void removeStaleScratch(const QString& dir);

// Runs `VACUUM INTO` from db into file (which must not exist). Throws DbError.
void vacuumInto(Database& db, const QString& file);

// Moves `from` to the first free name of base + suffix, base + " (2)" + suffix, ... without ever
// replacing a file; returns the name taken. Throws DbError.
QString moveToFreeName(const QString& from, const QString& base, const QString& suffix);

// The server's schema the store lives in ("public" when the address names none).
QString serverSchema(const ConnectionTarget& target);

// Connection options for the client programs, and their environment holding the password, so that it
// is never on a command line.
QStringList serverArgs(const ConnectionTarget& target);
QProcessEnvironment serverEnvironment(const ConnectionTarget& target);

// Runs a client program to its end; the program dies with this process (a killed restore must not
// leave psql behind to commit on its own). Returns its standard output. Throws DbError with its error
// output (passwords hidden) when it cannot start or fails.
QByteArray runClient(const QString& program, const QStringList& args, const ConnectionTarget& target);

}  // namespace maintenance
}  // namespace lanze
