/*
 * Loads the caller-ID box's vendor library with dlopen and wraps its four functions in a
 * CallerIdBox. load resolves every symbol before the wrapper is built, and the wrapper owns the
 * library handle for its lifetime. typeCode and numberOfBuffer translate between the station's
 * settings and the library's integer and buffer conventions.
 */
#include "callin/CallerIdBox.h"

#include <dlfcn.h>

#include <cstring>

namespace lanze {

int CallerIdBox::typeCode(const QString& device, int port) {
    // For example, "二路" on port 3 gives (3 − 1) × 3 + 2 = 8, and "四路" on port 4 gives 12; an
    // unknown device keeps k at 0 and yields 0.
    int k = 0;
    if (device == QStringLiteral("一路")) {
        k = 1;
    } else if (device == QStringLiteral("二路")) {
        k = 2;
    } else if (device == QStringLiteral("四路")) {
        k = 3;
    }
    if (k == 0 || port < 1 || port > 4) {
        return 0;
    }
    return (port - 1) * 3 + k;
}

QString CallerIdBox::numberOfBuffer(const char* buffer) {
    // Only the first kNumberBytes bytes are searched, so a buffer without a NUL is cut at 17
    // characters; each byte becomes one Latin-1 character.
    const void* nul = std::memchr(buffer, 0, kNumberBytes);
    const int length = nul ? int(static_cast<const char*>(nul) - buffer) : kNumberBytes;
    return QString::fromLatin1(buffer, length);
}

namespace {
// The library's exported functions; every integer is 32 bits.
using InitFn = int (*)();
using SetTypeFn = int (*)(int);
using GetCountFn = int (*)();
using ReceiveFn = int (*)(int, char*);

class VendorCallerIdBox : public CallerIdBox {
  public:
    VendorCallerIdBox(void* handle, InitFn init, SetTypeFn setType, GetCountFn count, ReceiveFn receive)
        : handle_(handle), init_(init), setType_(setType), count_(count), receive_(receive) {}
    // The stored function pointers point into this library, so they are usable only while this
    // object holds the handle.
    ~VendorCallerIdBox() override { dlclose(handle_); }

    bool init() override { return init_() != 0; }
    void setType(int typeCode) override { setType_(typeCode); }
    int lineCount() override { return count_(); }
    Reception receiveNumber(int line, QString* number) override {
        // One byte more than the library may fill, so a number without its NUL still ends here.
        char buffer[kNumberBytes + 1] = {};
        // The library's -1 means a device error and 0 means no number; any other value is taken as
        // a new number in the buffer.
        const int r = receive_(line, buffer);
        if (r == -1) {
            return Reception::DeviceError;
        }
        if (r == 0) {
            return Reception::Nothing;
        }
        *number = numberOfBuffer(buffer);
        return Reception::NewNumber;
    }

  private:
    void* handle_;
    InitFn init_;
    SetTypeFn setType_;
    GetCountFn count_;
    ReceiveFn receive_;
};
}  // namespace

std::unique_ptr<CallerIdBox> CallerIdBox::load(const QString& libraryPath, QString* reason) {
    const QByteArray path = libraryPath.toLocal8Bit();
    // RTLD_NOW resolves the library's own references at load, so a broken library fails here
    // rather than on its first call.
    void* handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        *reason = QStringLiteral("来电盒驱动库无法载入（%1）：%2")
                      .arg(libraryPath, QString::fromLocal8Bit(dlerror()));
        return nullptr;
    }
    const auto symbol = [&](const char* name) -> void* {
        void* s = dlsym(handle, name);
        if (!s && reason->isEmpty()) {
            *reason =
                QStringLiteral("来电盒驱动库（%1）缺少函数 %2").arg(libraryPath, QString::fromLatin1(name));
        }
        return s;
    };
    // Cleared before the lookups so that the lambda records only the first missing function name.
    reason->clear();
    void* init = symbol("SW_Init");
    void* setType = symbol("SW_SetType");
    void* count = symbol("SW_GetCount");
    void* receive = symbol("SW_ReceiveCID");
    if (!init || !setType || !count || !receive) {
        // On any missing symbol the handle is closed and nullptr returned, with *reason naming the
        // first missing function.
        dlclose(handle);
        return nullptr;
    }
    return std::make_unique<VendorCallerIdBox>(
        handle, reinterpret_cast<InitFn>(init), reinterpret_cast<SetTypeFn>(setType),
        reinterpret_cast<GetCountFn>(count), reinterpret_cast<ReceiveFn>(receive));
}

}  // namespace lanze
