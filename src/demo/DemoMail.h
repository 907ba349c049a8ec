// The demo firm's mail settings and the local sinks they point at: `tamvex-demo --sinks`
// runs an SMTP server on 127.0.0.1:2525 and an HTTP server on 127.0.0.1:8089 that print
// what arrives, so mail and SMS runs can be tried without reaching anyone.
#pragma once

#include <QString>
#include <functional>

namespace tamvex {
class Db;

inline constexpr int kDemoSmtpSinkPort = 2525;
inline constexpr int kDemoHttpSinkPort = 8089;

// The MSGSETUP row of SYSADM (when that table exists and is empty): the SMTP sink, no TLS,
// no login, the firm's back-office address as sender. Returns the rows written.
qint64 addDemoMailSettings(Db& db);

// Runs both sinks and passes a line to `out` for each mail and request that arrives (on the
// sinks' threads; request URLs with their secrets masked). Returns after `seconds`, or on
// Ctrl-C when `seconds` is 0. Returns 1 when a sink cannot listen (its reason is passed to `out`).
int runDemoSinks(const std::function<void(const QString&)>& out, int seconds = 0);

}  // namespace tamvex
