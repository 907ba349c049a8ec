// The pay-in/pay-out shortage list: the import (checked whole before the table changes)
// and the NSE and BSE reporting files.
#include <QDir>

#include "ExportFixture.h"
#include "platform/io/TextFile.h"
#include "weekly/exports/Shortage.h"

namespace tamvex::test {
namespace {

using exports::ShortageExportOptions;

const char* const kHeading = "SETTNO,CLIENTCD,SCRIPCD,SHORTQTY,CCAUCTION,CCCLOSEOUT,INTERALSHORTAGE,RECOTYPE";

TEST(ShortageSettlement, MarketTypeAndNumberBySettlementType)
{
    const std::vector<std::array<const char*, 3>> cases = {
        {"NN2024001", "01", "N77"}, {"NG2024001", "01", "M77"}, {"NW1", "02", "W77"}, {"NU1", "02", "Z77"},
        {"NA1", "03", "A77"},       {"SL1", "04", "L77"},       {"SR1", "04", "P77"}, {"NP1", "05", "F77"},
        {"NQ1", "05", "D77"},       {"BR1", "01", "77"},        {"BG1", "01", "77"},  {"BO1", "02", "77"},
        {"BU1", "02", "77"},        {"BA1", "03", "77"},        {"XX1", "", ""},      {"", "", ""},
    };
    for (const auto& [sett, market, number] : cases) {
        const auto r = exports::shortageSettlement(sett, "77");
        EXPECT_EQ(r.marketType, market) << sett;
        EXPECT_EQ(r.settlementNo, number) << sett;
    }
}

class Shortage : public ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        client("C001", "ASHA MEHTA", {}, "UC001");
        client("C002", "KIRAN JOSHI");
        add("SHAREMST", {{"SH_CODE", "S1"}, {"ISINCODE", "INE001A01011"}, {"SH_SYMBOL", "ALPHA"}});
        add("SHAREMST", {{"SH_CODE", "S2"}, {"ISINCODE", "INE002B01022"}, {"SH_SYMBOL", "BETA"}});
        const QDate payin = day(2024, 4, 3);
        for (const auto& [sett, nse] : std::vector<std::pair<const char*, const char*>>{
                 {"NN2024001", "2024001"}, {"NG2024002", "2024002"}, {"SL2024003", "2024003"},
                 {"BR2024004", "24004"}, {"BA2024005", "24005"}, {"XX2024006", "6"}})
            add("SETTFILE", {{"SETTNO", sett}, {"NSESETTNO", nse}, {"PAYINDATE", payin}});
        add("SETTFILE", {{"SETTNO", "NN2024009"}, {"NSESETTNO", "2024009"}, {"PAYINDATE", day(2024, 4, 4)}});
        add("STNMAST", {{"STN_CODE", "B"}, {"MEMBERID", "6543"}});
        add("STNMAST", {{"STN_CODE", "N"}, {"MEMBERID", "12345"}});
    }
    QString listFile(const QStringList& lines)
    {
        const QString file = path("shortage.csv");
        TextFile f(file);
        f.writeLines(lines);
        f.commit();
        return file;
    }
    QString emptyFile()
    {
        QFile f(path("empty.csv"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return f.fileName();
    }
    QString goodList()
    {
        return listFile({kHeading, "NN2024001,C001,S1,-25,-5,0,20,1", "NG2024002,C002,S2,40,0,,40,2",
                         "SL2024003,C001,S1,10.5,1,2,-3,4", "NN2024009,C001,S1,5,0,0,0,1", "NN2024001,C001,S2,0,0,0,0,1",
                         "NN2024001,C001,S2,,0,0,0,1", "NN2024001,C999,S1,7,0,0,0,1", "BR2024004,C001,S2,-12,0,0,12,3",
                         "BA2024005,C002,S1,3,0,0,0,3", "XX2024006,C001,S1,9,0,0,0,3", ",C001,S1,9,0,0,0,3"});
    }
    qint64 rows() { return db().scalar("SELECT COUNT(*) FROM SYSADM.PAYIN_PAYOUT_IMP").toLongLong(); }
    ShortageExportOptions options(const QString& exchange, bool actual = true)
    {
        ShortageExportOptions o;
        o.exchange = exchange;
        o.payinDate = day(2024, 4, 3);
        o.actualCode = actual;
        return o;
    }
};

TEST_P(Shortage, ImportAndBothFilesMatchTheirGoldenCopies)
{
    EXPECT_EQ(exports::importShortageFile(s(), goodList()), 11);
    EXPECT_EQ(rows(), 11);
    const auto ninth = db().first("SELECT QTY, CCCLOSEOUT, RECOTYPE FROM SYSADM.PAYIN_PAYOUT_IMP WHERE SETTNO = 'NG2024002'");
    ASSERT_TRUE(ninth);
    EXPECT_EQ(ninth->num(0), 40);
    EXPECT_TRUE(ninth->isNull(1));
    EXPECT_EQ(ninth->num(2), 2);

    const QString nse = exports::writeShortageFile(s(), options("NSE"), folder());
    EXPECT_EQ(nse, path("Shortage_reporting_03042024.T01"));
    expectGolden(nse, "Shortage_reporting_03042024.T01");
    const QString bse = exports::writeShortageFile(s(), options("BSE"), folder());
    EXPECT_EQ(bse, path("Shortage_reporting_15-06-2024_6543.csv"));
    expectGolden(bse, "Shortage_reporting_15-06-2024_6543.csv");
}

TEST_P(Shortage, ExportRules)
{
    exports::importShortageFile(s(), goodList());
    // Short codes: a client without one gives an empty field.
    const QStringList lines = TextReader::readAll(exports::writeShortageFile(s(), options("NSE", false), folder()));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "10,03042024,0000003");
    EXPECT_EQ(lines[1], "20,01,M2024002,,INE002B01022,BETA,B,40,0,,40,2");
    EXPECT_EQ(lines[2], "20,01,N2024001,UC001,INE001A01011,ALPHA,S,25,5,0,20,1");
    EXPECT_EQ(lines[3], "20,04,L2024003,UC001,INE001A01011,ALPHA,B,10.5,1,2,3,4");
    // Any exchange text but "NSE" gives the BSE file.
    EXPECT_EQ(QFileInfo(exports::writeShortageFile(s(), options("nse"), folder())).fileName(),
              "Shortage_reporting_15-06-2024_6543.csv");
    // No row: nothing written.
    ShortageExportOptions none = options("NSE");
    none.payinDate = day(2024, 4, 5);
    EXPECT_EQ(exports::writeShortageFile(s(), none, folder()), QString());
    EXPECT_FALSE(QFile::exists(path("Shortage_reporting_05042024.T01")));
    none.payinDate = QDate();
    EXPECT_EQ(exports::writeShortageFile(s(), none, folder()), QString());
}

TEST_P(Shortage, ABadLineLeavesTheTableAsItWas)
{
    exports::importShortageFile(s(), goodList());
    struct Case {
        QStringList lines;
        qint64 line;
        const char* what;
    };
    const std::vector<Case> cases = {
        {{kHeading, "NN1,C001,S1,1,0,0,0,1", "NN1,C001,S1,1,0,0,0"}, 3, "seven fields"},
        {{kHeading, "NN1,C001,S1,abc,0,0,0,1"}, 2, "a quantity that is no number"},
        {{kHeading, "NN1,C001,S1,1,0,0,0,1.5x"}, 2, "a type that is no number"},
        {{kHeading, "NN1,C001,S1,1,0,0,0,1", "NN1,C001,S1,1,234.5,0,0,0,1"}, 3, "a quantity with a thousands comma"},
        {{kHeading, "NN1,,S1,1,0,0,0,1"}, 2, "a blank client"},
        {{kHeading, "NN1,\"C001,S1,1,0,0,0,1"}, 2, "a quote never closed"},
        {{kHeading, "NN123456789012345678901,C001,S1,1,0,0,0,1"}, 2, "a settlement too long"},
        {{kHeading, "NN1,C001,S1,1e20,0,0,0,1"}, 2, "a quantity with an exponent"},
        {{kHeading, "NN1,C001,S1,12345678901234567890,0,0,0,1"}, 2, "a quantity too large for its column"},
        {{kHeading, "NN1,C001,S1,1,NaN,0,0,1"}, 2, "an auction quantity NaN"},
        {{kHeading, "NN1,C001,S1,1,0,0,0,123456789012345"}, 2, "a type too long"},
    };
    for (const Case& c : cases) {
        const QString file = listFile(c.lines);
        try {
            exports::importShortageFile(s(), file);
            ADD_FAILURE() << c.what << ": imported";
        } catch (const exports::ShortageLineError& e) {
            EXPECT_EQ(e.line(), c.line) << c.what;
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("shortage.csv, line %1").arg(c.line))) << e.text().toStdString();
            EXPECT_FALSE(e.text().contains("numeric field overflow")) << e.text().toStdString();
        }
        EXPECT_EQ(rows(), 11) << c.what;
    }
    // No data line (an empty file, a heading alone, blank lines) imports nothing: the table
    // keeps its rows.
    EXPECT_EQ(exports::importShortageFile(s(), emptyFile()), 0);
    EXPECT_EQ(exports::importShortageFile(s(), listFile({kHeading, "", "  "})), 0);
    EXPECT_EQ(rows(), 11);
    EXPECT_EQ(exports::shortageNothingImportedText(path("empty.csv")), "empty.csv has no data lines: nothing was imported");
    // Blank lines between rows are passed over, fields after the eighth ignored.
    EXPECT_EQ(exports::importShortageFile(s(), listFile({kHeading, "NN1,C001,S1,1,0,0,0,1,EXTRA", "", "NN1,C001,S1,2,0,0,0,1"})), 2);
    EXPECT_EQ(rows(), 2);
}

TAMVEX_ON_ENGINES(Shortage);

}  // namespace
}  // namespace tamvex::test
