// The demo firm in the tests: made on a fixed day, at a small size.
#pragma once

#include <QDate>

#include "demo/DemoData.h"

namespace tamvex::test {

// A Thursday: the demo's data ends on Wednesday 16-12-2026.
inline const QDate kDemoToday(2026, 12, 17);
inline const QDate kDemoLastDay(2026, 12, 16);

inline DemoOptions demoOptions(int clients, qint64 ledgerRows)
{
    DemoOptions o;
    o.clients = clients;
    o.ledgerRows = ledgerRows;
    o.today = kDemoToday;
    return o;
}

}  // namespace tamvex::test
