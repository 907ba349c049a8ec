// Logs the program writes and other screens read: the mail and SMS sends of the client mail
// screen (read by the quarterly settlement file) and the error log of failed saves. SEND_DATE
// and ERRORDATE hold the calendar date; their times (hh:mm:ss) go into SEND_TIME and ERROR_TIME.
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex {

extern const OwnTable kEmailLog;
extern const OwnTable kSmsLog;
// The margin statement's columns (ERRORSTR, ERROR_DATE, ERROR_TIME) and those of the transfer
// saves (ERRORDATE, OPTION1, LOGINUSER, ERRORSTRING) in one table.
extern const OwnTable kErrorLog;

}  // namespace tamvex
