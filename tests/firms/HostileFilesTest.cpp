// The firm menus' line readers against the hostile files: line ends, byte-order marks, NUL
// and undecodable bytes, "1,234.5", extra fields, blank lines, a header alone, an empty file,
// and values their fields cannot take. Each stores exactly its good file's rows, or refuses
// naming the file, the line and the field, and changes nothing.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/SessionFixture.h"
#include "firms/qze/trial/TrialNet.h"
#include "firms/zarvo/charges/AdhocCharges.h"
#include "firms/zarvo/charges/TmDeposit.h"
#include "firms/zarvo/collateral/CollateralImport.h"
#include "firms/zarvo/collateral/PledgeFile.h"
#include "firms/zarvo/deposit/DepositImports.h"
#include "firms/zarvo/reports/ClientNotices.h"
#include "core/schema/import_tables/PledgeStatementTables.h"
#include "core/screen/Refusal.h"
#include "support/HostileFiles.h"
#include "support/InsertRow.h"
#include "support/TableRows.h"

using namespace tamvex;
using test::FieldProbe;
using test::ProbeKind;

namespace firms_hostile {

// An ad-hoc charge line: date, code 3, narration parts 8 and 20, type 9, amount 17, posting date 19.
QString adhocLine(const QString& code, const QString& amount)
{
    QStringList f(20);
    f[0] = "15072021";
    f[2] = code;
    f[7] = "FEE";
    f[8] = "D";
    f[16] = amount;
    f[18] = "16072021";
    f[19] = "ANNUAL";
    return f.join(',');
}

// A collateral report row of 20 fields: member, client, ISIN and quantity.
QString collateralRow(const QString& cp, const QString& qty)
{
    return QStringLiteral("M1,%1,SEC,SYM,INE001,EQ,%2,10.5,1000,20,80,11,12,13,14,15,16,17,18,19").arg(cp, qty);
}

QStringList collateralReport()
{
    QStringList l;
    for (int i = 1; i <= 18; ++i) l << QStringLiteral("Heading %1,x").arg(i);
    l << "Total Net value of SEC,," << "TM,CP,x" << "-,-,-" << "skip" << collateralRow("C1", "100") << collateralRow("C2", "7");
    return l;
}

}  // namespace firms_hostile

class FirmsHostileFiles : public test::SessionDbTest {
protected:
    QString said() { return ui().messageTexts().join(QLatin1Char('\n')); }
    QTemporaryDir dir_;
};

TEST_P(FirmsHostileFiles, TmDepositAndAdhocCharges)
{
    using namespace firms_hostile;
    for (const auto& [code, shortName] : std::vector<std::pair<QString, QString>>{{"TM1", "M1"}, {"TM2", "M2"}})
        test::insertRow(db(), "SYSADM.PARTYMST", {{"PAR_CODE", code}, {"SHORTNM", shortName}});
    ensureTable(s(), zarvo::charges::kEnTmDeposit);
    zarvo::charges::ensureAdhocTable(s());

    test::HostileReader tm;
    tm.name = "TM deposit";
    tm.file = {.fileName = "deposit.csv",
               .lines = {"Level 6 - Members", "Segment,Short,Name,Deposit", "FO,M1,MEMBER ONE,1000.5", "CM,M2,MEMBER TWO,20"},
               .header = true,
               .at = 2,
               .numberLine = "FO,M1,MEMBER ONE,1,234.5",
               .probes = {{4, "Deposit", ProbeKind::Number}, {2, "Short Name", ProbeKind::KeyCode, 20},
                          {3, "Member Name", ProbeKind::Text}},
               .namesField = true};
    tm.reset = [&] { db().exec("DELETE FROM SYSADM.EN_TMDEPOSIT"); };
    tm.rows = [&] { return test::tableRows(db(), "SELECT * FROM SYSADM.EN_TMDEPOSIT ORDER BY SEGMENT, TM"); };
    tm.run = [&](const QString& path) {
        ui().clearShown();
        test::ReaderRun out;
        out.stored = zarvo::charges::importTmDeposit(s(), {"15-07-2021", path}).has_value();
        out.said = said();
        return out;
    };
    test::checkHostileFiles(tm, dir_.path());

    test::HostileReader adhoc;
    adhoc.name = "ad-hoc charges";
    adhoc.file = {.fileName = "adhoc.csv",
                  .lines = {adhocLine("C0001", "100"), adhocLine("C0002", "30.5")},
                  .numberLine = adhocLine("C0003", "1,234.5"),
                  .probes = {{17, "Amount", ProbeKind::Number}, {3, "Client Code", ProbeKind::KeyCode, 20},
                             {19, "Posting Date", ProbeKind::Date}, {20, "Narration", ProbeKind::Text}},
                  .namesField = true};
    adhoc.reset = [&] { db().exec("DELETE FROM SYSADM.ADHOC_CHRG"); };
    adhoc.rows = [&] { return test::tableRows(db(), "SELECT * FROM SYSADM.ADHOC_CHRG ORDER BY ACTUALCODE"); };
    adhoc.run = [&](const QString& path) {
        ui().clearShown();
        test::ReaderRun out;
        out.stored = zarvo::charges::importAdhocCharges(s(), {"15-07-2021", "MCX", "EPC", path}).has_value();
        out.said = said();
        return out;
    };
    test::checkHostileFiles(adhoc, dir_.path());
}

TEST_P(FirmsHostileFiles, PledgeFileAndCollateralReport)
{
    using namespace firms_hostile;
    ensureTable(s(), zarvo::collateral::kPledgeTemp);
    test::HostileReader pledge;
    pledge.name = "pledge file";
    // Lines of all 45 columns: a field more is past the table.
    const auto full = [](QStringList f) {
        while (f.size() < 45) f << QString();
        return f.join(',');
    };
    pledge.file = {.fileName = "pledge.csv",
                   .lines = {full({"Head A", "Head B"}), full({"X", "2", "3"}), full({"Y", "4"})},
                   .header = true,
                   .probes = {{2, "column B", ProbeKind::Text}},
                   .namesField = true};
    pledge.rejectsLines = false;
    pledge.reset = [&] { db().exec("DELETE FROM SYSADM.PLEDGE_TEMP"); };
    pledge.rows = [&] { return test::tableRows(db(), "SELECT * FROM SYSADM.PLEDGE_TEMP ORDER BY A"); };
    pledge.run = [&](const QString& path) {
        ui().clearShown();
        test::ReaderRun out;
        out.stored = zarvo::collateral::loadPledgeFile(s(), path);
        out.said = said();
        return out;
    };
    test::checkHostileFiles(pledge, dir_.path());

    ensureTable(s(), kSecPledge);
    test::HostileReader report;
    report.name = "collateral report";
    report.file = {.fileName = "F_1_SEC_PLEDGE_05042024.csv",
                   .lines = collateralReport(),
                   .at = 22,
                   .numberLine = collateralRow("C3", "1,234.5"),
                   .probes = {{7, "QTY", ProbeKind::Number}, {2, "CPUCC", ProbeKind::KeyCode, 25}, {4, "SYMB", ProbeKind::Text}},
                   .namesField = true};
    report.reset = [&] { db().exec("DELETE FROM SYSADM.SEC_PLEDGE"); };
    report.rows = [&] { return test::tableRows(db(), "SELECT * FROM SYSADM.SEC_PLEDGE ORDER BY CPUCC"); };
    report.run = [&](const QString& path) {
        ui().clearShown();
        test::ReaderRun out;
        try {
            out.stored = zarvo::collateral::importCollateralReport(s(), {zarvo::collateral::Segment::Fo, path, "05-04-2024", {}});
        } catch (const kit::ImportError& e) {
            out.said = e.text();
        }
        out.said += said();
        return out;
    };
    test::checkHostileFiles(report, dir_.path());
}

TEST_P(FirmsHostileFiles, ExchangePositionBanListAndBankResponse)
{
    ensureTable(s(), zarvo::deposit::kAdjExPosition);
    test::HostileReader position;
    position.name = "exchange position";
    position.file = {.fileName = "adj.csv",
                     .lines = {"heading", "a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v,w", "short,line"},
                     .header = true,
                     .probes = {{1, "A", ProbeKind::Text}},
                     .namesField = true};
    position.reset = [&] { db().exec("DELETE FROM SYSADM.ADJ_EX_POSITION"); };
    position.rows = [&] { return test::tableRows(db(), "SELECT * FROM SYSADM.ADJ_EX_POSITION ORDER BY A"); };
    position.run = [&](const QString& path) {
        ui().clearShown();
        test::ReaderRun out;
        try {
            out.stored = zarvo::deposit::importExchangePosition(s(), "07-06-2024", path, "ADJUSTED") == kit::ImportStatus::Imported;
        } catch (const kit::ImportError& e) {
            out.said = e.text();
        }
        out.said += said();
        return out;
    };
    test::checkHostileFiles(position, dir_.path());

    ensureTable(s(), zarvo::reports::kSecBan);
    test::HostileReader ban;
    ban.name = "ban list";
    ban.file = {.fileName = "ban.csv",
                .lines = {"SR,SYMBOL", "1,NIFTYX", "2,ABC"},
                .header = true,
                .headerAloneEmpties = true,
                .probes = {{2, "Scrip", ProbeKind::KeyCode, 20}, {1, "Sr No", ProbeKind::KeyCode, 20}},
                .namesField = true};
    // A blank serial number is no key: only its width is probed.
    ban.file.probes[1].kind = ProbeKind::Text;
    ban.reset = [&] { db().exec("DELETE FROM SYSADM.SEC_BAN"); };
    ban.rows = [&] { return test::tableRows(db(), "SELECT * FROM SYSADM.SEC_BAN ORDER BY SCRIP"); };
    ban.run = [&](const QString& path) {
        const zarvo::reports::Outcome o = zarvo::reports::importSecBan(s(), QDate(2024, 6, 14), path);
        return test::ReaderRun{o.title == "Message", o.message};
    };
    test::checkHostileFiles(ban, dir_.path());

    qze::trial::ensureTrialResp(s());
    test::HostileReader resp;
    resp.name = "bank response";
    resp.file = {.fileName = "QZE51506.001",
                 .lines = {"H,QZE51506", "00000000000089,LUD,970,NSE,TRL SHORT ABR 15/06/2024", "00000000000555,LUD,5,NSE,X 16/06/2024"},
                 .header = true,
                 .blankRefused = true,
                 .probes = {{3, "Amount", ProbeKind::Number}, {1, "Account No", ProbeKind::KeyCode, 100},
                            {4, "Narration", ProbeKind::Text}},
                 .namesField = true};
    resp.reset = [&] { db().exec("DELETE FROM SYSADM.TRIAL_RESP"); };
    resp.rows = [&] { return test::tableRows(db(), "SELECT * FROM SYSADM.TRIAL_RESP ORDER BY ACNO"); };
    resp.run = [&](const QString& path) {
        test::ReaderRun out;
        try {
            const qze::trial::ResponseOutcome o = qze::trial::importResponse(s(), {path, "Debit", "NSE", false});
            out.stored = o.imported;
            out.said = o.message;
        } catch (const kit::Refusal& e) {
            out.said = e.text();
        }
        return out;
    };
    test::checkHostileFiles(resp, dir_.path());
}

TAMVEX_ON_ENGINES(FirmsHostileFiles);
