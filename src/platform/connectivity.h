#pragma once

// Whether the machine is online, asked before every feed download so an
// offline machine makes no traffic at all. Tests put a fixed answer in its
// place.
class Connectivity
{
public:
    virtual ~Connectivity() = default;
    virtual bool isOnline() const = 0;
};

// Asks the system's network information backend. Where no backend answers
// (no network manager running), the machine is taken as online: a failed
// request costs little, a feed that is never fetched costs the panel.
class SystemConnectivity final : public Connectivity
{
public:
    // Loads the backend at the first question; needs the application object.
    SystemConnectivity();
    bool isOnline() const override;

private:
    mutable bool m_asked = false;
    mutable bool m_hasBackend = false;
};
