// The device's data connection, kept up while sockets exist. On this platform the network is
// always up: the connection is a count of its users, and no proxy settings come from it (the
// HTTP proxy is configured by system properties).
#pragma once

#include <cstdint>

namespace brevanic::net {

// Counts one more user of the data connection.
void OPL_conn_acquire();
// Drops a user; the count never goes below 0.
void OPL_conn_release();
// 1 when proxy settings were copied into the system properties; none come from the
// platform here, so 0 and the configured properties stay.
std::int32_t OPL_conn_readProxySettings();
// The users counted now.
std::int32_t dataConnectionUsers();

}  // namespace brevanic::net
