// The NSDL repledge holding load and its ledger step: what the rows hold, repeats, scrip
// codes, rejected lines, and failures that leave both tables as they were.
#include <gtest/gtest.h>

#include <QFile>

#include "ImportFixture.h"
#include "core/import/ImportFields.h"
#include "imports/repledge/RepledgeHold.h"
#include "imports/repledge/RepledgeTables.h"
#include "support/FileModes.h"

using namespace tamvex;
using tamvex::test::ImportTest;

namespace {

const char* kHeader = "INST_ID,UCC,PLEDGOR_DPID,PLEDGOR_CLIENTID,PLEDGEE_DPID,PLEDGEE_CLIENTID,ISIN,DESC,DPM,O,R,C,I,RI,REQ,TM,IND,T";

// One instruction: the pledgor's account, the pledgee's client id, the ISIN, the requested
// quantity and the indicator.
QString hold(const QString& inst, const QString& pledgorId, const QString& pledgeeId, const QString& isin,
             const QString& requested, const QString& indicator, const QString& desc = QStringLiteral("\"ADITYA STEEL LTD\""))
{
    return QStringLiteral("%1,UCC%2,IN300999,%2,IN300999,%3,%4,%5,DPM%1,10,10,0,0,0,%6,90123,%7,X")
        .arg(inst, pledgorId, pledgeeId, isin, desc, requested, indicator);
}

const Shown kUpdated{"Data Insert into Table DEMATLGR_REPLEDGE  Successfully", "Message", Icon::Information};

}  // namespace

class RepledgeHold : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        for (auto [code, series, isin] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
                 {"100001", "EQ", "INE001A01010"},  // an EQ scrip wins over another series
                 {"100002", "BE", "INE001A01010"},
                 {"100003", "BE", "INE002A01010"},  // no EQ: the other series
                 {"100004", nullptr, "INE003A01010"},  // no series at all
                 {"100005", "EQ", "INE009A01010"},  // two EQ scrips: no way to choose
                 {"100006", "EQ", "INE009A01010"}})
            db().exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, SH_SERIES, ISINCODE) VALUES (:C, :S, :I)",
                      {{"C", code}, {"S", series ? QVariant(series) : QVariant()}, {"I", isin}});
        for (auto [client, acno] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"C001", "10000001"}, {"C002", "10000002"}, {"PLG-NSE", "10009999"}})
            db().exec("INSERT INTO SYSADM.SUBCLIENT (CLIENTCD, DPCODE, DPACNO) VALUES (:C, 'IN300999', :A)",
                      {{"C", client}, {"A", acno}});
    }
    QStringList held(const QDate& date = QDate(2024, 6, 15))
    {
        return rows("SELECT INST_ID, PLEDGEE_CLIENTID, ISIN, SCRIPCD, ISIN_DESC, REQUESTED_QTY, INDICATOR_FOR_MP, TEMP1"
                    " FROM SYSADM.REPLEDGE_HOLD_NSDL WHERE HDATE = :D ORDER BY INST_ID NULLS LAST",
                    {{"D", date}});
    }
    QStringList ledger()
    {
        return rows("SELECT SCROLLNO, DDATE, CLIENTCD, SCRIPCD, DEBIT, CREDIT, SCROLLDATE, DPCODE, CLIENTDP, ACNO, CLIENTTO,"
                    " ISINCODE, TRXTYPE, TRX_FLAG, TRADING_CODE FROM SYSADM.DEMATLGR_REPLEDGE ORDER BY SCROLLNO");
    }
};

TEST_P(RepledgeHold, LoadsTheFileUnderTheDateWithItsScrips)
{
    const QString f = file("hold.csv", {QString::fromLatin1(kHeader), hold("I1", "10000001", "10009999", "INE001A01010", "5000", "02"),
                                        hold("I2", "10000002", "10009999", "INE002A01010", "2500", "01", "\"D'SOUZA PHARMA\""),
                                        "", hold("I3", "10000001", "10009999", " INE003A01010 ", "1000", "02"),
                                        hold("I4", "10000001", "10009999", "INE404A01010", "7", "02").section(',', 0, 15)});
    ASSERT_EQ(REPLEDGE_HOLD_NSDL(s(), request(f)), kit::ImportStatus::Imported);
    EXPECT_EQ(held(), (QStringList{"I1|10009999|INE001A01010|100001|ADITYA STEEL LTD|5000|02|X",
                                   "I2|10009999|INE002A01010|100003|D SOUZA PHARMA|2500|01|X",
                                   "I3|10009999|INE003A01010|100004|ADITYA STEEL LTD|1000|02|X",
                                   "I4|10009999|INE404A01010|~|ADITYA STEEL LTD|7|~|~"}));  // the blank line gives no row
    EXPECT_EQ(ui().messages, std::vector<Shown>{test::imported(4, 4)});

    // The same file again for the date adds nothing; for another date it adds its rows again.
    ASSERT_EQ(REPLEDGE_HOLD_NSDL(s(), request(f)), kit::ImportStatus::Imported);
    EXPECT_EQ(held().size(), 4);
    ASSERT_EQ(REPLEDGE_HOLD_NSDL(s(), request(f, "16-06-2024")), kit::ImportStatus::Imported);
    EXPECT_EQ(held(QDate(2024, 6, 16)).size(), 4);

    // A pledgee account that has rows for the date keeps them; another one is added. A
    // scrip added meanwhile gives the date's earlier lines of its ISIN their code.
    db().exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, SH_SERIES, ISINCODE) VALUES ('100404', 'EQ', 'INE404A01010')");
    const QString more = file("more.csv", {QString::fromLatin1(kHeader), hold("J1", "10000002", "10009999", "INE001A01010", "1", "02"),
                                           hold("J2", "10000002", "10008888", "INE001A01010", "2", "02")});
    ASSERT_EQ(REPLEDGE_HOLD_NSDL(s(), request(more)), kit::ImportStatus::Imported);
    EXPECT_EQ(rows("SELECT INST_ID FROM SYSADM.REPLEDGE_HOLD_NSDL WHERE HDATE = :D AND INST_ID LIKE 'J%'",
                   {{"D", QDate(2024, 6, 15)}}),
              QStringList{"J2"});
    EXPECT_EQ(rows("SELECT HDATE, SCRIPCD FROM SYSADM.REPLEDGE_HOLD_NSDL WHERE INST_ID = 'I4' ORDER BY HDATE"),
              (QStringList{"2024-06-15|100404", "2024-06-16|~"}));
}

TEST_P(RepledgeHold, RejectedLinesAreCountedAndKeptInTheBadFile)
{
    const QString f = file("hold.csv", {QString::fromLatin1(kHeader), hold("I1", "10000001", "10009999", "INE001A01010", "5000", "02"),
                                        hold("I2", "100000021", "10009999", "INE001A01010", "1", "02"),
                                        hold("I3", "10000001", "10009999", "INE001A01010", "many", "02")});
    {
        const test::UmaskScope umask(022);
        ASSERT_EQ(REPLEDGE_HOLD_NSDL(s(), request(f)), kit::ImportStatus::Imported);
    }
    EXPECT_EQ(held().size(), 1);
    const QString bad = repledgeBadFile(s());
    EXPECT_EQ(test::modeOf(bad), mode_t(0600));  // the firm's lines: the user's alone, whatever the umask
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[1].text,
              QStringLiteral("2 lines of the file were rejected (lines 3, 4); they are listed in %1").arg(QDir::toNativeSeparators(bad)));
    QFile in(bad);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray text = in.readAll();
    EXPECT_TRUE(text.contains("Line 3")) << text.constData();
    EXPECT_TRUE(text.contains("Line 4")) << text.constData();
}

TEST_P(RepledgeHold, ValuesItsColumnsCannotTakeAreRejectedNamingTheField)
{
    const auto with = [](int field, const QString& value) {
        QStringList f = hold("B", "10000001", "10009999", "INE001A01010", "5", "02").split(',');
        f[field - 1] = value;
        return f.join(',');
    };
    const struct {
        QString line;
        const char* named;  // in the bad file
    } cases[] = {
        {with(15, "\"1,234.50\""), "Requested Qty: \"1,234.50\" is not a number"},
        {with(15, "1e5"), "Requested Qty: \"1e5\" is not a number"},
        {with(10, "12345678901234567890"), "Open Qty: \"12345678901234567890\" does not fit its column"},
        {with(11, "NaN"), "Repledged Qty: \"NaN\" is not a number"},
        {with(1, " "), "Instruction Id: is blank"},
        {with(6, ""), "Pledgee Client Id: is blank"},
        {with(8, QString(501, 'x')), "ISIN Description: \"xxxx"},
        {hold("B", "10000001", "10009999", "INE001A01010", "5", "02").section(',', 0, 4), "Pledgee Client Id: is missing"},
    };
    QStringList lines{QString::fromLatin1(kHeader), hold("I1", "10000001", "10009999", "INE001A01010", "5000", "02")};
    for (const auto& c : cases) lines << c.line;
    ASSERT_EQ(REPLEDGE_HOLD_NSDL(s(), request(file("hold.csv", lines))), kit::ImportStatus::Imported);
    EXPECT_EQ(held(), QStringList{"I1|10009999|INE001A01010|100001|ADITYA STEEL LTD|5000|02|X"});
    const QString bad = repledgeBadFile(s());
    EXPECT_EQ(ui().messageTexts().value(1),
              QStringLiteral("8 lines of the file were rejected (lines 3, 4, 5, 6, 7, ...); they are listed in %1").arg(QDir::toNativeSeparators(bad)));
    QFile in(bad);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(in.readAll());
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("Line %1: hold.csv, line %1, %2").arg(i + 3).arg(QString::fromLatin1(cases[i].named))))
            << cases[i].named << "\n" << text.left(2000).toStdString();
    EXPECT_FALSE(text.contains("numeric field overflow") || text.contains("character varying"));
}

TEST_P(RepledgeHold, AFailedLoadLeavesBothTablesAsTheyWere)
{
    const QString good = file("good.csv", {QString::fromLatin1(kHeader), hold("I1", "10000001", "10009999", "INE001A01010", "5000", "02")});
    ASSERT_EQ(REPLEDGE_HOLD_NSDL(s(), request(good)), kit::ImportStatus::Imported);
    const QStringList main = held();
    const QStringList staging = rows("SELECT INST_ID FROM SYSADM.REPLEDGE_HOLD_NSDL_TEMP");

    const QString twoScrips = file("two.csv", {QString::fromLatin1(kHeader), hold("K1", "10000002", "10007777", "INE002A01010", "1", "02"),
                                               hold("K2", "10000002", "10007777", "INE009A01010", "1", "02")});
    EXPECT_EQ(importError([&] { REPLEDGE_HOLD_NSDL(s(), request(twoScrips)); }),
              "two.csv: ISIN INE009A01010 has more than one scrip of series EQ in SHAREMST (100005, 100006): the file was not imported");
    EXPECT_EQ(held(), main);
    EXPECT_EQ(rows("SELECT INST_ID FROM SYSADM.REPLEDGE_HOLD_NSDL_TEMP"), staging);

    // Nothing after the header, and every line rejected: nothing changes and the user is told.
    ui().clearShown();
    for (const QStringList& none : {QStringList{QString::fromLatin1(kHeader)}, QStringList{}, QStringList{"", "", ""}}) {
        ui().clearShown();
        const QString h = file("h.csv", none);
        EXPECT_EQ(REPLEDGE_HOLD_NSDL(s(), request(h)), kit::ImportStatus::NothingImported);
        EXPECT_EQ(ui().messages, (std::vector<Shown>{{kit::noDataLinesText(h), "Validate", Icon::Information}}));
        EXPECT_EQ(held(), main);
        EXPECT_EQ(rows("SELECT INST_ID FROM SYSADM.REPLEDGE_HOLD_NSDL_TEMP"), staging);
    }
    // Every line rejected: nothing changes and the user is told.
    ui().clearShown();
    EXPECT_EQ(REPLEDGE_HOLD_NSDL(s(), request(file("r.csv", {QString::fromLatin1(kHeader), hold("", "1", "10009999", "INE001A01010", "1", "02")}))),
              kit::ImportStatus::NothingImported);
    EXPECT_EQ(ui().messageTexts().value(0), kit::nothingImportedText("REPLEDGE_HOLD_NSDL") + "\n1 line read, 0 rows stored.");
    EXPECT_EQ(held(), main);

    ui().clearShown();
    EXPECT_EQ(REPLEDGE_HOLD_NSDL(s(), request("")), kit::ImportStatus::Refused);
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"Specify the file to import.", "Information", Icon::Information}}));
    EXPECT_EQ(held(), main);
}

TEST_P(RepledgeHold, UpdateMakesTheLedgerRowsOfTheDate)
{
    // Before any load: the step creates its tables and makes nothing.
    EXPECT_EQ(updateRepledgeLedger(s(), "15-06-2024", std::nullopt), kit::ImportStatus::Imported);
    EXPECT_TRUE(ledger().isEmpty());

    const QString f = file("hold.csv", {QString::fromLatin1(kHeader), hold("I1", "10000001", "10009999", "INE001A01010", "5000", "02"),
                                        hold("I2", "10000002", "10009999", "INE002A01010", "2500", "01"),
                                        hold("I3", "10000003", "10006666", "INE003A01010", "1250", "02")});
    ASSERT_EQ(REPLEDGE_HOLD_NSDL(s(), request(f)), kit::ImportStatus::Imported);
    ui().clearShown();
    ASSERT_EQ(updateRepledgeLedger(s(), "15-06-2024", std::nullopt), kit::ImportStatus::Imported);
    EXPECT_EQ(ui().messages, std::vector<Shown>{kUpdated});
    const QStringList expected{
        "DPMI1|2024-06-15|PLG-NSE|100001|5|0|2024-06-15|10009999|IN300999|10000001|C001|INE001A01010|R|M|UCC10000001",
        "DPMI3|2024-06-15|~|100004|1.25|0|2024-06-15|10006666|IN300999|10000003|~|INE003A01010|R|M|UCC10000003"};
    EXPECT_EQ(ledger(), expected);
    EXPECT_EQ(rows("SELECT INST_ID, CLIENTTO, CLIENTCD FROM SYSADM.REPLEDGE_HOLD_NSDL ORDER BY INST_ID"),
              (QStringList{"I1|C001|PLG-NSE", "I2|C002|PLG-NSE", "I3|~|~"}));

    // A client found once stays; one that SUBCLIENT has gained since (I3's pledgor, not its
    // pledgee) is filled in on its side alone.
    db().exec("UPDATE SYSADM.SUBCLIENT SET CLIENTCD = 'C999' WHERE CLIENTCD = 'C001'");
    db().exec("INSERT INTO SYSADM.SUBCLIENT (CLIENTCD, DPCODE, DPACNO) VALUES ('C003', 'IN300999', '10000003')");
    ASSERT_EQ(updateRepledgeLedger(s(), "15-06-2024", std::nullopt), kit::ImportStatus::Imported);
    EXPECT_EQ(ledger(), (QStringList{expected[0], QString(expected[1]).replace("10000003|~|", "10000003|C003|")}));
    EXPECT_EQ(rows("SELECT INST_ID, CLIENTTO, CLIENTCD FROM SYSADM.REPLEDGE_HOLD_NSDL ORDER BY INST_ID"),
              (QStringList{"I1|C001|PLG-NSE", "I2|C002|PLG-NSE", "I3|C003|~"}));

    // With the Repledge A/C box filled every row carries the installation's account.
    ASSERT_EQ(updateRepledgeLedger(s(), "15-06-2024", QString("RPLG01")), kit::ImportStatus::Imported);
    EXPECT_EQ(rows("SELECT CLIENTCD FROM SYSADM.DEMATLGR_REPLEDGE"), (QStringList{"RPLG01", "RPLG01"}));
}

TEST_P(RepledgeHold, UpdateRefusesWhatItCannotDo)
{
    const QString f = file("hold.csv", {QString::fromLatin1(kHeader), hold("I1", "10000001", "10009999", "INE001A01010", "5000", "02")});
    ASSERT_EQ(REPLEDGE_HOLD_NSDL(s(), request(f)), kit::ImportStatus::Imported);
    ASSERT_EQ(updateRepledgeLedger(s(), "15-06-2024", std::nullopt), kit::ImportStatus::Imported);
    const QStringList before = ledger();
    ASSERT_EQ(before.size(), 1);
    ASSERT_EQ(REPLEDGE_HOLD_NSDL(s(), request(f, "16-06-2024")), kit::ImportStatus::Imported);

    ui().clearShown();
    EXPECT_EQ(updateRepledgeLedger(s(), "", std::nullopt), kit::ImportStatus::Refused);
    EXPECT_EQ(updateRepledgeLedger(s(), "16-06-2024", QString()), kit::ImportStatus::Refused);
    EXPECT_EQ(ui().messageTexts(),
              (QStringList{"Date is Missing!", "The repledge account code is not set (Firms/RepledgeAccount)!"}));

    // The pledgor's account held by two clients is named; nothing changes.
    db().exec("INSERT INTO SYSADM.SUBCLIENT (CLIENTCD, DPCODE, DPACNO) VALUES ('C777', 'IN300999', '10000001')");
    EXPECT_EQ(importError([&] { updateRepledgeLedger(s(), "16-06-2024", std::nullopt); }),
              "The demat account IN300999 10000001 has more than one row in SUBCLIENT: nothing was updated");
    EXPECT_EQ(ledger(), before);
    EXPECT_EQ(rows("SELECT CLIENTTO FROM SYSADM.REPLEDGE_HOLD_NSDL WHERE HDATE = :D", {{"D", QDate(2024, 6, 16)}}),
              QStringList{"~"});
}

TEST_P(RepledgeHold, OlderTablesGetTheirClientColumns)
{
    db().exec("CREATE TABLE SYSADM.REPLEDGE_HOLD_NSDL (HDATE DATE, SCRIPCD VARCHAR(20), INST_ID VARCHAR(50))");
    ensureRepledgeHoldTables(s());
    QStringList names;
    for (const CatalogColumn& c : Catalog(db()).columns("SYSADM", "REPLEDGE_HOLD_NSDL")) names << c.name;
    EXPECT_EQ(names.mid(0, 3), (QStringList{"HDATE", "SCRIPCD", "INST_ID"}));
    EXPECT_TRUE(names.endsWith("CLIENTCD"));
    EXPECT_EQ(names.size(), 22);

    ensureDematRepledge(s());
    std::vector<CatalogColumn> copy = Catalog(db()).columns("SYSADM", "DEMATLGR_REPLEDGE");
    std::vector<CatalogColumn> original = Catalog(db()).columns("SYSADM", "DEMATLGR");
    ASSERT_EQ(copy.size(), original.size());
    for (size_t i = 0; i < copy.size(); ++i) {
        EXPECT_EQ(copy[i].name, original[i].name);
        EXPECT_EQ(int(copy[i].kind), int(original[i].kind)) << copy[i].name.toStdString();
        EXPECT_EQ(copy[i].length, original[i].length) << copy[i].name.toStdString();
    }
}

TAMVEX_ON_ENGINES(RepledgeHold);
