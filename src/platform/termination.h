#pragma once

class QCoreApplication;

// Ends the event loop in an orderly way when the system asks the program to
// end (SIGTERM at logout or shutdown, SIGHUP, SIGINT), so that the program's
// own end still runs and its run time is not lost. Does nothing where the
// system ends programs through the toolkit instead.
void QuitOnTerminationSignals(QCoreApplication &app);
