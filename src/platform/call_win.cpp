/*
 * Microphone and webcam use come from Win32::CapabilityInUse, read once at construction. Each
 * valid ConsentStoreWatch's event wakes a QWinEventNotifier that re-reads its value and notifies
 * only on a change. screenShared is always false, and current() is nullopt only when both stores
 * are invalid.
 */
#include "call_win.h"

#include <QWinEventNotifier>

WindowsCallState::WindowsCallState()
{
    watch(m_microphoneStore, m_microphone, Win32::Capability::Microphone);
    watch(m_webcamStore, m_webcam, Win32::Capability::Webcam);
}

WindowsCallState::~WindowsCallState() = default;

void WindowsCallState::watch(Win32::ConsentStoreWatch &store, bool &inUse, Win32::Capability capability)
{
    inUse = Win32::CapabilityInUse(capability);
    // An invalid store keeps the first value read, never updated.
    if (!store.valid())
        return;
    auto *notifier = new QWinEventNotifier(store.event(), this);
    connect(notifier, &QWinEventNotifier::activated, this, [this, &store, &inUse, capability] {
        // arm() is called before the read. The value is compared with the last one, so
        // notifyChanged() fires only on a change.
        store.arm();
        const bool now = Win32::CapabilityInUse(capability);
        if (now != inUse) {
            inUse = now;
            notifyChanged();
        }
    });
}

std::optional<CallReasons> WindowsCallState::current() const
{
    if (!m_microphoneStore.valid() && !m_webcamStore.valid())
        return std::nullopt;
    return CallReasons{m_microphone, m_webcam, false};
}

std::unique_ptr<CallState> MakeSystemCallState(const QString &)
{
    return std::make_unique<WindowsCallState>();
}
