#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace lanze {

// A long import behind a modal progress dialog whose 取消 button stops it before the next row. The
// work gets a step to call after each row with rows done and rows in all; the step answers false once
// the operator has cancelled. The rows already written stay: the work decides what cancelling keeps.
class ImportProgress {
  public:
    using Step = std::function<bool(int done, int total)>;

    static void run(QWidget* parent, const QString& label, const std::function<void(const Step&)>& work);
};

}  // namespace lanze
