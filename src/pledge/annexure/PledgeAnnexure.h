// The annexures of a request for lodgment of securities in pledge and of a release: the
// pledge-account rows of one day, one pledge issuer (DP id and client id) and one pledge
// account, under a header block naming both parties and the agreement, each security with
// its quantity in figures and in words.
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tamvex {

class ReportGrid;
class Session;

enum class AnnexureKind { Pledge, Release };

namespace pledge {

struct AnnexureOptions {
    AnnexureKind kind = AnnexureKind::Pledge;
    QDate date;
    QString issuerDpId;    // the pledge issuer's DP id
    QString issuerAcNo;    // the pledge issuer's client id (the beneficiary account)
    QString pledgeAcNo;    // the pledge account
};

struct AnnexureRow {
    QDate ddate;
    QString agrNo;
    QString pldgClient, pldgDpId, pldgClientName;           // the pledge account, its DP id and DP name
    QString plgIssuer, plgIssuerName, plgIssuerAcNo;       // the issuer's DP id, DP name and client id
    QString isin, shName;
    double qty = 0;
    QString docNo;  // releases only
};

// The pledge legs ("L" debits) or release legs ("L" credits) of the day for the issuer and
// pledge account, the pledge account listed in SUBCLIENT as a PLEDGE account.
std::vector<AnnexureRow> annexureRows(Session& session, const AnnexureOptions& options);

// DPNAME of the DP id; nullopt when DPMASTER does not list it.
std::optional<QString> dpName(Session& session, const QString& dpId);

// The grid's ten title rows: the company name and "ANNEXURE", merged and bold.
void annexureTitle(ReportGrid& grid, const QString& companyName);
// The header block of the first row and one grid row per row; dateText "dd-mm-yyyy".
void layOutAnnexure(ReportGrid& grid, AnnexureKind kind, const QString& dateText, const std::vector<AnnexureRow>& rows);

// "Pledge_Stock_Holding_Report_<date text>.xls" (written as .xlsx), a safe file name.
QString annexureFileName(const QString& dateText);

}  // namespace pledge
}  // namespace tamvex
