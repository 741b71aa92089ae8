#pragma once

#include <QObject>
#include <QUrl>
#include <functional>

namespace lanze {

// The account dialog switches the main window's sending timer through here: on after an account
// check went through, off when the account is deleted.
class SenderSwitch : public QObject {
    Q_OBJECT
  public:
    static SenderSwitch& hub();
    void switchOn() { emit onWanted(); }
    void switchOff() { emit offWanted(); }

    // Opens a gateway page in the desktop's web browser; tests put their own in place.
    static std::function<void(const QUrl&)>& browser();

  signals:
    void onWanted();
    void offWanted();
};

}  // namespace lanze
