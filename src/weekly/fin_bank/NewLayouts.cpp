// The "16012021" and "14022022" layouts of the client ledger balance file, for the
// capital-market and the commodity back office: the client rows as stored for the period,
// then the information rows of each date.
#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/schema/shared_tables/MarginBalanceTable.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/ui/Ui.h"
#include "weekly/fin_bank/FinBankSchema.h"
#include "weekly/fin_bank/LedgerBuilds.h"
#include "weekly/fin_bank/LedgerSql.h"
#include "weekly/fin_bank/NewLedgerRows.h"

namespace tamvex::finbank {

namespace {

// Columns 1 to 20 of both layouts.
QStringList newLayoutCommonCaptions()
{
    return {QStringLiteral("Trading member PAN"),
            QStringLiteral("Date"),
            QStringLiteral("Unique Client Code"),
            QStringLiteral("Client PAN"),
            QStringLiteral("Client Name"),
            QStringLiteral("MTF/ NON MTF Indicator"),
            QStringLiteral("Financial Ledger balance-A"),
            QStringLiteral("Financial Ledger balance (clear)-B"),
            QStringLiteral("Peak Financial Ledger Balance (clear)-C"),
            QStringLiteral("Financial Ledger Balance-MCX"),
            QStringLiteral("Financial Ledger Balance-NCDEX"),
            QStringLiteral("Financial Ledger Balance-ICEX"),
            QStringLiteral("Bank Guarantee (BG)"),
            QStringLiteral("Fixed deposit receipt (FDR)"),
            QStringLiteral("Government of India Securities (GSEC)"),
            QStringLiteral("Gilt funds"),
            QStringLiteral("Credit entry in ledger in lieu of EPI"),
            QStringLiteral("Pool Account"),
            QStringLiteral("Uncleared Cheques"),
            QStringLiteral("Value of Commodities")};
}

QStringList withBranchCaptions(QStringList captions, bool branch)
{
    if (branch) captions << QStringLiteral("CODE") << QStringLiteral("BRANCH") << QStringLiteral("MARGIN");
    return captions;
}

// The unclaimed-funds flag and the bank account number that the read-back of the
// "14022022" file adds; nullopt when the commodity PARA has no MCX row (the user was told).
struct UnclaimedFunds {
    QString flag;  // SQL giving 'YES' or 'NO'
    QString join;  // the client's row that the flag reads
    QString bankNo;
};

std::optional<UnclaimedFunds> unclaimedRule(Session& s, bool commodity)
{
    const QString para = s.table(QStringLiteral("PARA"));
    Db& db = s.db();
    if (commodity) {
        const auto mcx = db.first(QStringLiteral("SELECT EN_BANKNO FROM %1 WHERE EXCHANGE = 'MCX' LIMIT 1").arg(para));
        if (!mcx) {
            s.ui().message(QStringLiteral("PARA has no row for the exchange MCX: its bank account number and the client rows"
                                          " of the file cannot be read."),
                           QStringLiteral("Validate"), Icon::Information);
            return std::nullopt;
        }
        return UnclaimedFunds{QStringLiteral("CASE WHEN NVL(F.ENABLEFLAG, 'Enable') = 'Disabled' AND V.BAL1 > 0 THEN 'YES' ELSE 'NO' END"),
                         QStringLiteral(" JOIN %1 F ON F.PARTY_CD = V.PAR_CODE AND F.EXCHANGE = :X").arg(s.table(QStringLiteral("PARTYMST_FIXES"))),
                         mcx->text(0)};
    }
    const auto row = db.first(QStringLiteral("SELECT EN_UN_ACSTATUS, EN_BANKNO FROM %1 LIMIT 1").arg(para));
    const bool disabled = row && row->text(0) == QLatin1String("Y");
    return UnclaimedFunds{disabled ? QStringLiteral("CASE WHEN NVL(P.ACSTATUS, 'Enable') = 'Disabled' AND V.BAL1 > 0 THEN 'YES' ELSE 'NO' END")
                              : QStringLiteral("CASE WHEN NVL(P.AC_FREEZE, 'N') = 'Y' AND V.BAL1 > 0 THEN 'YES' ELSE 'NO' END"),
                     QStringLiteral(" JOIN %1 P ON P.PAR_CODE = V.PAR_CODE").arg(s.table(QStringLiteral("PARTYMST"))),
                     row ? row->text(1) : QString()};
}

// The tables a build reads that another run fills; false after telling the user.
bool ledgerSourcesExist(Session& s, bool commodity, bool layout2022)
{
    if (!requireTable(s, s.USER, QStringLiteral("TRIAL_LIST"), QStringLiteral("Save Calc Data"))) return false;
    if (commodity) return true;
    if (layout2022 && !requireTable(s, s.USER, QLatin1String(kEnOptMtm.name), QLatin1String(kEnOptMtm.filledBy))) return false;
    if (layout2022 && s.companyLike(QStringLiteral("KAVR")) &&
        !requireTable(s, QStringLiteral("SYSADM"), QLatin1String(kMarginBal.name), QLatin1String(kMarginBal.filledBy)))
        return false;
    return true;
}

}  // namespace

QStringList layout2021Captions(bool branch)
{
    QStringList c = newLayoutCommonCaptions();
    c << QStringLiteral("Last settlement date") << QStringLiteral("ES INFORMATION TYPE") << QStringLiteral("Value");
    return withBranchCaptions(c, branch);
}

QStringList layout2022Captions(bool branch)
{
    QStringList c = newLayoutCommonCaptions();
    c << QStringLiteral("CASH COLLATERAL FOR MTF POSITIONS") << QStringLiteral("UNCLAIMED/UNSETTLED CLIENT FUNDS")
      << QStringLiteral("CLIENT BANK ACCOUNT NO.") << QStringLiteral("Last settlement date")
      << QStringLiteral("ES INFORMATION TYPE") << QStringLiteral("Value");
    return withBranchCaptions(c, branch);
}

std::optional<LedgerFile> showNewLayout(Session& s, const FinBankRequest& r, const FinBankParameters& p, bool layout2022)
{
    const bool commodity = s.gDbMode == QLatin1String("COM");
    const bool branch = commodity && r.includeBranch;
    LedgerFile file;
    file.captions = layout2022 ? layout2022Captions(branch) : layout2021Captions(branch);
    file.markAmounts(6, layout2022 ? 20 : 19);  // BAL to the last figure (the MTF amount in the 2022 layout)
    if (branch) file.markAmounts(int(file.captions.size()) - 1, int(file.captions.size()) - 1);  // MARGIN
    if (!r.hasDays()) return file;
    if (!ledgerSourcesExist(s, commodity, layout2022)) return std::nullopt;
    std::optional<UnclaimedFunds> unclaimed;
    if (layout2022 && !(unclaimed = unclaimedRule(s, commodity))) return std::nullopt;
    if (r.uccOnly) ensureTable(s, kUccCode);

    rebuildActiveClients(s, r, p);
    fillLastSettlementDays(s, r);
    if (commodity)
        buildCommodityRows(s, r, p);
    else
        buildCapitalRows(s, r, p, layout2022);
    storeClientRows(s, r);

    QString sql = QStringLiteral("SELECT V.UCC_CODE, V.TDATE, V.ITAXNO, V.PAR_NAME, V.MGNCODE, V.BAL, V.BAL1, V.PEAKBAL,"
                                 " V.MCXCOMBAL, V.NCDEXBAL, V.ICEXBAL, V.BG, V.FDR, V.GSEC, V.EPI, V.POOL, V.UNCL, V.COMVAL,"
                                 " V.COLL, V.TRDATE, V.PAR_CODE, V.BRANCHIND, V.MARGIN, %1 AS ACSTATUS FROM %2 V%3"
                                 " WHERE V.TDATE >= :F AND V.TDATE <= :T")
                      .arg(unclaimed ? unclaimed->flag : QStringLiteral("'NO'"), s.table(QLatin1String(kVevevedFinCode.name)),
                           unclaimed ? unclaimed->join : QString());
    Binds binds = {{QStringLiteral("F"), r.from}, {QStringLiteral("T"), r.to}};
    if (layout2022 && commodity) binds.push_back({QStringLiteral("X"), r.exchange});
    if (layout2022 && !commodity && s.companyLike(QStringLiteral("KAVR")))
        sql += QStringLiteral(" AND SUBSTR(V.PAR_CODE, 1, 2) NOT IN ('M-', 'C-')");
    sql += layout2022 ? QStringLiteral(" ORDER BY V.UCC_CODE, V.MGNCODE, V.TDATE, V.PAR_CODE")
                      : QStringLiteral(" ORDER BY CASE WHEN ABS(V.BAL) + ABS(V.BAL1) <> 0 THEN 0 ELSE 1 END, V.UCC_CODE, V.TDATE,"
                                       " V.PAR_CODE");

    const QString na = QStringLiteral("NA");
    const QString zero = QStringLiteral("0");
    Transaction sorting(s.db());
    ddl::workMemory(s.db(), kLedgerWorkMemory);
    Result rs = s.db().query(sql, binds);
    QStringList cells;
    while (rs.next()) {
        const Row& v = rs.row();
        const bool mtfRow = layout2022 ? v.text(4) == QLatin1String("Y") : !commodity && !v.isNull(4);
        cells.clear();
        cells << p.memberPan << dateCell(v.date(1)) << v.text(0) << panCell(v.text(2)) << v.text(3)
              << (mtfRow ? QStringLiteral("MTF") : QStringLiteral("NON MTF"));
        for (int c = 5; c <= 13; ++c) cells << amountCell(v, c);  // BAL to GSEC
        cells << zero << (commodity ? zero : amountCell(v, 14)) << amountCell(v, 15) << amountCell(v, 16) << amountCell(v, 17);
        const bool unclaimedFunds = v.text(23) == QLatin1String("YES");
        if (layout2022)
            cells << (mtfRow ? amountCell(v, 18) : na) << v.text(23) << (unclaimedFunds ? unclaimed->bankNo : na)
                  << (unclaimedFunds ? na : dateOrNa(v.date(19)));
        else
            cells << dateOrNa(v.date(19));
        cells << na << na;
        if (branch) cells << v.text(20) << v.text(21) << amountCell(v, 22);
        file.add(cells);
    }
    sorting.commit();
    addInformationRows(s, r, p.memberPan, layout2022 ? 22 : 19, branch ? 3 : 0, file);
    return file;
}

}  // namespace tamvex::finbank
