#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// Whether the user is in a call or shows the screen to others, and why: a
// reminder that comes up in a video call is seen by everyone in it.
struct CallReasons
{
    bool microphone = false;   // a program records from a microphone
    bool camera = false;       // a program holds a camera open
    bool screenShared = false; // a program takes the screen's picture for others
    bool inCall() const { return microphone || camera || screenShared; }
    bool operator==(const CallReasons &) const = default;
};

// What the system tells about calls. Event-driven: a backend hears of
// changes from the system and calls the handler (on the thread of the
// application's event loop); nothing is polled while nothing changes.
// current() answers from what was last heard, nullopt when nothing here can
// tell (no sound server, no camera folder, another system).
class CallState
{
public:
    virtual ~CallState() = default;
    virtual std::optional<CallReasons> current() const = 0;
    void setChangedHandler(std::function<void()> handler) { m_changed = std::move(handler); }

protected:
    void notifyChanged()
    {
        if (m_changed)
            m_changed();
    }

private:
    std::function<void()> m_changed;
};

// Always "cannot tell".
class NoCallState final : public CallState
{
public:
    std::optional<CallReasons> current() const override { return std::nullopt; }
};

// The system's: on Linux the sound server's recording streams, the camera
// device nodes in cameraFolder (normally /dev) and PipeWire's screen-cast
// streams; on Windows the capability access store in the registry. Needs
// the application object.
std::unique_ptr<CallState> MakeSystemCallState(const QString &cameraFolder = QStringLiteral("/dev"));
