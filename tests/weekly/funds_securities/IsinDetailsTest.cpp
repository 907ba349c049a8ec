// The ISIN-wise detail: the rows of each query family under the options and firm rules,
// and the detail file of each exchange as a golden file, on both engines.
#include <functional>

#include "FundsFixture.h"
#include "platform/io/SafeFileName.h"
#include "weekly/funds_securities/isin_detail/IsinDetails.h"
#include "weekly/funds_securities/upload/UploadFiles.h"

using namespace tamvex;
using namespace tamvex::test::funds;

namespace {

class IsinDetails : public FundsTest {
protected:
    void SetUp() override
    {
        FundsTest::SetUp();
        s().gComDbUser = "COMM";
        insert("SYSADM.STNMAST", {{"STN_CODE", "N"}, {"MEMBERID", "12345"}});
        insert("SYSADM.STNMAST", {{"STN_CODE", "B"}, {"MEMBERID", "6543"}});
        for (const char* x : {"MCX", "NCDEX", "ICEX"}) insert("COMM.PARA", {{"EXCHANGE", x}, {"NSETRDID", QString("%1-ID").arg(x)}});
        for (const char* owner : {"SYSADM", "COMM"}) {
            client("C1", {{"PAR_NAME", "ANITA SHAH"}, {"SHORTNM", "SH1"}}, owner);
            client("C2", {{"PAR_NAME", "BHARAT RAO"}, {"ITAXNO", QVariant()}}, owner);
        }
        for (const char* owner : {"SYSADM", "COMM"})
            for (const char* code : {"C1", "C2"})
                insert(QString(owner) + ".PARTYMST_FIXES", {{"PARTY_CD", code}, {"EXCHANGE", "MCX"}, {"SHORTCODE", QString("X") + code}});
        fund("C1", "INE001", "N", 10, 1000, "ALPHA LTD");
        fund("C1", "INE001", "Y", 4, 400.5, "ALPHA LTD");
        fund("C1", "INE002", "Y", 2, 50, "BETA LTD");
        fund("C2", "INE003", "N", 7, 70, "GAMMA LTD");
        fund("C2", "INE004", QVariant(), 3, 30, "DELTA LTD");
        scrip("S1", "INE001", "ALPHA");
        scrip("S2", "INE002", "BETA");
        scrip("S2B", "INE002", "BETAB");  // one ISIN, two symbols
        scrip("S4", "INE004");            // no symbol of its own
        insert("SYSADM.NODFILE", {{"SCRIPCD", "S4"}, {"STNCODE", "B"}, {"SYMBOL", "DELTA-B"}});
        insert("SYSADM.CM_SETTLED_CLIENTS", {{"CODE", "C1"}, {"TRADE_DATE", QDate(2024, 8, 1)}});
    }
    fundsec::IsinRequest isin(const QString& exchange, const QString& mode = "CAP")
    {
        fundsec::IsinRequest r;
        r.dbMode = mode;
        r.exchange = exchange;
        r.asOn = kAsOn;
        r.asOnText = kAsOn.toString("dd-MM-yyyy");
        return r;
    }
    static QStringList lines(const fundsec::IsinResult& result)
    {
        QStringList out;
        for (int r = result.sheet.fixedRows; r < result.sheet.rowCount(); ++r) out << result.sheet.rows[size_t(r)].mid(1).join(',');
        return out;
    }
};

struct IsinCase {
    const char* name;
    std::function<void(fundsec::IsinRequest&)> setUp;
    QStringList rows;
};

}  // namespace

TEST_P(IsinDetails, RowsOfEachQuery)
{
    using R = fundsec::IsinRequest;
    const std::vector<IsinCase> cases = {
        {"NSE: free and pledged in one row, rows without a flag left out", [](R&) {},
         {"C1,INE001,ALPHA LTD,14,4,400.50", "C1,INE002,BETA LTD,2,2,50.00", "C2,INE003,GAMMA LTD,7,0,0.00"}},
        {"BSE marks its rows", [](R& r) { r.exchange = "BSE"; },
         {"C1,INE001,ALPHA LTD,14,4,400.50,A", "C1,INE002,BETA LTD,2,2,50.00,A", "C2,INE003,GAMMA LTD,7,0,0.00,A"}},
        {"MCX of the capital market: name and PAN too", [](R& r) { r.exchange = "MCX"; },
         {"ANITA SHAH,C1,ABCDE1234F,INE001,ALPHA LTD,14,4,400.50", "ANITA SHAH,C1,ABCDE1234F,INE002,BETA LTD,2,2,50.00",
          "BHARAT RAO,C2,,INE003,GAMMA LTD,7,0,0.00"}},
        {"HELVO: half the value", [this](R&) { s().gCompanyName = "HELVO SECURITIES"; },
         {"C1,INE001,ALPHA LTD,14,4,200.25", "C1,INE002,BETA LTD,2,2,25.00", "C2,INE003,GAMMA LTD,7,0,0.00"}},
        {"HESK: free quantity, no value", [this](R&) { s().gCompanyName = "HESKO CAPITAL"; },
         {"C1,INE001,ALPHA LTD,10,4,0.00", "C1,INE002,BETA LTD,0,2,0.00", "C2,INE003,GAMMA LTD,7,0,0.00"}},
        {"SORLEN S: free quantity, full value", [this](R&) { s().gCompanyName = "SORLEN SHARES"; },
         {"C1,INE001,ALPHA LTD,10,4,400.50", "C1,INE002,BETA LTD,0,2,50.00", "C2,INE003,GAMMA LTD,7,0,0.00"}},
        {"short codes only", [](R& r) { r.parameters.en7DaysClient = "N"; },
         {"SH1,INE001,ALPHA LTD,14,4,400.50", "SH1,INE002,BETA LTD,2,2,50.00"}},
        {"short codes, none shown where missing", [](R& r) { r.parameters.en7DaysClient = "X"; },
         {"SH1,INE001,ALPHA LTD,14,4,400.50", "SH1,INE002,BETA LTD,2,2,50.00", ",INE003,GAMMA LTD,7,0,0.00"}},
        {"UCC registrations of the exchange",
         [this](R& r) {
             r.uccOnly = true;
             insert("SYSADM.UCC_CODE", {{"CODE", "C2"}, {"EXCH", "NSE"}});
         },
         {"C2,INE003,GAMMA LTD,7,0,0.00"}},
        {"NCDEX from the capital market: symbols by ISIN, whole numbers, pledged value",
         [](R& r) { r.exchange = "NCDEX"; },
         {"ANITA SHAH,C1,ABCDE1234F,INE001,ALPHA LTD,14,4,400.50", "ANITA SHAH,C1,ABCDE1234F,INE002,BETA LTD,2,2,50.00",
          "ANITA SHAH,C1,ABCDE1234F,INE002,BETA LTD,2,2,50.00", "BHARAT RAO,C2,,INE004,DELTA LTD,3,0,0.00"}},
        {"ICEX from the capital market: free value, symbol, settlement", [](R& r) { r.exchange = "ICEX"; },
         {"16/08/2024,C1,C,ALPHA,INE001,14,1000.00,4,400.50,01/08/2024", "16/08/2024,C1,C,BETA,INE002,2,0.00,2,50.00,01/08/2024",
          "16/08/2024,C1,C,BETAB,INE002,2,0.00,2,50.00,01/08/2024", "16/08/2024,C2,C,,INE004,3,30.00,0,0.00,"}},
        {"the Vandu form: the owner's clients, NODFILE symbols",
         [this](R& r) {
             s().gCompanyName = "XANADU TRADING";
             r.exchange = "ICEX";
             r.parameters.en7DaysClient = "X";
         },
         {"16/08/2024,C2,C,DELTA-B,INE004,3,30.00,0,0.00,", "16/08/2024,SH1,C,ALPHA,INE001,14,1000.00,4,400.50,01/08/2024",
          "16/08/2024,SH1,C,BETA,INE002,2,0.00,2,50.00,01/08/2024", "16/08/2024,SH1,C,BETAB,INE002,2,0.00,2,50.00,01/08/2024"}},
        {"commodity mode: every ISIN, pledged value as the value", [](R& r) {
             r.dbMode = "COM";
             r.exchange = "ICEX";
         },
         {"16-08-2024,C1,C,ALPHA LTD,INE001,14,400.50,4,0,0", "16-08-2024,C1,C,BETA LTD,INE002,2,50.00,2,0,0",
          "16-08-2024,C2,C,GAMMA LTD,INE003,7,0.00,0,0,0", "16-08-2024,C2,C,DELTA LTD,INE004,3,0.00,0,0,0"}},
    };
    for (const IsinCase& c : cases) {
        SCOPED_TRACE(c.name);
        s().gCompanyName = "MERIDIAN STOCK BROKING";
        db().exec("DELETE FROM SYSADM.UCC_CODE");
        R r = isin("NSE");
        c.setUp(r);
        s().gDbMode = r.dbMode;
        EXPECT_EQ(lines(fundsec::showIsinDetail(s(), r)), c.rows);
    }
}

TEST_P(IsinDetails, DetailFilesAsGoldenFiles)
{
    struct FileCase {
        const char* exchange;
        const char* mode;
        const char* name;
        const char* golden;
    };
    for (const FileCase& f : {FileCase{"NSE", "CAP", "12345_AUG_24_B_01.csv", "nse_details.csv"},
                              FileCase{"BSE", "CAP", "6543_CFS_Details_20082024.csv", "bse_details.csv"},
                              FileCase{"MCX", "CAP", "Details.csv", "mcx_details.csv"},
                              FileCase{"NCDEX", "CAP", "NCDEX_NCDEX-ID_WEEKLYDAYWISE_FUNDSECBALDTL_16082024.csv", "ncdex_details.csv"},
                              FileCase{"ICEX", "CAP", "ICEX-ID_CFSC_Details_160824.csv", "icex_details.csv"},
                              FileCase{"MCX", "COM", "DETAILS.csv", "com_mcx_details.csv"}}) {
        SCOPED_TRACE(f.golden);
        s().gDbMode = f.mode;
        const fundsec::IsinResult result = fundsec::showIsinDetail(s(), isin(f.exchange, f.mode));
        EXPECT_EQ(fundsec::isinFileName(s(), result), f.name);
        const QString path = safeFilePath(folder(), fundsec::isinFileName(s(), result));
        fundsec::writeGridCsv(result.sheet, path);
        expectGolden(path, f.golden);
    }
}

TAMVEX_ON_ENGINES(IsinDetails);
