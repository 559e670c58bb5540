#pragma once

#include "platform/autostart.h"
#include "platform/connectivity.h"
#include "platform/openlink.h"

#include <QList>
#include <QUrl>

// The system services in place of the real ones, for tests.

// Records what would have been opened.
class RecordingOpener final : public LinkOpener
{
public:
    void open(const QUrl &url) override { opened.append(url); }
    QList<QUrl> opened;
};

// An entry that follows the real rules: written only when absent, and not
// at all when the test says it cannot be written.
class FakeAutostart final : public Autostart
{
public:
    bool registered = false;
    bool refuse = false;
    int registerCalls = 0;
    int unregisterCalls = 0;

    bool AutostartRegistered() override { return registered; }
    bool RegisterAutostart() override
    {
        ++registerCalls;
        registered = registered || !refuse;
        return registered;
    }
    bool UnregisterAutostart() override
    {
        ++unregisterCalls;
        registered = false;
        return true;
    }
};

// Connectivity that answers what the test says, and counts the questions.
class FixedConnectivity final : public Connectivity
{
public:
    explicit FixedConnectivity(bool online = true)
        : m_online(online)
    {}
    bool isOnline() const override
    {
        ++m_asked;
        return m_online;
    }
    void setOnline(bool online) { m_online = online; }
    int asked() const { return m_asked; }

private:
    bool m_online;
    mutable int m_asked = 0;
};
