// The exchanges' client registration (UCC) files, read into UCC_CODE: one row per client,
// exchange and segment, stamped with the import date. Each reader replaces its exchanges'
// rows of the date in one transaction; a file that gives no row changes nothing.
#pragma once

#include "imports/frame/ImportFrame.h"

namespace tamvex {

ImportStatus UCCCODE(Session& session, const ImportRequest& request);            // "UCC-NSE"
ImportStatus UCCCODE_BSE(Session& session, const ImportRequest& request);        // "UCC-BSE"
ImportStatus UCCCODE_MCX(Session& session, const ImportRequest& request);        // "UCC-MCXCOM"
ImportStatus UCCCODE_NCDEX(Session& session, const ImportRequest& request);      // NCDEX, pipe layout
ImportStatus UCCCODE_EXCHNCDEX(Session& session, const ImportRequest& request);  // NCDEX, comma layout
ImportStatus UCCCODE_ICEX(Session& session, const ImportRequest& request);       // "UCC-ICEX"
ImportStatus UCCCODE_MSEICM(Session& session, const ImportRequest& request);     // "UCC-MSEICM"
ImportStatus UCCCODE_MSEICD(Session& session, const ImportRequest& request);     // "UCC-MSEICD"

// "UCC-NCDEX": the firm Jorla receives the pipe layout, every other firm the comma layout.
bool ncdexPipeLayout(Session& session);

// The program's own layout "CODE,EXCH,TDATE,SEG,ACTIVE" after a header line, stored under
// the chosen exchange. The rows of that exchange and segment are replaced for every date
// the file carries; the request's date is not used.
ImportStatus UCCCODE_CUSTOM(Session& session, const ImportRequest& request, const QString& segment,
                            const QString& exchange);

}  // namespace tamvex
