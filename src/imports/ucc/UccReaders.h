// The exchanges' client registration (UCC) files, read into UCC_CODE: one row per client,
// exchange and segment, stamped with the import date. Each reader replaces its exchanges'
// rows of the date in one transaction; a file that gives no row changes nothing.
#pragma once

#include "core/import/ImportFrame.h"

namespace tamvex {

kit::ImportStatus UCCCODE(Session& session, const kit::ImportRequest& request);            // "UCC-NSE"
kit::ImportStatus UCCCODE_BSE(Session& session, const kit::ImportRequest& request);        // "UCC-BSE"
kit::ImportStatus UCCCODE_MCX(Session& session, const kit::ImportRequest& request);        // "UCC-MCXCOM"
kit::ImportStatus UCCCODE_NCDEX(Session& session, const kit::ImportRequest& request);      // NCDEX, pipe layout
kit::ImportStatus UCCCODE_EXCHNCDEX(Session& session, const kit::ImportRequest& request);  // NCDEX, comma layout
kit::ImportStatus UCCCODE_ICEX(Session& session, const kit::ImportRequest& request);       // "UCC-ICEX"
kit::ImportStatus UCCCODE_MSEICM(Session& session, const kit::ImportRequest& request);     // "UCC-MSEICM"
kit::ImportStatus UCCCODE_MSEICD(Session& session, const kit::ImportRequest& request);     // "UCC-MSEICD"

// "UCC-NCDEX": the firm Jorla receives the pipe layout, every other firm the comma layout.
bool ncdexPipeLayout(Session& session);

// The program's own layout "CODE,EXCH,TDATE,SEG,ACTIVE" after a header line, stored under
// the chosen exchange. The rows of that exchange and segment are replaced for every date
// the file carries; the request's date is not used.
kit::ImportStatus UCCCODE_CUSTOM(Session& session, const kit::ImportRequest& request, const QString& segment,
                            const QString& exchange);

}  // namespace tamvex
