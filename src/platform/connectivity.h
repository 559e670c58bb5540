#pragma once

// Whether the machine is online, asked before every feed download so an
// offline machine makes no traffic at all. Tests put a fixed answer in its
// place. The system's answer comes with the rest of the network code
// (networkaccess.h).
class Connectivity
{
public:
    virtual ~Connectivity() = default;
    virtual bool isOnline() const = 0;
};
