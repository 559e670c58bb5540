// The Windows backends against the real Win32 API: the Run value in the
// registry, the idle time and the shell's busy state, and the reminders'
// adapter over them.

#include "platform/activity_win.h"
#include "platform/win32/consentstore.h"
#include "platform/win32/registry_win.h"
#include "platform/win32/runkey.h"
#include "platform/win32/session_win.h"
#include "support/fakerunkeyregistry.h"
#include "testrunner.h"

#include <windows.h>

using Win32::Hive;

namespace {

// A name of this test run's own, so a real program's value is never touched.
const std::wstring Name = L"Quellmor\u7535\u8111\u7248 test " + std::to_wstring(GetCurrentProcessId());
const std::wstring Command = Win32::RunCommandLine(L"C:\\Program Files\\Quellmor \u62a4\u773c\\quellmor.exe");

} // namespace

// Written, read back with every character (the Chinese ones and the quotes),
// found registered, left alone when present, removed.
TEST_CASE(runValueRoundTrip)
{
    Win32::SystemRunKeyRegistry registry;
    for (Hive hive : {Hive::User, Hive::Machine}) {
        registry.deleteValue(hive, Name);
        std::wstring data;
        CHECK(registry.readValue(hive, Name, &data) == Win32::FileNotFound);
        CHECK(registry.writeValue(hive, Name, Command) == Win32::Success);
        CHECK(registry.readValue(hive, Name, &data) == Win32::Success);
        CHECK(data == Command);
        CHECK(registry.deleteValue(hive, Name) == Win32::Success);
        CHECK(registry.readValue(hive, Name, &data) == Win32::FileNotFound);
        CHECK(registry.deleteValue(hive, Name) == Win32::FileNotFound);
    }
}

TEST_CASE(autostartThroughTheRegistry)
{
    Win32::SystemRunKeyRegistry registry;
    Win32::RunKeyAutostart entry(registry, Name, Command);
    entry.unregisterEntry();
    CHECK(!entry.registered());
    CHECK(entry.registerEntry() == Win32::Success);
    CHECK(entry.registered());
    // Present: left as it is.
    Win32::RunKeyAutostart other(registry, Name, L"\"D:\\elsewhere.exe\" sys");
    CHECK(other.registerEntry() == Win32::Success);
    std::wstring machine, user;
    const bool inMachine = registry.readValue(Hive::Machine, Name, &machine) == Win32::Success;
    const bool inUser = registry.readValue(Hive::User, Name, &user) == Win32::Success;
    CHECK(inMachine != inUser);
    CHECK((inMachine ? machine : user) == Command);
    CHECK(entry.unregisterEntry() == Win32::Success);
    CHECK(!entry.registered());
}

// A user without administrator rights: the machine's key refuses, the
// user's gets the value (Wine's registry lets anyone write the machine's
// key, so the refusal comes from the seam).
TEST_CASE(userWithoutRightsGetsTheirOwnValue)
{
    FakeRunKeyRegistry registry;
    registry.machineLocked = true;
    Win32::RunKeyAutostart entry(registry, Name, Command);
    CHECK(entry.registerEntry() == Win32::Success);
    CHECK(registry.values.count({Hive::User, Name}) == 1);
    CHECK(registry.values.count({Hive::Machine, Name}) == 0);
    registry.userLocked = true;
    registry.values.clear();
    CHECK(entry.registerEntry() == Win32::AccessDenied);
}

TEST_CASE(idleTimeIsRead)
{
    unsigned long long first = 0, second = 0;
    CHECK(Win32::IdleMilliseconds(&first));
    Sleep(50);
    CHECK(Win32::IdleMilliseconds(&second));
    // No input came in between: the idle time only grew.
    CHECK(second >= first);
}

TEST_CASE(busyStateIsRead)
{
    Win32::BusyState state = Win32::BusyState::Busy;
    CHECK(Win32::QueryBusyState(&state));
    std::printf("  busy state: %d\n", int(state));
}

// The adapter the reminders use gives the backend's answers in its own
// terms: seconds of idle time; full screen for busy, presentation and
// full-screen Direct3D; locked for "no user present".
TEST_CASE(reminderAdapterAnswers)
{
    WindowsActivity activity;
    unsigned long long ms = 0;
    CHECK(Win32::IdleMilliseconds(&ms));
    const std::optional<qint64> idle = activity.idleSeconds();
    CHECK(idle.has_value());
    if (idle)
        CHECK(*idle >= qint64(ms / 1000) && *idle <= qint64(ms / 1000) + 1);

    Win32::BusyState state{};
    CHECK(Win32::QueryBusyState(&state));
    const bool busy = state == Win32::BusyState::Busy || state == Win32::BusyState::FullScreen3D ||
                      state == Win32::BusyState::Presentation;
    const std::optional<bool> fullScreen = activity.focusedWindowFullScreen();
    const std::optional<bool> locked = activity.sessionLocked();
    CHECK(fullScreen.has_value() && *fullScreen == busy);
    CHECK(locked.has_value() && *locked == (state == Win32::BusyState::Away));
}

int wmain()
{
    return TestRunner::RunAll();
}

namespace {

// A program's entry in the capability access store, as the system writes it
// when the program starts and stops using the microphone or the camera.
void WriteUse(Win32::Capability capability, const std::wstring &program, unsigned long long start,
              unsigned long long stop)
{
    HKEY key = nullptr;
    const std::wstring path = Win32::ConsentStoreKey(capability) + L"\\" + program;
    CHECK(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) ==
          ERROR_SUCCESS);
    RegSetValueExW(key, L"LastUsedTimeStart", 0, REG_QWORD, reinterpret_cast<const BYTE *>(&start), sizeof start);
    RegSetValueExW(key, L"LastUsedTimeStop", 0, REG_QWORD, reinterpret_cast<const BYTE *>(&stop), sizeof stop);
    RegCloseKey(key);
}

void RemoveUse(Win32::Capability capability, const std::wstring &program)
{
    RegDeleteKeyW(HKEY_CURRENT_USER, (Win32::ConsentStoreKey(capability) + L"\\" + program).c_str());
}

} // namespace

// A program using the microphone or the camera now (a start and no stop),
// packaged or a desktop program under NonPackaged, is seen; one that has
// stopped is not; each change signals the watch's event.
TEST_CASE(callFromTheConsentStore)
{
    const std::wstring desktop =
        L"NonPackaged\\C:#Program Files#Meeting " + std::to_wstring(GetCurrentProcessId()) + L"#meet.exe";
    const std::wstring packaged = L"Meeting.App_" + std::to_wstring(GetCurrentProcessId());
    for (Win32::Capability capability : {Win32::Capability::Microphone, Win32::Capability::Webcam}) {
        Win32::ConsentStoreWatch watch(capability);
        CHECK(watch.valid());
        WriteUse(capability, desktop, 133500000000000000ULL, 133500000100000000ULL);
        CHECK(WaitForSingleObject(watch.event(), 2000) == WAIT_OBJECT_0);
        CHECK(watch.arm());
        CHECK(!Win32::CapabilityInUse(capability));
        WriteUse(capability, desktop, 133500000200000000ULL, 0);
        CHECK(WaitForSingleObject(watch.event(), 2000) == WAIT_OBJECT_0);
        CHECK(watch.arm());
        CHECK(Win32::CapabilityInUse(capability));
        WriteUse(capability, desktop, 133500000200000000ULL, 133500000300000000ULL);
        CHECK(WaitForSingleObject(watch.event(), 2000) == WAIT_OBJECT_0);
        CHECK(watch.arm());
        CHECK(!Win32::CapabilityInUse(capability));
        WriteUse(capability, packaged, 133500000400000000ULL, 0);
        CHECK(WaitForSingleObject(watch.event(), 2000) == WAIT_OBJECT_0);
        CHECK(Win32::CapabilityInUse(capability));
        RemoveUse(capability, packaged);
        RemoveUse(capability, desktop);
        CHECK(!Win32::CapabilityInUse(capability));
    }
}
