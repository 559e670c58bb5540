#pragma once

#include "platform/callstate.h"
#include "platform/win32/consentstore.h"

#include <QObject>

#include <memory>

class QWinEventNotifier;

// The microphone and the camera in use on Windows, from the capability
// access store, heard as it changes. The screen shared cannot be seen there.
class WindowsCallState final : public QObject, public CallState
{
    Q_OBJECT
public:
    WindowsCallState();
    ~WindowsCallState() override;
    std::optional<CallReasons> current() const override;

private:
    void watch(Win32::ConsentStoreWatch &store, bool &inUse, Win32::Capability capability);

    Win32::ConsentStoreWatch m_microphoneStore{Win32::Capability::Microphone};
    Win32::ConsentStoreWatch m_webcamStore{Win32::Capability::Webcam};
    bool m_microphone = false;
    bool m_webcam = false;
};
