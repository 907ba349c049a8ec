// The name of the file Export writes: the clearing corporation's client collateral file, or
// the variable networth file; the grid writes it (its upload export) into the program folder.
#pragma once

#include <QString>

#include "daily_collateral/chain/CalcRun.h"

namespace tamvex::daily {

struct UploadNameInputs {
    ReportScreen screen = ReportScreen::Daily65;
    bool variableNetworth = false;  // Check4 (65-field screen)
    bool ilvar = false;             // the firm Ilvar
    QString tmPan;                  // mTmPan, as stored
    QString toDate;                 // Text2, dd-mm-yyyy
    QString segments;               // Text4, as typed
};

// "VARIABLE_NETWORTH_<ddmmyyyy>.csv"; Ilvar "<PAN>_<ddmmyyyy>_01.csv"; with segments
// "<segments>_<PAN>_Collat_Details_<ddmmyyyy>_01.csv"; else "<PAN>_Collat_Details_<ddmmyyyy>_01.csv".
// Report New always takes the last form. The date digits are the to-date without its "-".
QString uploadFileName(const UploadNameInputs& in);

}  // namespace tamvex::daily
