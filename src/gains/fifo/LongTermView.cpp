#include "gains/fifo/LongTermView.h"

namespace tamvex::gains {

void viewLongTermReport(Session&, QWidget*, const QString&, const QString&) {}

}  // namespace tamvex::gains
