#pragma once

#include <QString>

namespace lanze {

// The operator's words for what the system said when a port or device could not be opened or written
// (a cash drawer, a ticket printer's port). Every device error text takes its reason from here, so the
// error boxes speak Chinese instead of the system's English, and one table says what each fault means
// at the counter.
class SystemErrorText {
  public:
    // The reason for a system error number (errno), in Chinese. A number the table does not know
    // gives "系统错误 <number>：" with the system's own text, so nothing the system said is lost.
    static QString reason(int error);
};

}  // namespace lanze
