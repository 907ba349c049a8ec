// What every screen includes: refusals, the handler guard and rights, the date boxes'
// texts, the check run when a box is left, and the grid's export into the program folder.
#pragma once

#include "core/screen/DateBoxes.h"
#include "core/screen/GridExport.h"
#include "core/screen/HandlerGuard.h"
#include "core/screen/LeaveWatch.h"
#include "core/screen/Refusal.h"
