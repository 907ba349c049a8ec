// How a connection that the server dropped (a restart, a network break) is made again.
// Only PostgreSQL has a server to lose; SQLite ignores it.
#pragma once

#include <QString>
#include <chrono>
#include <functional>

namespace tamvex {

struct ReconnectWait {
    // Tries again for this long while the server is still away; 0: one try.
    std::chrono::milliseconds timeout{0};
    // The pause between two tries.
    std::chrono::milliseconds pause{500};
    // Called about every tenth of a second of a wait that lasts: the caller shows that the
    // program waits for the server and keeps its windows painted.
    std::function<void()> waiting;
    // Called once when such a wait is over, after at least one call of `waiting`.
    std::function<void()> waitOver;
    // Called each time the connection works again.
    std::function<void()> restored;
};

// What a statement or an action says when the server stays away after the tries.
inline constexpr const char* kConnectionNotRestored =
    "The connection to the server was lost and could not be restored: try again when the server is back";

// Every notice of a lost connection (that one, a run that lost its work, a Show whose rows
// went with it) starts so.
inline constexpr const char* kConnectionLostPrefix = "The connection to the server was lost";
inline bool isConnectionLostText(const QString& text) { return text.startsWith(QLatin1String(kConnectionLostPrefix)); }

}  // namespace tamvex
