#pragma once
// The address others on the network reach this machine at, for a host to
// tell its players.
#include <string>

// The first IPv4 address of an interface that is up and not the loopback
// ("192.168.1.5"), else the first such IPv6 one in brackets, else "localhost".
std::string LocalAddress();
