// The "Holding Statement" export of the Export Reports screen: its boxes read into the
// run's options, the run, and its closing message.
#pragma once

namespace tamvex {

class Session;

namespace exports {
class Reports;
}

namespace holding {

struct HoldingRunOptions;

// The options the screen's boxes say (dates as the server reads them). DbError when a date
// cannot be read.
HoldingRunOptions holdingOptionsFrom(Session& session, const exports::Reports& screen);

// HoldExp_01aug on the screen: Text1 shows each date while it is written and the from date
// again at the end.
void HoldExp_01aug(Session& session, exports::Reports& screen);

// Makes the screen's "Holding Statement" option run HoldExp_01aug.
void registerHoldingStatementExport();

}  // namespace holding
}  // namespace tamvex
