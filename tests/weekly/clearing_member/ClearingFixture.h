// A small back office for the clearing member's files: parties with activity flags, ledger,
// deposit and collateral rows over the three days of the weekly balance fixture, and helpers
// that read the staged rows back.
#pragma once

#include "../fin_bank/FinBankFixture.h"
#include "core/schema/import_tables/CpMasterTable.h"
#include "core/schema/ParaOptions.h"
#include "weekly/clearing_member/ClearingMember.h"
#include "weekly/clearing_member/ClearingRun.h"
#include "weekly/clearing_member/ClearingTables.h"
#include "weekly/clearing_member/Staging.h"

namespace tamvex::test::clearing {

using namespace tamvex::clearing;
using finbank::kDay1;
using finbank::kDay2;
using finbank::kDay3;
using funds::Values;

// Activity flags with "1" at the given positions (counted from 1).
inline QString flags(std::initializer_list<int> positions)
{
    QString f(22, QLatin1Char('0'));
    for (int p : positions) f[p - 1] = QLatin1Char('1');
    return f;
}

class ClearingTest : public finbank::FinBankTest {
protected:
    void SetUp() override
    {
        FinBankTest::SetUp();
        s().gCurrLink.clear();
    }

    // A listed party: group "Sundry...", its code as short code, active at the positions.
    void party(const QString& code, std::initializer_list<int> active, const Values& more = {})
    {
        Values v = {{"SHORTNM", code}, {"ACTIVEFLAG", flags(active)}, {"ITAXNO", "PAN" + code}};
        for (const auto& [k, x] : more) v[k] = x;
        client(code, v);
    }
    // A ledger row: CREDIT minus DEBIT = amount.
    void posting(const QString& code, const QDate& day, double amount, const QVariant& segment = {}, const Values& more = {},
                 const char* owner = "SYSADM")
    {
        Values v = {{"PARTY_CD", code}, {"WDATE", day}, {"SEGMENT", segment}};
        v[amount >= 0 ? "CREDIT" : "DEBIT"] = std::abs(amount);
        for (const auto& [k, x] : more) v[k] = x;
        insert(QString(owner) + ".PARTYTRN", v);
    }
    // A collateral securities row of DEMATLGR_FO: quantity in (DEBIT) or out (negative).
    void collateral(const QString& party, const QString& scrip, const QDate& day, double qty, const Values& more = {})
    {
        Values v = {{"CLIENTCD", "PLG-NSE"}, {"CLIENTTO", party}, {"SCRIPCD", scrip}, {"DDATE", day}, {"TRXTYPE", "M"},
                    {"SEGMENT", "FO"}, {"TRADING_CODE", party}, {"TM_ID", "12345"}};
        v[qty >= 0 ? "DEBIT" : "CREDIT"] = std::abs(qty);
        for (const auto& [k, x] : more) v[k] = x;
        insert("SYSADM.DEMATLGR_FO", v);
    }
    // A collateral scrip with its closing rate and haircut percentage on the valuation date.
    void valued(const QString& code, const QString& type, double clos, double haircut, const QDate& day)
    {
        insert("SYSADM.SHAREMST", {{"SH_CODE", code}, {"ISINCODE", "INE" + code}, {"SHARE_TYPE", type}});
        insert("SYSADM.RATEFILE", {{"RATE_CODE", code}, {"RDATE", day}, {"CLOS", clos}, {"RATE_VAR_NOELM", haircut}});
    }
    void settlement(const QString& no, const QDate& from)
    {
        insert("SYSADM.SETTFILE", {{"SETTNO", no}, {"PERIODFROM", from}, {"PERIODTO", from}});
    }
    void deposit(const char* owner, const QString& party, const QString& kind, const QString& segment, double amount,
                 const QDate& entry, const QDate& matures, const QVariant& type = {})
    {
        insert(QString(owner) + ".FDR", {{"HEAD", "F" + party}, {"SEGMENT", segment}, {"FDRAMT", amount}, {"ENTRY_TYPE", kind},
                                         {"ENTRYDATE", entry}, {"MATUREDATE", matures}, {"TYPE", type}});
    }
    void ownCollateral(const QString& party, const QString& segment, const QDate& day, double cash, double fdr = 0, double bg = 0)
    {
        insert("SYSADM.ZRV_DAILYESCASH", {{"ENTERBY", party}, {"SEGMENT_INDICATOR", segment}, {"FINDATE", day}, {"ACCOUNT_TYPE", "P"},
                                          {"EXP_FLAG", "N"}, {"CASH_CM", cash}, {"FDR_CM", fdr}, {"BG_CM", bg}});
    }
    void cpMaster(const QString& code, const QString& exchange, const QDate& day, const QString& name = {})
    {
        ensureCpMasterTables(s());
        insert("SYSADM.EN_CPMASTER", {{"CPCODE", code}, {"EXCHANGE", exchange}, {"UDATE", day},
                                      {"CLIENTNAME", name.isEmpty() ? "CP " + code : name}, {"PAN", "CPPAN" + code}});
    }

    // "table: EXCH CODE VALUE" texts of the day's staged rows, ordered.
    QStringList staged(const char* table, const QDate& day, const QString& extra = {})
    {
        QStringList out;
        for (const Row& r : db().rows(QString("SELECT EXCH, CODE, VALUE%1 FROM SYSADM.%2 WHERE WDATE = :D ORDER BY CODE, NVL(EXCH, ' ')%1")
                                          .arg(extra, QLatin1String(table)),
                                      {{"D", day}})) {
            QStringList cells;
            for (int i = 0; i < r.size(); ++i) cells << r.text(i);
            out << cells.join(' ');
        }
        return out;
    }

    // The boxes of a clearing-member "Show".
    static FinBankRequest boxes(const QString& exchange = "NSE", const QDate& from = kDay1, const QDate& to = kDay3,
                                finbank::FileType type = finbank::FileType::FinLedger)
    {
        FinBankRequest r = period(to, exchange);
        r.from = from;
        r.fromText = from.isValid() ? from.toString("dd-MM-yyyy") : QString();
        r.fileType = type;
        r.jaxmor = true;
        return r;
    }
    // The rows of a file, cells split.
    static std::vector<QStringList> cellsOf(const LedgerFile& f) { return rowsOf(f); }

    // The file as the grid's upload CSV, compared with its golden file (kept with the screen's).
    void expectGoldenGrid(LedgerFile file, const QString& golden)
    {
        ReportGrid grid;
        finbank::showInGrid(grid, file);
        expectGolden(grid.exportToCsv(QDir(folder()).filePath(golden), GridExport::upload()), golden);
    }
};

}  // namespace tamvex::test::clearing
