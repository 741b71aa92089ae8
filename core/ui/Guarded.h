#pragma once

#include <functional>

namespace lanze {

// Runs one command of a window: a database error goes to the error box and ends only that command, so
// the window stays usable. A window that can read its rows again passes reread: a row another station
// changed then gives its warning and the rows are read again. Returns whether the command ran through.
bool guarded(const std::function<void()>& command, const std::function<void()>& reread = nullptr);

}  // namespace lanze
