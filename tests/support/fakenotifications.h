#pragma once

#include "platform/notifications.h"

#include <optional>

// The desktop's notifications as a test sees them: what is shown now, and
// the user's answer given by the test.
class FakeNotifications final : public DesktopNotifications
{
public:
    struct Shown
    {
        QString title;
        QString body;
        QList<Action> actions;
    };

    void notify(const QString &title, const QString &body, const QList<Action> &actions) override
    {
        ++count;
        if (serverGone) {
            emit failed();
            return;
        }
        shown = Shown{title, body, actions};
        emit DesktopNotifications::shown();
    }
    // A server comes on the bus again.
    void serverBack()
    {
        serverGone = false;
        emit serverAppeared();
    }
    void withdraw() override { shown.reset(); }

    // The user chooses a button of the notification shown.
    void choose(const QString &key)
    {
        shown.reset();
        emit actionInvoked(key);
    }
    // The user closes it.
    void close()
    {
        shown.reset();
        emit dismissed();
    }

    std::optional<Shown> shown;
    int count = 0;          // notifications asked for, failed ones too
    bool serverGone = false; // nobody serves notifications: each fails
};
