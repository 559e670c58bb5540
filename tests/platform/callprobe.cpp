// Prints what the call state of Linux says (as the plug-in quellmor_calls
// makes it), a line at the start and one at each change it reports:
// "microphone=1 camera=0 screen=0", or "unknown" where nothing can tell.
// The camera folder is the first argument.
#include "platform/call_linux.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

void Print(const std::optional<CallReasons> &state)
{
    if (!state)
        std::printf("unknown\n");
    else
        std::printf("microphone=%d camera=%d screen=%d\n", int(state->microphone), int(state->camera),
                    int(state->screenShared));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    std::unique_ptr<CallState> calls = MakeLinuxCallState(args.value(1, QStringLiteral("/dev")));
    std::optional<CallReasons> last = calls->current();
    Print(last);
    calls->setChangedHandler([&] {
        const std::optional<CallReasons> now = calls->current();
        if (now != last)
            Print(now);
        last = now;
    });
    return app.exec();
}
