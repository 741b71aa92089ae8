/*
 * Function-local statics give one shared switch and one replaceable browser opener, each built on
 * first use.
 */
#include "sms/SenderSwitch.h"

#include <QDesktopServices>

namespace lanze {

SenderSwitch& SenderSwitch::hub() {
    static SenderSwitch h;
    return h;
}

std::function<void(const QUrl&)>& SenderSwitch::browser() {
    static std::function<void(const QUrl&)> open = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return open;
}

}  // namespace lanze
