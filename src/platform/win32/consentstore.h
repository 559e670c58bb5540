#pragma once

#include <windows.h>

#include <string>

// The system's capability access store: for each program that used the
// microphone or the camera, when it last started and stopped. A program
// using one now has a start and no stop yet. Plain Win32; Windows only.
namespace Win32 {

enum class Capability { Microphone, Webcam };

// The store's key of a capability under HKEY_CURRENT_USER.
std::wstring ConsentStoreKey(Capability capability);

// Whether a program (packaged, or under NonPackaged) uses the capability now.
bool CapabilityInUse(Capability capability);

// An event that is signalled when anything under the capability's key
// changes; arm() again after each signal. No thread and no polling.
class ConsentStoreWatch
{
public:
    explicit ConsentStoreWatch(Capability capability);
    ~ConsentStoreWatch();
    ConsentStoreWatch(const ConsentStoreWatch &) = delete;
    ConsentStoreWatch &operator=(const ConsentStoreWatch &) = delete;

    bool valid() const { return m_key && m_event; }
    HANDLE event() const { return m_event; }
    bool arm();

private:
    HKEY m_key = nullptr;
    HANDLE m_event = nullptr;
};

} // namespace Win32
