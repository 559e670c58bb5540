// The Windows backends against the real Win32 API: the Run value in the
// registry, the idle time and the shell's busy state, the user's return told
// by raw input and the session's lock told to a hidden window, and the
// reminders' adapter over them.

#include "platform/activity_win.h"
#include "platform/win32/clockwindow_win.h"
#include "platform/win32/consentstore.h"
#include "platform/win32/presence_win.h"
#include "platform/win32/registry_win.h"
#include "platform/win32/runkey.h"
#include "platform/win32/session_win.h"
#include "support/fakerunkeyregistry.h"
#include "testrunner.h"

#include <windows.h>

#include <wtsapi32.h>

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

namespace {

// Runs the thread's message loop until `done` or `ms` have passed; true
// when done.
bool Pump(const std::function<bool()> &done, DWORD ms)
{
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        if (done())
            return true;
        if (GetTickCount() - start >= ms)
            return false;
        Sleep(10);
    }
}

void Settle()
{
    Pump([] { return false; }, 200);
}

enum class Device { Mouse, Keyboard };

// Input as a user's: a mouse move, or Shift pressed and let go.
bool Inject(Device device)
{
    INPUT input[2]{};
    if (device == Device::Mouse) {
        input[0].type = INPUT_MOUSE;
        input[0].mi.dx = 3;
        input[0].mi.dy = 2;
        input[0].mi.dwFlags = MOUSEEVENTF_MOVE;
        return SendInput(1, input, sizeof(INPUT)) == 1;
    }
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = VK_SHIFT;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    return SendInput(2, input, sizeof(INPUT)) == 2;
}

// The raw input registrations of this program that send to `window`.
int RegisteredFor(void *window)
{
    RAWINPUTDEVICE devices[16]{};
    UINT count = 16;
    const UINT got = GetRegisteredRawInputDevices(devices, &count, sizeof(RAWINPUTDEVICE));
    if (got == UINT(-1))
        return -1;
    int mine = 0;
    for (UINT i = 0; i < got; ++i)
        mine += devices[i].hwndTarget == static_cast<HWND>(window) && (devices[i].dwFlags & RIDEV_INPUTSINK) &&
                devices[i].usUsagePage == 0x01 && (devices[i].usUsage == 0x02 || devices[i].usUsage == 0x06);
    return mine;
}

// Whether raw input waits in the queue for `window` (left there).
bool InputQueued(void *window)
{
    MSG msg;
    return PeekMessageW(&msg, static_cast<HWND>(window), WM_INPUT, WM_INPUT, PM_NOREMOVE | PM_NOYIELD);
}

} // namespace

// While a return is watched, and only then, the mouse and the keyboard are
// registered for (to the window, in the background too); the first input
// tells once and gives the registration up, so that later input sends the
// program nothing at all.
TEST_CASE(returnToldOnceByTheFirstInput)
{
    for (Device device : {Device::Mouse, Device::Keyboard}) {
        std::printf("  %s\n", device == Device::Mouse ? "mouse" : "keyboard");
        Win32::PresenceWindow presence;
        CHECK(presence.valid());
        Settle();
        CHECK(RegisteredFor(presence.window()) == 0);
        int told = 0;
        CHECK(presence.watchReturn([&told] { ++told; }));
        CHECK(presence.watching());
        CHECK(RegisteredFor(presence.window()) == 2);
        // Nothing comes without input.
        Settle();
        CHECK(told == 0);

        CHECK(Inject(device));
        CHECK(Pump([&told] { return told > 0; }, 3000));
        Settle();
        CHECK(told == 1);
        CHECK(!presence.watching());
        CHECK(RegisteredFor(presence.window()) == 0);

        // Given up: more input brings no message to the window, and tells
        // nobody.
        CHECK(Inject(device));
        Sleep(200);
        CHECK(!InputQueued(presence.window()));
        Settle();
        CHECK(told == 1);

        // Watched again: the same input reaches the window again (the check
        // above could see it) and tells again.
        CHECK(presence.watchReturn([&told] { ++told; }));
        CHECK(Inject(device));
        Sleep(200);
        CHECK(InputQueued(presence.window()));
        CHECK(Pump([&told] { return told == 2; }, 3000));
        CHECK(RegisteredFor(presence.window()) == 0);
    }
}

// Asked again while watched, only whom it tells changes; one that tells asks
// again from its own call; a watch given up tells nobody.
TEST_CASE(returnWatchReplacedRearmedAndGivenUp)
{
    Win32::PresenceWindow presence;
    CHECK(presence.valid());
    int first = 0, second = 0;
    CHECK(presence.watchReturn([&first] { ++first; }));
    CHECK(presence.watchReturn([&second] { ++second; }));
    CHECK(RegisteredFor(presence.window()) == 2);
    CHECK(Inject(Device::Mouse));
    CHECK(Pump([&second] { return second > 0; }, 3000));
    CHECK(first == 0 && second == 1);

    int again = 0;
    bool rearmed = false;
    CHECK(presence.watchReturn([&] { rearmed = presence.watchReturn([&again] { ++again; }); }));
    CHECK(Inject(Device::Mouse));
    CHECK(Pump([&rearmed] { return rearmed; }, 3000));
    CHECK(presence.watching());
    CHECK(RegisteredFor(presence.window()) == 2);
    Settle();
    CHECK(again == 0);

    presence.stopWatching();
    CHECK(!presence.watching());
    CHECK(RegisteredFor(presence.window()) == 0);
    CHECK(Inject(Device::Mouse));
    Settle();
    CHECK(again == 0);

    // An empty call is refused and watches nothing.
    CHECK(!presence.watchReturn({}));
    CHECK(RegisteredFor(presence.window()) == 0);
}

// The session's lock and unlock, as it sends them to the window (posted here:
// Wine sends none); the unlock is a return when one is watched.
TEST_CASE(lockAndUnlockFromTheSession)
{
    Win32::PresenceWindow presence;
    CHECK(presence.valid());
    std::printf("  session notifications registered: %d\n", int(presence.hearsLock()));
    CHECK(!presence.locked().has_value());
    const HWND window = static_cast<HWND>(presence.window());
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    const auto change = [&](WPARAM what) {
        CHECK(PostMessageW(window, WM_WTSSESSION_CHANGE, what, LPARAM(session)));
        Settle();
    };
    change(WTS_SESSION_LOCK);
    CHECK(presence.locked() == std::optional<bool>(true));
    int told = 0;
    CHECK(presence.watchReturn([&told] { ++told; }));
    // Other changes of the session leave the lock as it is.
    change(WTS_SESSION_LOGON);
    change(WTS_CONSOLE_CONNECT);
    CHECK(presence.locked() == std::optional<bool>(true));
    CHECK(told == 0);
    change(WTS_SESSION_UNLOCK);
    CHECK(presence.locked() == std::optional<bool>(false));
    CHECK(told == 1);
    CHECK(!presence.watching());
    CHECK(RegisteredFor(presence.window()) == 0);
    // Unlocked with nothing watched: nobody is told.
    change(WTS_SESSION_LOCK);
    change(WTS_SESSION_UNLOCK);
    CHECK(told == 1);
    CHECK(presence.locked() == std::optional<bool>(false));
}

// The clock set and the machine back from sleep, as the system broadcasts
// them to every top-level window: heard by the hidden clock window (a
// message-only window would hear neither); a suspend on its way and other
// power news are no jump.
DESKTOP_TEST_CASE(clockSetAndResumeBroadcastsHeard)
{
    int jumped = 0;
    Win32::ClockWindow clock([&jumped] { ++jumped; });
    CHECK(clock.valid());
    CHECK(!IsWindowVisible(static_cast<HWND>(clock.window())));
    DWORD_PTR result = 0;
    const auto broadcast = [&result](UINT message, WPARAM wParam) {
        CHECK(SendMessageTimeoutW(HWND_BROADCAST, message, wParam, 0, SMTO_ABORTIFHUNG, 2000, &result) != 0);
        Settle();
    };
    broadcast(WM_TIMECHANGE, 0);
    CHECK(jumped == 1);
    broadcast(WM_POWERBROADCAST, PBT_APMSUSPEND);
    broadcast(WM_POWERBROADCAST, PBT_APMPOWERSTATUSCHANGE);
    CHECK(jumped == 1);
    broadcast(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC);
    CHECK(jumped == 2);
    broadcast(WM_POWERBROADCAST, PBT_APMRESUMESUSPEND);
    CHECK(jumped == 3);
    broadcast(WM_SETTINGCHANGE, 0);
    CHECK(jumped == 3);
}

// The reminders' adapter: the lock's changes told as the session tells them,
// the lock and the unlock each once.
TEST_CASE(reminderAdapterToldOfTheLock)
{
    WindowsActivity activity;
    const HWND window = FindWindowExW(HWND_MESSAGE, nullptr, L"QuellmorPresence", nullptr);
    CHECK(window != nullptr);
    int changed = 0;
    const bool hears = activity.watchChanges([&changed] { ++changed; });
    std::printf("  lock changes told: %d\n", int(hears));
    CHECK(PostMessageW(window, WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 0));
    Settle();
    CHECK(changed == 1);
    CHECK(PostMessageW(window, WM_WTSSESSION_CHANGE, WTS_SESSION_LOGON, 0));
    Settle();
    CHECK(changed == 1);
    CHECK(PostMessageW(window, WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, 0));
    Settle();
    CHECK(changed == 2);
    CHECK(activity.sessionLocked() == std::optional<bool>(false));
}

// The reminders' adapter: the return from its window, the lock from the
// session's word once it came (the shell's answer before).
TEST_CASE(reminderAdapterHearsReturnAndLock)
{
    WindowsActivity activity;
    const HWND window = FindWindowExW(HWND_MESSAGE, nullptr, L"QuellmorPresence", nullptr);
    CHECK(window != nullptr);
    Win32::BusyState state{};
    CHECK(Win32::QueryBusyState(&state));
    CHECK(activity.sessionLocked() == std::optional<bool>(state == Win32::BusyState::Away));

    int told = 0;
    CHECK(activity.watchReturn([&told] { ++told; }));
    CHECK(RegisteredFor(window) == 2);
    CHECK(Inject(Device::Mouse));
    CHECK(Pump([&told] { return told > 0; }, 3000));
    CHECK(RegisteredFor(window) == 0);

    CHECK(PostMessageW(window, WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 0));
    Settle();
    CHECK(activity.sessionLocked() == std::optional<bool>(true));
    CHECK(activity.watchReturn([&told] { ++told; }));
    CHECK(!activity.watchReturn({}));
    CHECK(RegisteredFor(window) == 0);
    CHECK(PostMessageW(window, WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, 0));
    Settle();
    CHECK(activity.sessionLocked() == std::optional<bool>(false));
    CHECK(told == 1);
}

int wmain(int argc, wchar_t **argv)
{
    return TestRunner::RunAll(argc > 1 && std::wstring(argv[1]) == L"--desktop");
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
