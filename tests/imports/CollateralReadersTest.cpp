// The collateral statement readers: what each file gives in SUPERVISION, and that an
// import replaces the date's lines of its ORD values as one whole or not at all.
#include <gtest/gtest.h>

#include "ImportFixture.h"
#include "imports/clearing/CollateralReaders.h"

using namespace tamvex;
using tamvex::test::ImportTest;

namespace {

using Reader = kit::ImportStatus (*)(Session&, const kit::ImportRequest&);

// A printed line: the caption, then the amount text placed from column `at` on.
QString at(const QString& caption, int column, const QString& amount) { return caption.leftJustified(column - 1) + amount; }

QString vandu(const QStringList& fields) { return fields.join(QStringLiteral("    ")); }

// The 23 fields of a clearing member's total line: field 4 security value, 9 deposit, 23 free.
QStringList vanduTotal(const QString& sec, const QString& cash, const QString& free)
{
    QStringList f{"*** TOTAL ***", "ALL", "-", sec};
    for (int i = 5; i <= 23; ++i) f << (i == 9 ? cash : i == 23 ? free : QStringLiteral("0"));
    return f;
}

}  // namespace

class CollateralReaders : public ImportTest {
protected:
    QStringList lines()
    {
        return rows("SELECT ORD, DETAIL, AMOUNT FROM SYSADM.SUPERVISION WHERE WDATE = :D ORDER BY ORD, AMOUNT NULLS FIRST",
                    {{"D", QDate(2024, 6, 15)}});
    }
    void line(int ord, const QString& detail, const QVariant& amount, const QDate& date = QDate(2024, 6, 15))
    {
        db().exec("INSERT INTO SYSADM.SUPERVISION (WDATE, DETAIL, AMOUNT, ORD) VALUES (:D, :T, :A, :O)",
                  {{"D", date}, {"T", detail}, {"A", amount}, {"O", ord}});
    }
};

TEST_P(CollateralReaders, WhatEachFileGives)
{
    const struct {
        const char* name;
        Reader reader;
        const char* fileName;
        QStringList file;
        QStringList expected;  // ORD|DETAIL|AMOUNT of the date
        qint64 read;           // the lines handed to the reader
    } cases[] = {
        {"MG01 cash and balance, amounts at 65-79",
         &NseMarginImp,
         "mg01.csv",
         {"NSCCL COLLATERAL", at("  Cash component   (cash+FDR)", 65, "     1250000.50"), at(" Cash component (no three blanks)", 65, "1"),
          at("  Balance Deposits Available", 65, "      -200.25") + ",ignored,99", "  Cash component   short"},
         {"1|Collateral Deposit with CC(NSE)|~", "1|Collateral Deposit with CC(NSE)|1250000.5",
          "3|Free/Unblock Collateral Deposit with CC(NSE)|-200.25"},
         5},
        {"MG05 records 10, 12, 13",
         &MG05Imp,
         "mg05.csv",
         {"10,M,D,CASH, 1000 ", "12,M,D,BG,400", "11,M,D,OTHER", "13,M,D,FDR,50"},
         {"1|Collateral Deposit with CC(NSE)|1250", "8|Bank Guarantee|200"},
         4},
        {"MG05 records 10, 13 and a second 13",
         &MG05Imp,
         "mg05.csv",
         {"10,M,D,CASH,1000", "13,M,D,FDR,50", "13,M,D,FDR,25.5"},
         {"1|Collateral Deposit with CC(NSE)|1050", "1|Collateral Deposit with CC(NSE)|1075.5"},
         3},
        {"MG11 of F&O: lines 1. and 16., amounts without sign",
         &FOImp,
         "F_MG11_15062024.csv",
         {at(" 1. Cash", 40, "-6250000.75"), at("10. Other", 40, "5"), at("15. Not used in FO", 55, "9"),
          at("  16. Free", 55, "1425000")},
         {"10|Collateral Deposit with CC(FO)|6250000.75", "12|Free/Unblock Collateral Deposit with CC(FO)|1425000"},
         4},
        {"MG11 of currency: lines 1. and 15.",
         &FOImp,
         "X_MG11_15062024.csv",
         {at("1. Cash", 40, "850000"), at("15. Free", 55, "-215000"), at("16. Not used in CDS", 55, "7")},
         {"11|Collateral Deposit with CC(CDS)|850000", "13|Free/Unblock Collateral Deposit with CC(CDS)|215000"},
         3},
        {"VANDU total line only, read no further",
         &VanduImp,
         "vandu.txt",
         {"STATEMENT", vandu({"TM01", "CM", "EQ", "100"}), "    ", vandu(vanduTotal(" 300 ", "1200.5", "")),
          vandu(vanduTotal("9", "9", "9"))},
         {"5|Collateral Deposit with CM|1200.5", "6|Free/Unblock Collateral with CM|~", "7|Value of Security(CM)|300"},
         4},  // the line after the total is not read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("DELETE FROM SYSADM.SUPERVISION");
        ui().clearShown();
        EXPECT_EQ(c.reader(s(), request(file(QString::fromLatin1(c.fileName), c.file))), kit::ImportStatus::Imported);
        EXPECT_EQ(lines(), c.expected);
        EXPECT_EQ(ui().messages, std::vector<Shown>{test::imported(c.read, c.expected.size())});
    }
}

TEST_P(CollateralReaders, ReplaceTheirOwnLinesOfTheDateOnly)
{
    line(1, "Collateral Deposit With CC(NSE)", 10);  // typed by hand: replaced
    line(3, "Free/Unblock Collateral with CC(NSE)", 20);
    line(2, "Collateral Depost With CC(BSE/MCX/NCDEX)", 30);  // another ORD: kept
    line(1, "Collateral Deposit With CC(NSE)", 40, QDate(2024, 6, 14));  // another date: kept
    const QString mg01 = file("mg01.csv", {at("Cash component   ", 65, "500")});
    ASSERT_EQ(NseMarginImp(s(), request(mg01)), kit::ImportStatus::Imported);
    EXPECT_EQ(lines(), (QStringList{"1|Collateral Deposit with CC(NSE)|500", "2|Collateral Depost With CC(BSE/MCX/NCDEX)|30"}));

    // MG05 owns ORD 1 as well: the one imported last leaves its line.
    ASSERT_EQ(MG05Imp(s(), request(file("mg05.csv", {"10,a,b,c,70", "13,a,b,c,5"}))), kit::ImportStatus::Imported);
    EXPECT_EQ(lines(), (QStringList{"1|Collateral Deposit with CC(NSE)|75", "2|Collateral Depost With CC(BSE/MCX/NCDEX)|30"}));
    // The same file again gives the same lines.
    ASSERT_EQ(MG05Imp(s(), request(path("mg05.csv"))), kit::ImportStatus::Imported);
    EXPECT_EQ(lines(), (QStringList{"1|Collateral Deposit with CC(NSE)|75", "2|Collateral Depost With CC(BSE/MCX/NCDEX)|30"}));
    EXPECT_EQ(rows("SELECT AMOUNT FROM SYSADM.SUPERVISION WHERE WDATE = :D", {{"D", QDate(2024, 6, 14)}}), QStringList{"40"});
}

TEST_P(CollateralReaders, AFailedImportChangesNothing)
{
    line(5, "Collateral Deposit With CM", 11);
    line(6, "Free/Unblock Collateral with CM", 12);
    line(1, "Collateral Deposit With CC(NSE)", 13);
    line(10, "Collateral Deposit With CC(FO)", 14);
    const QStringList before = lines();
    const struct {
        const char* name;
        Reader reader;
        const char* fileName;
        QStringList file;
        const char* error;  // empty: no error but a message
        Shown message;
    } cases[] = {
        {"no total line", &VanduImp, "v.txt", {"a    b", "c"}, "", test::nothingImported("VANDU", 2)},
        {"a wrong file for MG01", &NseMarginImp, "m.csv", {"10,a,b,c,70", "13,a,b,c,5"}, "", test::nothingImported("MG01", 2)},
        {"an empty file", &MG05Imp, "e.csv", {}, "", {"e.csv has no data lines: nothing was imported", "Validate", Icon::Information}},
        {"blank lines alone", &VanduImp, "b.txt", {"", ""}, "", {"b.txt has no data lines: nothing was imported", "Validate", Icon::Information}},
        {"a short total line", &VanduImp, "v.txt", {vandu({"*** TOTAL ***", "1", "2", "3", "4", "5", "6", "7", "8"})},
         "v.txt, line 1: the line has 9 fields where its layout has 23", {}},
        {"a bad amount after a good line", &MG05Imp, "m5.csv", {"10,a,b,c,70", "13,a,b,c,5", "12,a,b,c,1O0"},
         "m5.csv, line 3, Amount (field 5): \"1O0\" is not a number", {}},
        {"an empty MG05 amount", &MG05Imp, "m5.csv", {"10,a,b,c,70", "13,a,b,c,   "}, "m5.csv, line 2, Amount (field 5): is blank", {}},
        {"a short MG05 record", &MG05Imp, "m5.csv", {"13,a,b"}, "m5.csv, line 1: the line has 3 fields where its layout has 5", {}},
        {"an MG11 amount missing", &FOImp, "F_MG11.csv", {at("1. Cash", 40, "10"), "16. Free"}, "F_MG11.csv, line 2, Free: is blank", {}},
        {"an amount too large for the column", &NseMarginImp, "m.csv", {at("Cash component   ", 65, "1000000000000")},
         "m.csv, line 1, Cash component: \"1000000000000\" does not fit its column (at most 12 digits before the point)", {}},
        {"an MG11 file of another name", &FOImp, "MG11_F.csv", {at("1. Cash", 40, "10")}, "",
         {"The MG11 file name must begin with F_MG11 or X_MG11!", "Validate", Icon::Information}},
        {"no such file", &MG05Imp, "", {}, "", test::kFileMissing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui().clearShown();
        const QString name = QString::fromLatin1(c.fileName);
        const QString f = name.isEmpty() ? path("missing.csv") : file(name, c.file);
        if (*c.error) {
            EXPECT_EQ(importError([&] { c.reader(s(), request(f)); }), QString::fromLatin1(c.error));
            EXPECT_TRUE(ui().messages.empty());
        } else {
            EXPECT_NE(c.reader(s(), request(f)), kit::ImportStatus::Imported);
            EXPECT_EQ(ui().messages, std::vector<Shown>{c.message});
        }
        EXPECT_EQ(lines(), before);
    }
    // A date that is no date stops before anything is read.
    EXPECT_EQ(importError([&] { MG05Imp(s(), request(file("ok.csv", {"13,a,b,c,5"}), "31-02-2024")); }),
              "Date: \"31-02-2024\" is not a dd-mm-yyyy date");
    EXPECT_EQ(lines(), before);
}

TAMVEX_ON_ENGINES(CollateralReaders);
