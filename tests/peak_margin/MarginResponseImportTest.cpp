// The ASM/OTM margin file into EN_ASMOTM and the collateral response file into EN_RESP and the
// cash of EN_NMASS: what each line gives, the date's rows replaced, refused runs and bad lines
// that change nothing, and two workstations importing one date.
#include <gtest/gtest.h>

#include "MessageLeads.h"

#include <QThread>
#include <thread>

#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"
#include "imports/ImportFixture.h"
#include "peak_margin/latest_margin/AsmOtmImport.h"
#include "peak_margin/latest_margin/ClientMarginImport.h"
#include "peak_margin/latest_margin/CollateralResponseImport.h"

using namespace tamvex;
using namespace tamvex::peak;

namespace {

const QDate kResponseDay(2024, 6, 15);

// An ASM/OTM line: field 0 the serial, 5 the client, 9 the margin.
QString asmOtmLine(const QString& serial, const QString& code, const QString& margin)
{
    return QStringLiteral("%1,TM1,Member,x,x,%2,x,x,x,%3").arg(serial, code, margin);
}

// A response line: field 1 the segment, 5 the client, 7 the cash, 15 the kind.
QString responseLine(const QString& segment, const QString& code, const QString& cash, const QString& kind = QStringLiteral("01050100"))
{
    return test::fields(16, ',', {{1, "R"}, {2, segment}, {6, code}, {8, cash}, {16, kind}});
}

}  // namespace

class MarginResponseImport : public test::ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        for (const OwnTable* t : {&daily::kEnAsmotm, &kEnResp, &daily::kEnNmass, &kEnStockRplg, &kEnOptMtm}) ensureTable(s(), *t);
    }
    QStringList asmotm() { return rows("SELECT WDATE, SEGMENT, CODE, MARGIN, FILENAME, ACTUAL_CODE FROM SYSADM.EN_ASMOTM ORDER BY WDATE, SEGMENT, CODE"); }
    QStringList resp() { return rows("SELECT WDATE, SEGMENT, CODE, CASH, FILENAME, ACTUAL_CODE FROM SYSADM.EN_RESP ORDER BY WDATE, SEGMENT, CODE, CASH"); }
    QStringList nmassCash() { return rows("SELECT WDATE, SEGMENT, CODE, CASH, NONCASH FROM SYSADM.EN_NMASS ORDER BY WDATE, SEGMENT, CODE"); }
};

TEST_P(MarginResponseImport, AsmOtmReplacesTheDatesFoRows)
{
    db().exec("INSERT INTO SYSADM.EN_ASMOTM (WDATE, CODE, MARGIN, FILENAME, SEGMENT) VALUES"
              " (:D, 'OLD', 1, 'old.csv', 'FO'), (:D, 'CMROW', 2, 'x', 'CM'), (:E, 'C1', 3, 'x', 'FO')",
              {{"D", kResponseDay}, {"E", kResponseDay.addDays(-1)}});
    const QString f = file("asm_otm.csv", {asmOtmLine("1", "HEAD", "9"),  // the first line is dropped even as a client line
                                           "", asmOtmLine("", "SKIP", "9"), asmOtmLine("1", "C1", "100.5"), asmOtmLine("2", "C2", " 200 "),
                                           asmOtmLine("3", "C1", "7"), asmOtmLine("4", "C3", "")});
    const QStringList expected{"2024-06-14|FO|C1|3|x|~",          "2024-06-15|CM|CMROW|2|x|~",
                               "2024-06-15|FO|C1|100.5|asm_otm.csv|~", "2024-06-15|FO|C1|7|asm_otm.csv|~",
                               "2024-06-15|FO|C2|200|asm_otm.csv|~",   "2024-06-15|FO|C3|~|asm_otm.csv|~"};
    // The segment box is not read: every run writes FO; a second run leaves one set of rows.
    for (int i = 0; i < 2; ++i) {
        ui().clearShown();
        records_.clear();
        EXPECT_EQ(importAsmOtmMargin(s(), request(f)).status, kit::ImportStatus::Imported);
        EXPECT_EQ(test::messageLeads(ui().messageTexts()), QStringList{"File imported Successfully"});
        EXPECT_EQ(records_, std::vector<qint64>{4});
        EXPECT_EQ(asmotm(), expected);
    }
}

TEST_P(MarginResponseImport, ResponseCashWithClearingCashAndOptionMtmBecomesTheClientsCash)
{
    const Binds d{{"D", kResponseDay}, {"E", kResponseDay.addDays(-1)}};
    db().exec("INSERT INTO SYSADM.EN_NMASS (WDATE, CODE, SEGMENT, CASH, NONCASH) VALUES (:D, 'C1', 'CM', 1, 11), (:D, 'C1', 'FO', 2, 12),"
              " (:D, 'C2', 'FO', 3, 13), (:D, 'C4', 'FO', 4, 14), (:E, 'C1', 'CM', 5, 15)",
              d);
    db().exec("INSERT INTO SYSADM.EN_STOCKRPLG (WDATE, SEGMENT, CLIENT, CASH_VALUE) VALUES (:D, 'NSE', 'C1', 50), (:D, 'NFO', 'C1', 30),"
              " (:D, 'NSE-SX', 'C1', 8), (:D, 'NFO', 'C2', 99), (:D, 'NFO', 'C4', 20), (:D, 'NFO', 'C4', -20), (:E, 'NSE', 'C1', 1000)",
              d);
    db().exec("INSERT INTO SYSADM.EN_OPTMTM (WDATE, SEGMENT, CODE, VALUE) VALUES (:D, 'NFO', 'C1', 7), (:D, 'X', 'C1', 3.25),"
              " (:D, 'NFO', 'C4', 6), (:E, 'NFO', 'C1', 500)",
              d);
    db().exec("INSERT INTO SYSADM.EN_RESP (WDATE, CODE, SEGMENT, CASH) VALUES (:D, 'OLD', 'CD', 1), (:E, 'C1', 'CM', 2)", d);
    const QString f = file("resp.csv", {"H,Segment,x,x,x,Client,x,Cash,x,x,x,x,x,x,x,Type",  // no heading: a line like any other
                                        responseLine("CM", "C1", "100"), "", responseLine("FO", "C1", "200"), responseLine("FO", "C1", "5.5"),
                                        responseLine("CD", "C9", "9"), responseLine("FO", "C4", "40"), responseLine("CM", "C2", "1", "01050101")});
    EXPECT_EQ(importCollateralResponse(s(), request(f)).status, kit::ImportStatus::Imported);
    EXPECT_EQ(test::messageLeads(ui().messageTexts()), QStringList{"File imported Successfully"});
    EXPECT_EQ(records_.back(), 5);
    EXPECT_EQ(resp(), (QStringList{"2024-06-14|CM|C1|2|~|~", "2024-06-15|CD|C9|9|resp.csv|~", "2024-06-15|CM|C1|100|resp.csv|~",
                                   "2024-06-15|FO|C1|5.5|resp.csv|~", "2024-06-15|FO|C1|200|resp.csv|~",
                                   "2024-06-15|FO|C4|40|resp.csv|~"}));
    // C1 CM: 100 + NSE 50; C1 FO: 205.5 + NFO 30 + MTM 10.25; C4 FO: 40 + MTM 6 (its NFO sums to 0).
    // C2 is not in the file and keeps its cash; C9 gets no row; the other date is untouched.
    EXPECT_EQ(nmassCash(), (QStringList{"2024-06-14|CM|C1|5|15", "2024-06-15|CM|C1|150|11", "2024-06-15|FO|C1|245.75|12",
                                        "2024-06-15|FO|C2|3|13", "2024-06-15|FO|C4|46|14"}));
    // This connection's work table: every client and segment of the three sources.
    EXPECT_EQ(test::tableRows(s().db(), "SELECT WDATE, SEGMENT, CODE, CASH FROM EN_CASHUPD ORDER BY SEGMENT, CODE"),
              (QStringList{"2024-06-15|CD|C1|8", "2024-06-15|CD|C9|9", "2024-06-15|CM|C1|150", "2024-06-15|FO|C1|245.75",
                           "2024-06-15|FO|C2|99", "2024-06-15|FO|C4|46"}));

    // A later client margin import keeps the cash of the rows it finds.
    EXPECT_EQ(importClientMargin(s(), request(file("ClientMargin_FO_15062024.csv", {"h", "CM1,M,TM1,T,C1,1,66,0,0,0,0,77"})), "FO").status,
              kit::ImportStatus::Imported);
    EXPECT_EQ(rows("SELECT CASH, NONCASH, TOTAL_MARGIN FROM SYSADM.EN_NMASS WHERE WDATE = :D AND CODE = 'C1' AND SEGMENT = 'FO'", d),
              QStringList{"245.75|66|77"});

    // A second file replaces the date's rows of every segment.
    EXPECT_EQ(importCollateralResponse(s(), request(file("resp2.csv", {responseLine("CM", "C1", "1")}))).status, kit::ImportStatus::Imported);
    EXPECT_EQ(resp(), (QStringList{"2024-06-14|CM|C1|2|~|~", "2024-06-15|CM|C1|1|resp2.csv|~"}));
    EXPECT_EQ(rows("SELECT SEGMENT, CASH FROM SYSADM.EN_NMASS WHERE WDATE = :D AND CODE = 'C1' ORDER BY SEGMENT", d),
              (QStringList{"CM|51", "FO|245.75"}));
}

TEST_P(MarginResponseImport, RefusedRunsAndBadLinesChangeNothing)
{
    db().exec("INSERT INTO SYSADM.EN_ASMOTM (WDATE, CODE, MARGIN, SEGMENT) VALUES (:D, 'C1', 1, 'FO')", {{"D", kResponseDay}});
    db().exec("INSERT INTO SYSADM.EN_RESP (WDATE, CODE, CASH, SEGMENT) VALUES (:D, 'C1', 1, 'CM')", {{"D", kResponseDay}});
    db().exec("INSERT INTO SYSADM.EN_NMASS (WDATE, CODE, CASH, SEGMENT) VALUES (:D, 'C1', 3, 'CM')", {{"D", kResponseDay}});
    const auto all = [this] { return asmotm() + resp() + nmassCash(); };
    const QStringList before = all();
    enum Kind { AsmOtm, Response };
    struct Case {
        Kind kind;
        QStringList lines;
        QString error;  // the ImportError's start; empty: a message instead
        QString message;
        kit::ImportStatus status = kit::ImportStatus::Refused;
        QString date = QStringLiteral("15-06-2024");
    };
    const QString wide(21, QLatin1Char('X'));
    const Case cases[] = {
        {AsmOtm, {"h", asmOtmLine("1", "C2", "1"), asmOtmLine("2", "C3", "1x")}, "asm.csv, line 3, Margin: \"1x\" is not a number", {}},
        {AsmOtm, {"h", asmOtmLine("1", "C2", "1"), "2,TM1,Member,x,x,C3,x,x,x"}, "asm.csv, line 3: the line has 9 fields where its layout has 10", {}},
        {AsmOtm, {"h", asmOtmLine("1", wide, "1")}, "asm.csv, line 2, Client Code", {}},
        {AsmOtm, {"h", "", asmOtmLine("", "C2", "1")}, {}, kit::nothingImportedText("ASM/OTM margin") + "\n1 line read, 0 rows stored, 1 skipped (line 3).", kit::ImportStatus::NothingImported},
        {AsmOtm, {"h", asmOtmLine("1", "C2", "1")}, {}, "Date is Missing!", kit::ImportStatus::Refused, " "},
        {Response, {responseLine("CM", "C2", "1"), "R,CM,x,x,x,C3,x,1"}, "resp.csv, line 2: the line has 8 fields where its layout has 16", {}},
        {Response, {responseLine("CM", "C2", "abc")}, "resp.csv, line 1, Cash: \"abc\" is not a number", {}},
        {Response, {responseLine("CM", wide, "1")}, "resp.csv, line 1, Client Code", {}},
        {Response, {responseLine(wide, "C2", "1")}, "resp.csv, line 1, Segment", {}},
        {Response, {responseLine("CM", "C1", "1", "1050100"), ""}, {}, kit::nothingImportedText("collateral response") + "\n1 line read, 0 rows stored, 1 skipped (line 1).", kit::ImportStatus::NothingImported},
        {Response, {responseLine("CM", "C1", "1")}, {}, "Date is Missing!", kit::ImportStatus::Refused, ""},
    };
    for (const Case& c : cases) {
        ui().clearShown();
        const QString f = file(c.kind == AsmOtm ? "asm.csv" : "resp.csv", c.lines);
        const kit::ImportRequest r = request(f, c.date);
        try {
            const NmassImportResult result = c.kind == AsmOtm ? importAsmOtmMargin(s(), r) : importCollateralResponse(s(), r);
            EXPECT_TRUE(c.error.isEmpty()) << c.error.toStdString();
            EXPECT_EQ(result.status, c.status) << c.message.toStdString();
            EXPECT_EQ(result.dateRefused, c.message == "Date is Missing!");
            EXPECT_EQ(ui().messageTexts(), QStringList{c.message});
        } catch (const kit::ImportError& e) {
            EXPECT_TRUE(e.text().startsWith(c.error)) << e.text().toStdString() << " / " << c.error.toStdString();
        }
        EXPECT_EQ(all(), before) << c.lines.join('/').toStdString();
    }
    EXPECT_EQ(importAsmOtmMargin(s(), request(path("none.csv"))).status, kit::ImportStatus::FileMissing);
    EXPECT_EQ(importCollateralResponse(s(), request({})).status, kit::ImportStatus::FileMissing);
    EXPECT_EQ(ui().messageTexts().last(), "File Name is  Missing or Invalid!");
    EXPECT_EQ(all(), before);
}

TEST_P(MarginResponseImport, TwoWorkstationsImportingOneDateLeaveTheLaterFile)
{
    using Import = NmassImportResult (*)(Session&, const kit::ImportRequest&);
    struct Case {
        Import import;
        QString what;
        QStringList first, second;
        QString rowsSql;
        QStringList expected;
    };
    const Case cases[] = {
        {importAsmOtmMargin, "the ASM/OTM import", {"h", asmOtmLine("1", "A1", "1"), asmOtmLine("2", "A2", "1")}, {"h", asmOtmLine("1", "B1", "2")},
         "SELECT CODE, MARGIN FROM SYSADM.EN_ASMOTM", {"B1|2"}},
        {importCollateralResponse, "the collateral response import", {responseLine("CM", "A1", "1"), responseLine("FO", "A2", "1")},
         {responseLine("CM", "B1", "2")}, "SELECT CODE, CASH FROM SYSADM.EN_RESP", {"B1|2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        const QString a = file("a.csv", c.first), b = file("b.csv", c.second);
        auto other = workstation();
        NmassImportResult first, second;
        std::thread t1([&] {
            // The count is shown last inside the transaction: it stays open meanwhile (a wait is told
            // after a second).
            first = c.import(s(), {"15-06-2024", a, [](qint64) { QThread::msleep(1600); }});
        });
        QThread::msleep(300);
        std::thread t2([&] { second = c.import(other->session, {"15-06-2024", b, {}}); });
        t1.join();
        t2.join();
        EXPECT_EQ(first.status, kit::ImportStatus::Imported);
        EXPECT_EQ(second.status, kit::ImportStatus::Imported);
        EXPECT_EQ(rows(c.rowsSql), c.expected);  // the later run replaced the earlier one whole
        ASSERT_FALSE(other->ui.waits.isEmpty());
        EXPECT_EQ(other->ui.waits.first(), waitSaid(c.what, "15-06-2024"));
    }
}

TAMVEX_ON_ENGINES(MarginResponseImport);
