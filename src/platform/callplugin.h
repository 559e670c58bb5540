#pragma once

#include "platform/callstate.h"

#include <QObject>
#include <QString>

// What the plug-in quellmor_calls makes: the call state of Linux (the sound
// server's, the cameras' and PipeWire's, call_linux.h). The sound server's
// and PipeWire's client libraries cost a program that only waits in the tray
// about 2 MB resident (bench/README.md), so they come with the plug-in, in
// the plugins folder beside the executable, loaded the first time a
// decision may depend on a call; a user who lets reminders come during
// calls never loads them.
class CallStateFactory
{
public:
    virtual ~CallStateFactory() = default;
    virtual CallState *createCallState(const QString &cameraFolder) = 0;
};

#define CallStateFactory_iid "org.quellmor.CallStateFactory/1"
Q_DECLARE_INTERFACE(CallStateFactory, CallStateFactory_iid)
