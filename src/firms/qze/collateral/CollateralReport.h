// The collateral report over COL_BAL and COL_SEC of a date: the branch view (one row per
// account ending "BR", cash, FD and stock of three link types), the margin view (the F&O link
// account of every account) and the details behind a branch-view cell.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "firms/qze/collateral/CollateralTables.h"

namespace tamvex::qze::collateral {

struct ReportOptions {
    QDate date;
    QString exch = QStringLiteral("NSE");  // NSE, BSE, NFO, BFO, NSESX, BSESX, MCXSX
    QString segment = QStringLiteral("Capital");
    QString code;    // one branch account, or empty
    QString branch;  // BRANCHIND, or empty
    bool operator==(const ReportOptions&) const = default;
};

// PAR_CODE, PAR_NAME, EXCH, SEGMENT, MARGIN, MARGIN_FDR, MARGIN_FULL, MARGIN_VAR, MG02,
// MG02_FDR, MG02_FULL, MG02_VAR, BMC, BMC_FDR, BMC_FULL, BMC_VAR, TOT_FULL, TOT_VAR.
Statement branchView(Session& session, const ReportOptions& options);
// PAR_CODE, PAR_NAME, COLL_TYPE, MARGIN_CASH, NFO_FDR, NSE_FDR, BSE_FDR, NSESX_FDR,
// MARGIN_FULL, MARGIN_VAR; accounts whose collateral (VAR value aside) is not 0.
Statement marginView(Session& session, const QDate& date);

// What a click on a branch-view column opens: FD entries of a linked account, the holdings
// of a link type, or nothing (columns 1 to 5, 9, 13, 17, 18).
struct Drill {
    enum class Kind { FdEntries, Holdings } kind;
    QString linkType;  // the PARTYMST column (FD) or the TYPE of the holdings
};
std::optional<Drill> drillOf(int column, const QString& exch);

// WDATE, PARTY_CD, NARR, BILLNO, CHQNO, DEBIT, CREDIT, RUNBAL of the linked account's entries
// whose bill number begins "FDR", up to the date, in the segment (empty as "NSE"), by date.
Statement fdEntries(Session& session, const ReportOptions& options, const QString& branchAccount, const QString& linkColumn);
// CODE, SH_NAME, ISINCODE, STOCK, RATE, VAR, STK_FULL, STK_VAR of the owner's holdings of the
// type on the date, in the segment's first letter (empty as "N").
Statement holdings(Session& session, const ReportOptions& options, const QString& branchAccount, const QString& linkType);

}  // namespace tamvex::qze::collateral
