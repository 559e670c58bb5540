#pragma once

#include <functional>

class QCoreApplication;

// Ends the event loop in an orderly way when the system asks the program to
// end (SIGTERM at logout or shutdown, SIGHUP, SIGINT), so that the program's
// own end still runs and its run time is not lost. Does nothing where the
// system ends programs through the toolkit instead.
void QuitOnTerminationSignals(QCoreApplication &app);

// Runs `end` once when the application is asked to quit (by a termination
// signal above, by the session's end, by QCoreApplication::quit()), before Qt
// closes the program's windows: what the program does at its end then
// happens with its windows as they were, and a window closed by the quit is
// not taken for one the user closed.
void RunBeforeQuit(QCoreApplication &app, std::function<void()> end);
