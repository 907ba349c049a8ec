// The demo firm's holding parameters: its own demat accounts and pool accounts, so that
// the Export Reports screen opens with them and its statements name them.
#pragma once

#include <QString>

namespace tamvex {
class Db;

// Makes the owner's HOLD_PARA and gives it the demo firm's row (inside the caller's
// transaction); a table that has a row already is left alone.
void createDemoHoldingParameters(Db& db, const QString& owner);

}  // namespace tamvex
