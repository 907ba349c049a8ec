// The clearing repledge and collateral files into EN_STOCKRPLG: each layout's columns, the
// replacement of one date and segment, the accounts linked, and a bad line refused whole.
#include "balance_report/BalanceFixture.h"
#include "balance_report/files/RepledgeImport.h"

namespace tamvex::test {
namespace {

using balance::importRepledgeFile;
using balance::RplgImportOptions;
using balance::RplgImportResult;

class RepledgeImport : public BalanceDbTest {
protected:
    RplgImportResult import(const QByteArray& text, const QString& segment, const QString& type, const QDate& date = d("2026-12-15"))
    {
        RplgImportOptions o;
        o.path = writeFile(QStringLiteral("rplg.csv"), text);
        o.date = date;
        o.segment = segment;
        o.fileType = type;
        return importRepledgeFile(s(), o);
    }
    QStringList stored(const QString& segment = QStringLiteral("NSE"), const QDate& date = d("2026-12-15"))
    {
        QStringList out;
        for (const Row& r : db().rows(QStringLiteral("SELECT CLIENT, ACTUAL_CODE, TM, CPCODE, CASH_ALLO, CASH_VALUE, NONCASH_VALUE,"
                                                     " TOTVAL, MARGIN, TOT_COLL, ELG_COLL, EOD, RPLG, FILETYPE FROM %1"
                                                     " WHERE WDATE = :D AND SEGMENT = :S ORDER BY ACTUAL_CODE")
                                          .arg(t("EN_STOCKRPLG")),
                                      {{QStringLiteral("D"), date}, {QStringLiteral("S"), segment}})) {
            QStringList cells;
            for (int i = 0; i < r.size(); ++i) cells << (r.isNull(i) ? QStringLiteral("-") : r.text(i));
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }
};

TEST_P(RepledgeImport, EachLayoutFillsItsColumns)
{
    //                                   CLIENT CODE TM CP CASH CVAL NONC TOT MRG TCOL ECOL EOD RPLG TYPE
    const struct {
        const char* type;
        const char* segment;
        QByteArray file;
        const char* row;
        int read = 1;  // the lines that give a row
    } cases[] = {
        {"CC01", "NSE", "X1,100,200,300,600\r\n", "X1 X1 - - 100 200 300 600 - - - - 500 CC01"},
        {"CC01", "NSE", "X1,abc,1.5x,,-2\r\n", "-"},  // a copied number that is no number: refused
        {"CC02", "NFO", "TM1,X2,10,20,30,40,50\r\n", "X2 X2 TM1 - 10 20 30 40 50 - - - 50 CC02"},
        {"CC02", "CD", "TM1,X3,10,20,30,40,50\n", "X3 X3 TM1 - 10 20 30 40 50 - - - 40 CC02"},
        {"CC02", "MCX", "heading,line\n0,1,2,CP9,TM2,5,X4,7,8,9,11,12,13,14,15,16,17,18,19,191,201,211\n",
         "X4 X4 TM2 CP9 - - - - 211 191 201 11 - CC02"},
        {"WEB", "MCX", "0,TM3,X5,3,4,5,6,7,8,9,10.5,11,12,13,2.25,15,16,17\n", "X5 X5 TM3 - 6 10.5 2.25 15 17 - - - 12.75 WEB"},
        {"CC01", "MCX", "10,a,b,X6,4,5,6,7,8,9,99\n10 ,a,b,X7,4,5,6,7,8,9,99\n010,a,b,X8,4,5,6,7,8,9,99\n", "X6 X6 - - - - - - - - - - 99 CC01", 1},
        {"WEB", "NCDEX", "0,1,X9,3,4,5,6,7,8,9,10,77\n", "X9 X9 - - - - - - - - - - 77 WEB"},
        {"CC01", "BSE", "0,1,2,3,4,Y1,6,7,8,9,10,11,88,\n", "Y1 Y1 - - - - - - - - - - 88 CC01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.segment);
        import(c.file, QString::fromLatin1(c.segment), QString::fromLatin1(c.type));
        const QStringList rows = stored(QString::fromLatin1(c.segment));
        if (QByteArray(c.row) == "-") {
            EXPECT_TRUE(ui().messageTexts().last().startsWith(QStringLiteral("rplg.csv, line 1, Cash Allocated: \"abc\" is not a number")))
                << ui().messageTexts().last().toStdString();
            continue;
        }
        ASSERT_EQ(rows.size(), 1) << rows.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(rows[0], QString::fromLatin1(c.row));
        EXPECT_EQ(ui().messageTexts().last(), QStringLiteral("File imported Successfully\n%1 %2 read, 1 row stored.").arg(c.read).arg(c.read == 1 ? "line" : "lines"));
    }
}

TEST_P(RepledgeImport, ReplacesOnlyItsDateAndSegmentAndCountsNonEmptyLines)
{
    import("A,1,1,1,1\n", QStringLiteral("NFO"), QStringLiteral("CC01"));
    import("B,1,1,1,1\n", QStringLiteral("NSE"), QStringLiteral("CC01"), d("2026-12-14"));
    import("C,1,1,1,1\nC2,1,1,1,1\n", QStringLiteral("NSE"), QStringLiteral("CC02"));
    RplgImportOptions o;
    o.path = writeFile(QStringLiteral("again.csv"), "\r\nD,1,1,1,5\r\n\r\nE,1,1,1,5\r\n");
    o.date = d("2026-12-15");
    o.segment = QStringLiteral("NSE");
    o.fileType = QStringLiteral("CC01");
    const RplgImportResult r = importRepledgeFile(s(), o);
    EXPECT_EQ(r.rows, 2);
    EXPECT_EQ(r.count, 3);  // one more than the two lines handled
    EXPECT_EQ(stored(), (QStringList{"D D - - 1 1 1 5 - - - - 4 CC01", "E E - - 1 1 1 5 - - - - 4 CC01"}));
    EXPECT_EQ(stored(QStringLiteral("NFO")).size(), 1);
    EXPECT_EQ(stored(QStringLiteral("NSE"), d("2026-12-14")).size(), 1);
}

TEST_P(RepledgeImport, ABadLineNamesItselfAndKeepsTheEarlierRows)
{
    import("OLD,1,1,1,1\n", QStringLiteral("NSE"), QStringLiteral("CC01"));
    for (const QByteArray& bad : {QByteArray("NEW,1,1,1,1\nSHORT,1,1\n"), QByteArray("NEW,1,1,1,1\nX,1,1,1,1,\n\nY,abc,1,1,1\n"),
                                  QByteArray("NEW,1,1,1,1\nA-CODE-LONGER-THAN-ANY-COLUMN-HOLDS,1,1,1,1\n")}) {
        const RplgImportResult r = import(bad, QStringLiteral("NSE"), QStringLiteral("CC01"));
        EXPECT_EQ(r.refused, RplgImportResult::Refused::Line);
        EXPECT_TRUE(ui().messageTexts().last().startsWith(QStringLiteral("rplg.csv, line ")));
        EXPECT_TRUE(ui().messageTexts().last().endsWith(QStringLiteral("Nothing was imported."))) << ui().messageTexts().last().toStdString();
        EXPECT_EQ(stored(), QStringList{"OLD OLD - - 1 1 1 1 - - - - 0 CC01"});
    }
    EXPECT_TRUE(ui().messageTexts().at(1).startsWith(QStringLiteral("rplg.csv, line 2: the line has 3 fields")));
    EXPECT_EQ(ui().messageTexts().at(2), QStringLiteral("rplg.csv, line 4, Cash Allocated: \"abc\" is not a number. Nothing was imported."));
    EXPECT_EQ(ui().messageTexts().at(3),
              QStringLiteral("rplg.csv, line 2, Client Code: \"A-CODE-LONGER-THAN-ANY-COLUMN-HOLDS\" is longer than 25 characters. Nothing was imported."));

    EXPECT_EQ(import("X,1,1,1,1\n", QStringLiteral("NSE"), QStringLiteral("CC01"), QDate()).refused, RplgImportResult::Refused::Date);
    RplgImportOptions o;
    o.date = d("2026-12-15");
    o.segment = QStringLiteral("NSE");
    o.fileType = QStringLiteral("CC01");
    EXPECT_EQ(importRepledgeFile(s(), o).refused, RplgImportResult::Refused::File);
    EXPECT_EQ(ui().messageTexts().last(), QStringLiteral("File Name is  Missing or Invalid!"));
    EXPECT_EQ(stored().size(), 1);
}

TEST_P(RepledgeImport, AFileOfNoDataLinesOrOfValuesItsColumnsCannotTakeChangesNothing)
{
    import("OLD,1,1,1,1\n", QStringLiteral("NSE"), QStringLiteral("CC01"));
    const QStringList before = stored();
    const struct {
        QByteArray file;
        const char* type;
        const char* segment;
        QString said;  // the whole message
    } cases[] = {
        {"", "CC01", "NSE", "rplg.csv has no data lines: nothing was imported"},
        {"\r\n\r\n", "CC01", "NSE", "rplg.csv has no data lines: nothing was imported"},
        {"HEADING,LINE\r\n", "CC02", "MCX", "rplg.csv has no data lines: nothing was imported"},
        {"20,a,b,X6,4,5,6,7,8,9,99\n", "CC01", "MCX", "rplg.csv has no data lines: nothing was imported"},
        {"N1,1,1,1,1\nN2,1,1,1,1,234.50\n", "CC01", "NSE",
         "rplg.csv, line 2, Total Value: \"1,234.50\" is a number written with a thousands comma. Nothing was imported."},
        {"TM1,N1,1,2,3,4,5\nTM1,N2,1,2,3,4,1,234.5\n", "CC02", "NFO",
         "rplg.csv, line 2, Margin: \"1,234.5\" is a number written with a thousands comma. Nothing was imported."},
        {"N1,1,1,1,12345678901234567890\n", "CC01", "NSE",
         "rplg.csv, line 1, Total Value: \"12345678901234567890\" does not fit its column (at most 12 digits before the point). Nothing "
         "was imported."},
        {"N1,1e5,1,1,1\n", "CC01", "NSE", "rplg.csv, line 1, Cash Allocated: \"1e5\" is not a number. Nothing was imported."},
        {" ,1,1,1,1\n", "CC01", "NSE", "rplg.csv, line 1, Client Code: is blank. Nothing was imported."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ui().clearShown();
        const RplgImportResult r = import(c.file, QString::fromLatin1(c.segment), QString::fromLatin1(c.type));
        EXPECT_NE(r.refused, RplgImportResult::Refused::None);
        EXPECT_EQ(ui().messageTexts(), QStringList{c.said});
        EXPECT_EQ(stored(), before);
    }
}

TEST_P(RepledgeImport, LinksRowsToTheSmallestClientAccountOfTheShortCode)
{
    insert("PARTYMST", {"PAR_CODE", "SHORTNM", "GROUPLEVEL1"},
           {{"C20", "UCC1", "Sundry Debtors"}, {"C10", "UCC1", "Sundry Debtors"}, {"B05", "UCC1", "Bank Accounts"}});
    import("UCC1,1,1,1,1\nNOBODY,1,1,1,1\n", QStringLiteral("NSE"), QStringLiteral("CC01"));
    EXPECT_EQ(rowsOf("EN_STOCKRPLG", d("2026-12-15"), {"ACTUAL_CODE", "CLIENT"}, QStringLiteral("ACTUAL_CODE")),
              (QStringList{"NOBODY NOBODY", "UCC1 C10"}));

    s().gDbMode = QStringLiteral("COM");
    insert("PARTYMST_FIXES", {"PARTY_CD", "EXCHANGE", "SHORTCODE"}, {{"M9", "MCX", "UCC2"}, {"M8", "NCDEX", "UCC2"}});
    import("10,a,b,UCC2,4,5,6,7,8,9,99\n", QStringLiteral("MCX"), QStringLiteral("CC01"));
    EXPECT_EQ(stored(QStringLiteral("MCX")).value(0).section(QLatin1Char(' '), 0, 1), QStringLiteral("M9 UCC2"));
}

TEST(LeadingNumber, ReadsTheNumberAFieldBeginsWith)
{
    const struct {
        const char* field;
        const char* number;
    } cases[] = {{"100", "100"}, {" 12.5x", "12.5"}, {"-3", "-3"}, {"abc", ""}, {"", ""}, {"7.", "7"}, {"1.2.3", "1.2"}};
    for (const auto& c : cases) EXPECT_EQ(balance::leadingNumber(QString::fromLatin1(c.field)), QString::fromLatin1(c.number)) << c.field;
}

TAMVEX_ON_ENGINES(RepledgeImport);

}  // namespace
}  // namespace tamvex::test
