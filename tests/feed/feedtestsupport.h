/*
 * Helpers shared by the feed tests: a Connectivity whose online answer the test sets and whose
 * queries it can count, and a reader for fixture files kept in the fixtures folder's feed
 * subfolder.
 */
#pragma once

#include "platform/connectivity.h"
#include "support/testfolder.h"

#include <QFile>

// Connectivity that answers what the test says.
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
    // Mutable so that the const isOnline can still count every query it answers.
    mutable int m_asked = 0;
};

inline QByteArray ReadFixture(const QString &name)
{
    QFile f(TestFolder::fixturesFolder() + QStringLiteral("/feed/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
