#pragma once

#include "logic/feed/feeddownload.h"
#include "platform/clock.h"
#include "state/appstate.h"
#include "state/rwini.h"
#include "support/fakes.h"
#include "support/testfolder.h"
#include "support/testhttpserver.h"

#include "platform/network_qt.h"

#include <memory>

// What a feed test that talks to a server needs: a program folder holding the
// default feed, its settings file, a server on 127.0.0.1 and the network, all
// made anew for each test function.
class FeedNetworkFixture
{
protected:
    // Call from init(); false when the server could not listen.
    bool setUpNetwork()
    {
        m_folder = std::make_unique<TestFolder>();
        m_folder->write(QStringLiteral("web/xml/defaultNews.xml"),
                        ReadFixture(QStringLiteral("feed-default-shape.xml")));
        m_ini = std::make_unique<Rwini>(m_folder->path());
        m_server = std::make_unique<TestHttpServer>();
        m_net = MakeQtNetworkAccess();
        m_state = AppState{};
        m_connectivity.setOnline(true);
        return m_server->listen();
    }

    // Call from cleanup().
    void tearDownNetwork()
    {
        m_net.reset();
        m_server.reset();
        m_ini.reset();
        m_folder.reset();
    }

    // Short limits, so the slow servers end a test within a second.
    FeedContext context(int pictureBytes)
    {
        FeedContext c{*m_net, m_connectivity, m_clock, *m_ini, m_folder->path(), m_server->host()};
        c.feedLimits = FetchLimits{300, 800, 64 * 1024};
        c.pictureLimits = FetchLimits{300, 800, pictureBytes};
        return c;
    }

    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<Rwini> m_ini;
    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<NetworkAccess> m_net;
    AppState m_state;
    FixedConnectivity m_connectivity;
    ManualClock m_clock{QDateTime(QDate(2026, 12, 13), QTime(9, 0, 0))};
};
