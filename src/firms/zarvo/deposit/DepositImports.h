// The deposit screen's two file imports: the clearing corporation's securities file into
// SEC_FILE (rows of the Date replaced) and the exchange position file into ADJ_EX_POSITION
// (rows of the date and file type replaced). Each import is one transaction: a bad line
// stops it naming the line and nothing changes.
#pragma once

#include <QString>

#include "core/import/ImportFrame.h"
#include "core/schema/OwnTable.h"

namespace tamvex {
class Session;
}

namespace tamvex::zarvo::deposit {

extern const OwnTable kAdjExPosition;

// Text1 and Text5 of the screen.
kit::ImportStatus importSecuritiesFile(Session& session, const QString& dateText, const QString& path);
// Text7, Text8 and Combo3 ("ADJUSTED" or "EXISTING").
kit::ImportStatus importExchangePosition(Session& session, const QString& dateText, const QString& path, const QString& fileType);

}  // namespace tamvex::zarvo::deposit
