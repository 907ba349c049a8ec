// The captions of the report grid (GridHeader): the identifying columns, then one caption
// per report field A10 to A51 (51-field screen) or A65.
#pragma once

#include <QString>
#include <QStringList>

#include "daily_collateral/chain/CalcRun.h"

namespace tamvex::daily {

// The clearing corporation named at the end of some captions: "MCXCCL" when the Segment box
// holds exactly "MCX", "NCCL" when it holds exactly "NCDEX", else the "Exch" list's text.
QString clearingSuffix(const QString& segmentBox, const QString& exchText);

// Captions of grid columns 1 to the last (51 or 65 of them). `comTicked` is the "COM" box
// of the 65-field screen; Report New always takes its wording.
QStringList reportCaptions(ReportScreen screen, const QString& segmentBox, const QString& exchText, bool comTicked);

// Number of grid columns, the fixed column 0 included: 52 or 66.
int reportGridColumns(ReportScreen screen);

}  // namespace tamvex::daily
