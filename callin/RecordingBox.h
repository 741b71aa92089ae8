#pragma once

#include <QString>
#include <memory>

namespace lanze {

// A USB call-recording box (1 to 16 lines) as its vendor library drives it: exactly the calls the
// program makes. Lines are numbered from 0; every call may answer a device error.
class RecordingBox {
  public:
    enum class Answer { DeviceError, No, Yes };
    // What a receive call reports for one line.
    enum class Reception { DeviceError, Nothing, Received };

    virtual ~RecordingBox() = default;
    virtual bool init() = 0;
    virtual void setType(int lines) = 0;
    virtual int lineCount() = 0;
    virtual Answer offHook(int line) = 0;
    virtual Reception receiveNumber(int line, QString* number) = 0;
    virtual Reception receiveDigits(int line, QString* digits) = 0;
    // False when the recording did not start.
    virtual bool startRecording(int line, const QString& path) = 0;
    // Yes while the recording goes on, No when it must be stopped.
    virtual Answer recordingGoesOn(int line) = 0;
    virtual bool stopRecording(int line) = 0;

    // The vendor's library, loaded from the path; nullptr with the reason when it or a call is missing.
    static std::unique_ptr<RecordingBox> load(const QString& libraryPath, QString* reason);
};

}  // namespace lanze
