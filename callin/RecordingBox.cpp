/*
 * Drives the vendor's recording-box library through function pointers looked up by name at run
 * time. load opens the library with dlopen and resolves each of the ten functions it needs. If the
 * library or any function is missing, it gives back nullptr and the reason. Otherwise a
 * VendorRecordingBox takes over the handle and maps the library's int results onto Answer and
 * Reception: -1 is a device error, 0 is no or nothing, and any other value is yes or received.
 */
#include "callin/RecordingBox.h"

#include <dlfcn.h>

#include "callin/CallerIdBox.h"

namespace lanze {

namespace {
// Every integer of the library is 32 bits.
using VoidFn = int (*)();
using LineFn = int (*)(int);
using BufferFn = int (*)(int, char*);
using StartFn = int (*)(int, const char*, int);

// The buffer size the library fills: a number or digits up to the first NUL, at most 17 characters.
constexpr int kBuffer = CallerIdBox::kNumberBytes;
// What the program passes as the recording's size limit.
constexpr int kRecordLimit = 6553600;

class VendorRecordingBox : public RecordingBox {
  public:
    // The fields must stay in the same order as the aggregate initialiser in load, since that
    // fills them by position.
    struct Calls {
        VoidFn init;
        LineFn setType;
        VoidFn count;
        LineFn offHook;
        BufferFn receiveCid;
        BufferFn receiveDtmf;
        StartFn start;
        LineFn recordEnd;
        LineFn stop;
        VoidFn free;
    };
    VendorRecordingBox(void* handle, Calls calls) : handle_(handle), c_(calls) {}
    // The library's free call must run while the library is still loaded; after dlclose the
    // function pointers are no longer valid.
    ~VendorRecordingBox() override {
        c_.free();
        dlclose(handle_);
    }

    // Any non-zero result counts as ready.
    bool init() override { return c_.init() != 0; }
    void setType(int lines) override { c_.setType(lines); }
    int lineCount() override { return c_.count(); }
    Answer offHook(int line) override { return answer(c_.offHook(line)); }
    Reception receiveNumber(int line, QString* number) override {
        return receive(c_.receiveCid, line, number);
    }
    Reception receiveDigits(int line, QString* digits) override {
        return receive(c_.receiveDtmf, line, digits);
    }
    bool startRecording(int line, const QString& path) override {
        const QByteArray file = path.toLocal8Bit();
        // The path is handed over in the local 8-bit encoding; only -1 means the start failed.
        return c_.start(line, file.constData(), kRecordLimit) != -1;
    }
    Answer recordingGoesOn(int line) override { return answer(c_.recordEnd(line)); }
    bool stopRecording(int line) override { return c_.stop(line) != -1; }

  private:
    // Example: -1 gives DeviceError, 0 gives No, and 1 (or any other value) gives Yes.
    static Answer answer(int r) { return r == -1 ? Answer::DeviceError : r == 0 ? Answer::No : Answer::Yes; }
    static Reception receive(BufferFn fn, int line, QString* text) {
        // One byte more than the library may fill, so a text without its NUL still ends here.
        char buffer[kBuffer + 1] = {};
        // The library fills the buffer and reports through its result whether anything arrived;
        // the text is only read when the result is neither -1 nor 0.
        const int r = fn(line, buffer);
        if (r == -1) {
            return Reception::DeviceError;
        }
        if (r == 0) {
            return Reception::Nothing;
        }
        *text = CallerIdBox::numberOfBuffer(buffer);
        return Reception::Received;
    }

    void* handle_;
    Calls c_;
};
}  // namespace

std::unique_ptr<RecordingBox> RecordingBox::load(const QString& libraryPath, QString* reason) {
    const QByteArray path = libraryPath.toLocal8Bit();
    // RTLD_NOW resolves all of the library's own dependencies here, so a broken library fails at
    // load and not at its first call; RTLD_LOCAL keeps its symbols out of later lookups.
    void* handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        *reason = QStringLiteral("录音盒驱动库无法载入（%1）：%2")
                      .arg(libraryPath, QString::fromLocal8Bit(dlerror()));
        return nullptr;
    }
    // Cleared so that a non-empty reason afterwards means that some function was missing.
    reason->clear();
    const auto symbol = [&](const char* name) -> void* {
        void* s = dlsym(handle, name);
        // Only the first missing name is reported, but every name is still looked up.
        if (!s && reason->isEmpty()) {
            *reason =
                QStringLiteral("录音盒驱动库（%1）缺少函数 %2").arg(libraryPath, QString::fromLatin1(name));
        }
        return s;
    };
    VendorRecordingBox::Calls c{
        reinterpret_cast<VoidFn>(symbol("SW_Init")),
        reinterpret_cast<LineFn>(symbol("SW_SetType")),
        reinterpret_cast<VoidFn>(symbol("SW_GetCount")),
        reinterpret_cast<LineFn>(symbol("SW_CheckOffHook")),
        reinterpret_cast<BufferFn>(symbol("SW_ReceiveCID")),
        reinterpret_cast<BufferFn>(symbol("SW_ReceiveDTMF")),
        reinterpret_cast<StartFn>(symbol("SW_StartFileRecord")),
        reinterpret_cast<LineFn>(symbol("SW_CheckFileRecordEnd")),
        reinterpret_cast<LineFn>(symbol("SW_StopFileRecord")),
        reinterpret_cast<VoidFn>(symbol("SW_Free")),
    };
    // The handle is closed on failure because no object has taken it over yet.
    if (!reason->isEmpty()) {
        dlclose(handle);
        return nullptr;
    }
    // From here on the returned object owns the handle and closes it when destroyed.
    return std::make_unique<VendorRecordingBox>(handle, c);
}

}  // namespace lanze
