#include <gtest/gtest.h>

#include <cmath>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/io/TextFile.h"
#include "securities/depository/CdslInstructionFile.h"
#include "securities/depository/DepositoryFile.h"
#include "securities/depository/DepositoryRecord.h"
#include "securities/depository/NsdlInstructionFile.h"
#include "securities/depository/NsdlPayinFile.h"
#include "support/Golden.h"

namespace tamvex::depository {
namespace {

const QDateTime kNow(QDate(2026, 12, 15), QTime(10, 30));
const QDate kExec(2026, 12, 16);

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::vector<NsdlTransfer> transfers(bool withPoa)
{
    std::vector<NsdlTransfer> rows = {
        {"IN300001", "10000001", "IN300002", "20000001", "INE001A01036", 100, kExec, ""},
        {"IN300001", "10000001", "IN300003", "20000002", "INE002A01018", 250.5, kExec, withPoa ? "POA00001" : ""},
        {"IN300001", "10000001", "IN300002", "20000003", "INE003A01014", 1000, kExec, ""},
    };
    return rows;
}

std::vector<NsdlPayinInstruction> payins(bool wholeRefs)
{
    return {
        {"10000001", "IN300001", "INE002A01018", 100, "2024123", "IN555555", wholeRefs ? "501" : "", "IN300777"},
        {"10000002", "IN300001", "INE001A01036", -40.5, "2024123", "IN555555", "77", "IN300777"},
        {"123", "IN300004", "INE002A01018", 7, "2024123", "IN555555", wholeRefs ? "0009" : "", "IN300777"},
    };
}

NsdlPayinOptions payinOptions(NsdlPayinContent content, const QString& settlementNo, const QString& refText)
{
    NsdlPayinOptions o;
    o.content = content;
    o.settlementNo = settlementNo;
    o.headerDpId = "IN300999";
    o.execDate = kExec;
    o.refText = refText;
    o.batchNo = 9;
    return o;
}

std::vector<CdslInstruction> cdslRows()
{
    return {
        {5001, kExec, "12019101", "00000001", "12019102", "00000002", "INE001A01036", 100, "", ""},
        {5002, kExec, "12019101", "00000001", "12019102", "00000003", "INE002A01018", 250.5, "1201910100000123", ""},
    };
}

CdslOptions transferCdslOptions()
{
    CdslOptions o;
    o.slipNo = 4711;
    o.makerId = "Velmanor";
    o.checkerId = "Torkavel";
    o.userId = "OP1";
    o.batchNo = 101;
    o.date = kNow.date();
    return o;
}

class DepositoryFilesTest : public ::testing::Test {
protected:
    // Writes the lines as the depository's file and compares it with its golden file.
    void expectGolden(const QString& name, const QStringList& lines, Depository depository)
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(name);
        writeDepositoryFile(path, lines, depository);
        EXPECT_EQ(readBytes(path), readBytes(test::goldenPath("securities/depository", name))) << name.toStdString();
    }
    QTemporaryDir dir;
};

TEST_F(DepositoryFilesTest, NsdlTransferFilesMatchTheirGoldenFiles)
{
    NsdlTransferOptions o;
    o.batchNo = 101;
    o.slipNo = slipNumber("4711");
    o.now = kNow;
    QString name = nsdlTransferFileName("NTON", "BTOC", o.batchNo, o.form, "4711");
    EXPECT_EQ(name, "NTON_BTOC_00000101_4711.txt");
    expectGolden(name, nsdlTransferLines(transfers(true), o), Depository::Nsdl);

    // The bulk transfer screen: the firm's account gives the DP id and client id; 400-blank tail.
    o.interDepository = true;
    o.batchNo = 102;
    o.slipNo = slipNumber("0055");
    o.givingAccount = NsdlAccount{"IN300009", "90000009"};
    o.detailTail = true;
    name = nsdlTransferFileName("NTOC", "BTOB", o.batchNo, o.form, "0055");
    EXPECT_EQ(name, "NTOC_BTOB_00000102_0055.txt");
    expectGolden(name, nsdlTransferLines(transfers(false), o), Depository::Nsdl);

    o = NsdlTransferOptions();
    o.form = NsdlForm::SpeedE;
    o.batchNo = 103;
    o.slipNo = slipNumber("12A");
    o.now = kNow;
    name = nsdlTransferFileName("NTON", "BTOB", o.batchNo, o.form, "12A");
    EXPECT_EQ(name, "NTON_BTOB_0000103_12A.txt");
    expectGolden(name, nsdlTransferLines(transfers(true), o), Depository::Nsdl);

    o.interDepository = true;
    o.batchNo = 104;
    o.slipNo = slipNumber("");
    o.givingAccount = NsdlAccount{"IN300009", "90000009"};
    name = nsdlTransferFileName("NTOC", "BTOB", o.batchNo, o.form, "");
    EXPECT_EQ(name, "NTOC_BTOB_0000104.txt");
    expectGolden(name, nsdlTransferLines(transfers(false), o), Depository::Nsdl);
}

TEST_F(DepositoryFilesTest, NsdlPayinFilesMatchTheirGoldenFiles)
{
    NsdlPayinOptions o;
    o.consolidated = true;
    o.settlementNo = "NN2024123";
    o.headerDpId = "IN300999";
    o.execDate = kExec;
    o.refText = "PAYIN";
    o.batchNo = 345;
    expectGolden("PAYIN_older.txt", nsdlPayinLines(payins(false), o), Depository::Nsdl);
    o.content = NsdlPayinContent::Newer904A;
    o.batchNo = 346;
    expectGolden("PAYIN_newer.txt", nsdlPayinLines(payins(true), o), Depository::Nsdl);
    o.content = NsdlPayinContent::Early912A;
    o.batchNo = 347;
    expectGolden("PAYIN_early.txt", nsdlPayinLines(payins(false), o), Depository::Nsdl);
}

TEST_F(DepositoryFilesTest, CdslFilesMatchTheirGoldenFiles)
{
    CdslOptions o = transferCdslOptions();
    QString name = cdslFileName(cdslRows().front().sourceDp.right(6), kNow.date(), o.batchNo, o.batchWidth);
    EXPECT_EQ(name, "18019101.15122026.101");
    expectGolden(name, cdslInstructionLines(cdslRows(), o), Depository::Cdsl);

    // The bulk transfer screen, to NSDL accounts: type 4, its reason, an empty Poa.
    std::vector<CdslInstruction> toNsdl = cdslRows();
    toNsdl[0].targetDp = toNsdl[1].targetDp = "IN300002";
    toNsdl[0].targetClient = "20000001";
    toNsdl[1].targetClient = "20000002";
    o.recordType = 4;
    o.reason = cdslReasonCode("7- Transfer Between Family Members");
    o.poa = CdslOptions::Poa::Empty;
    o.slipNo = slipNumber("55");
    o.userId = "ADMIN";
    o.batchNo = 1234;
    name = cdslFileName("019101", kNow.date(), o.batchNo, o.batchWidth);
    EXPECT_EQ(name, "18019101.15122026.1234");
    expectGolden(name, cdslInstructionLines(toNsdl, o), Depository::Cdsl);

    // The on-market pay-in upload: "usn", quantities as stored, no Poa, Conamt, Remk, Ref or Dis.
    CdslOptions m;
    m.lowerCaseSerialTag = true;
    m.quantityThreeDecimals = false;
    m.amountAndRemark = false;
    m.poa = CdslOptions::Poa::Absent;
    m.headerDp = "019199";
    m.userId = "CDUSR";
    m.batchNo = 101;
    m.batchWidth = 5;
    m.date = kNow.date();
    const std::vector<CdslInstruction> onMarket = {
        {7001, kExec, "12019101", "00000001", "12019199", "", "INE001A01036", 100, "", "1211002024123"},
        {7002, kExec, "  120191", "     123", "12019199", "", "INE002A01018", 12.25, "", "1211002024123"},
    };
    name = cdslFileName("12019199", kNow.date(), m.batchNo, m.batchWidth);
    EXPECT_EQ(name, "1812019199.15122026.00101");
    expectGolden(name, cdslInstructionLines(onMarket, m), Depository::Cdsl);
}

// Positions (from 1) of the lines each option changes.
TEST(NsdlTransferOptions, EachOptionChangesItsPositions)
{
    const struct {
        const char* name;
        NsdlForm form;
        bool ntoc;
        bool account;
        bool tail;
        int line;      // 0-based line of the file
        int from;      // position, from 1
        const char* expected;
        int length;    // of that line
    } cases[] = {
        {"plain 904A type", NsdlForm::Plain, false, false, false, 1, 17, "904A  ", 350},
        {"plain 925A type", NsdlForm::Plain, true, false, false, 1, 17, "925A  ", 350},
        {"plain other depository", NsdlForm::Plain, true, false, false, 1, 129, "  IN000026", 350},
        {"plain no other depository", NsdlForm::Plain, false, false, false, 1, 129, "          ", 350},
        {"plain 904A total slot", NsdlForm::Plain, false, false, false, 4, 68, "000000000001350500", 493},
        {"plain 925A total slot", NsdlForm::Plain, true, false, false, 4, 248, "000000000001350500", 493},
        {"plain total at the end", NsdlForm::Plain, true, false, false, 4, 476, "000000000001350500", 493},
        {"plain count in details", NsdlForm::Plain, false, false, false, 2, 92, "000003 20261216", 350},
        {"plain header from the first row", NsdlForm::Plain, false, false, false, 0, 1,
         "0000010101000000IN3000010100000320261215          ", 50},
        {"plain header from the account", NsdlForm::Plain, false, true, false, 0, 17, "IN300009", 50},
        {"plain giving client from the row", NsdlForm::Plain, false, false, false, 3, 35, "10000001INE003A01014", 350},
        {"plain giving client from the account", NsdlForm::Plain, false, true, false, 3, 35, "90000009", 350},
        {"plain POA flag and id", NsdlForm::Plain, false, false, false, 2, 73, "2POA00001", 350},
        {"plain no POA", NsdlForm::Plain, false, false, false, 1, 73, "1        0000000000", 350},
        {"plain slip", NsdlForm::Plain, false, false, false, 1, 23, "0000004711Y1", 350},
        {"plain slip left-justified", NsdlForm::Plain, false, false, false, 1, 156, "4711                               ", 350},
        {"plain quantity", NsdlForm::Plain, false, false, false, 2, 55, "000000000000250500", 350},
        {"plain 400-blank tail", NsdlForm::Plain, false, false, true, 1, 326, "1", 750},
        {"Speed-e frame", NsdlForm::SpeedE, false, false, false, 0, 1, "{}", 2},
        {"Speed-e header", NsdlForm::SpeedE, false, false, false, 1, 1,
         "000010111      IN3000011000000100003202612151030", 50},
        {"Speed-e header from the account", NsdlForm::SpeedE, false, true, false, 1, 16, "IN30000990000009", 50},
        {"Speed-e detail", NsdlForm::SpeedE, false, false, false, 4, 1, "0000101120000390", 173},
        {"Speed-e 904A", NsdlForm::SpeedE, false, false, false, 2, 86, "        4711", 173},
        {"Speed-e 925A", NsdlForm::SpeedE, true, false, false, 2, 15, "925A", 173},
        {"Speed-e other depository", NsdlForm::SpeedE, true, false, false, 2, 86, "IN0000264711", 173},
        {"Speed-e quantity", NsdlForm::SpeedE, false, false, false, 3, 38, "000000000250500", 173},
        {"Speed-e 904A total slot", NsdlForm::SpeedE, false, false, false, 5, 31, "000000001350500", 150},
        {"Speed-e 925A total slot", NsdlForm::SpeedE, true, false, false, 5, 46, "000000001350500", 150},
        {"Speed-e total at the end", NsdlForm::SpeedE, true, false, false, 5, 136, "000000001350500", 150},
        {"Speed-e last line", NsdlForm::SpeedE, false, false, false, 6, 1, "{}", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NsdlTransferOptions o;
        o.form = c.form;
        o.interDepository = c.ntoc;
        o.batchNo = 101;
        o.slipNo = 4711;
        o.now = kNow;
        o.detailTail = c.tail;
        if (c.account)
            o.givingAccount = NsdlAccount{"IN300009", "90000009"};
        const QStringList lines = nsdlTransferLines(transfers(true), o);
        ASSERT_EQ(lines.size(), c.form == NsdlForm::SpeedE ? 7 : 5);
        const QString& line = lines[c.line];
        EXPECT_EQ(line.size(), c.length);
        EXPECT_EQ(line.mid(c.from - 1, qsizetype(strlen(c.expected))), QString(c.expected));
    }
}

TEST(NsdlPayinContent, SettlementCodesAndTheNewerContentsFields)
{
    const struct {
        const char* settlement;
        const char* older;
        const char* newerConsolidated;
        const char* newerPerRow;
        const char* early;
    } codes[] = {
        {"NN2024123", "13", "13", "13", "13"}, {"NQ2024123", "45", "45", "05", "45"}, {"NA2024123", "14", "05", "05", "14"},
        {"BP2024123", "44", "05", "05", ""},   {"BQ2024123", "45", "05", "05", ""},   {"BA2024123", "04", "05", "05", "04"},
        {"NW2024123", "22", "22", "22", "22"}, {"NS2024123", "", "05", "05", ""},
    };
    for (const auto& c : codes) {
        SCOPED_TRACE(c.settlement);
        EXPECT_EQ(nsdlSettlementTypeCode(c.settlement, NsdlPayinContent::Older904A, true), QString(c.older));
        EXPECT_EQ(nsdlSettlementTypeCode(c.settlement, NsdlPayinContent::Newer904A, true), QString(c.newerConsolidated));
        EXPECT_EQ(nsdlSettlementTypeCode(c.settlement, NsdlPayinContent::Newer904A, false), QString(c.newerPerRow));
        EXPECT_EQ(nsdlSettlementTypeCode(c.settlement, NsdlPayinContent::Early912A, false), QString(c.early));
    }

    // Newer content, one instruction per row: two of one ISIN and one of another give 1, 1, 3.
    std::vector<NsdlPayinInstruction> rows = payins(false);
    rows[1].isin = "INE002A01018";
    rows[2].isin = "INE003A01014";
    rows[2].refNo = "";
    NsdlPayinOptions o = payinOptions(NsdlPayinContent::Newer904A, "NQ2024123", "0042");
    const QStringList lines = nsdlPayinLines(rows, o);
    ASSERT_EQ(lines.size(), 5);
    const char* numbers[] = {"000001", "000001", "000003"};
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const QString& d = lines[i];
        EXPECT_EQ(d.size(), 350);
        EXPECT_EQ(d.mid(10, 6), numbers[i - 1]);
        EXPECT_EQ(d.mid(22, 12), "0000000042N1");
        EXPECT_EQ(d.mid(72, 1), "2");
        EXPECT_EQ(d.mid(82, 9), "052024123");
        EXPECT_EQ(d.mid(91, 7), "       ");
    }
    EXPECT_EQ(lines[2].mid(155, 35).trimmed(), "77");    // its REFNO
    EXPECT_EQ(lines[3].mid(155, 35).trimmed(), "0042");  // the Ref No text
    EXPECT_EQ(lines[0].mid(26, 14), "00000320261216");
    EXPECT_EQ(lines[4].mid(52, 15), "000000000000000");
    EXPECT_EQ(lines[4].mid(67, 18), "000000000000147500");
    o.refText = "PAYIN";
    EXPECT_THROW(nsdlPayinLines(rows, o), DepositoryFileError);
    EXPECT_TRUE(nsdlPayinLines({}, o).isEmpty());
}

// A file of many rows is made on several threads: each record must still be that of its own
// row, in row order, and a refusal that of the first row refused.
TEST(NsdlPayinContent, ALargeFileHoldsEachRowsRecordInOrder)
{
    const NsdlPayinOptions o = payinOptions(NsdlPayinContent::Early912A, "NN2024123", "PAYIN");
    const char* isins[] = {"INE001A01036", "INE002A01018", "INE003A01014"};
    std::vector<NsdlPayinInstruction> rows;
    qint64 total = 0;
    for (int i = 0; i < 40001; ++i) {
        const double qty = (i % 997) + (i % 4) * 0.25;
        total += qint64(std::llround(qty * 1000));
        rows.push_back({QString::number(10000000 + i), "IN300001", isins[i % 3], qty, "2024123", "IN555555",
                        i % 5 ? QString::number(i) : QString(), "IN300777"});
    }
    const QStringList lines = nsdlPayinLines(rows, o);
    ASSERT_EQ(lines.size(), qsizetype(rows.size()) + 2);
    for (size_t i = 0; i < rows.size(); i += 1 + i % 7) {
        // The record of the row alone, numbered as its place in the large file.
        QString alone = nsdlPayinLines({rows[i]}, o)[1];
        alone.replace(10, 6, QString::number(i + 1).rightJustified(6, QLatin1Char('0')));
        ASSERT_EQ(lines[qsizetype(i) + 1], alone) << "row " << i + 1;
    }
    EXPECT_EQ(lines.back().mid(67, 18), QString::number(total).rightJustified(18, QLatin1Char('0')));

    rows[22000].isin = "INE00";  // another chunk of the same window of rows as the next
    rows[17000].isin = "INE01";
    try {
        nsdlPayinLines(rows, o);
        ADD_FAILURE() << "a row with a short ISIN was written";
    } catch (const DepositoryFileError& e) {
        EXPECT_TRUE(e.text().startsWith("Row 17001, ISIN")) << e.text().toStdString();
    }
}

TEST(DepositoryQuantities, AreRoundedToThreeDecimalsAndTotalledAsWritten)
{
    const struct {
        double quantity;
        const char* fixed15;
        const char* threeDecimals;
        const char* plain;
    } cases[] = {
        {150.5, "000000000150500", "150.500", "150.5"},
        {0.0004, "000000000000000", "0.000", "0.0004"},
        {0.0005, "000000000000001", "0.001", "0.0005"},
        {1.0005, "000000000001001", "1.001", "1.0005"},  // half away, on the decimal as stored
        {2.675, "000000000002675", "2.675", "2.675"},
        {1500, "000000001500000", "1500.000", "1500"},
        {0, "000000000000000", "0.000", "0"},
        {999999999999.999, "999999999999999", "999999999999.999", "999999999999.999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        const qint64 t = thousandths(c.quantity, "Row 1", "quantity");
        EXPECT_EQ(fixedQuantity(t, 12, "Row 1", "quantity"), QString(c.fixed15));
        EXPECT_EQ(quantityText(c.quantity, true, "Row 1", "Qty"), QString(c.threeDecimals));
        EXPECT_EQ(quantityText(c.quantity, false, "Row 1", "Qty"), QString(c.plain));
    }
    EXPECT_THROW(fixedQuantity(thousandths(1e12, "Row 1", "quantity"), 12, "Row 1", "quantity"), DepositoryFileError);
    EXPECT_THROW(thousandths(-1, "Row 1", "quantity"), DepositoryFileError);

    // The trailer's total is the sum of the quantities the details carry.
    NsdlTransferOptions o;
    o.batchNo = 1;
    o.now = kNow;
    std::vector<NsdlTransfer> rows = transfers(false);
    for (NsdlTransfer& t : rows)
        t.quantity = 0.0006;  // each written as 0.001
    const QStringList lines = nsdlTransferLines(rows, o);
    EXPECT_EQ(lines.back().mid(475), "000000000000000003");
}

TEST(DepositoryRefusals, NameTheRowAndTheFieldThatCannotFit)
{
    auto message = [](const std::function<void()>& write) -> QString {
        try {
            write();
        } catch (const DepositoryFileError& e) {
            return e.text();
        }
        return {};
    };
    NsdlTransferOptions plain;
    plain.batchNo = 101;
    plain.now = kNow;
    auto nsdlWith = [&](const std::function<void(std::vector<NsdlTransfer>&, NsdlTransferOptions&)>& change) {
        return [=] {
            std::vector<NsdlTransfer> rows = transfers(true);
            NsdlTransferOptions o = plain;
            change(rows, o);
            nsdlTransferLines(rows, o);
        };
    };
    // The older pay-in layout of settlement NN2024123 with its rows changed.
    auto payinWith = [](const std::function<void(std::vector<NsdlPayinInstruction>&)>& change) {
        return [=] {
            NsdlPayinOptions o;
            o.settlementNo = "NN2024123";
            o.headerDpId = "IN300999";
            o.execDate = kExec;
            std::vector<NsdlPayinInstruction> rows = payins(false);
            change(rows);
            nsdlPayinLines(rows, o);
        };
    };
    const struct {
        const char* name;
        std::function<void()> write;
        const char* expected;
    } cases[] = {
        {"short ISIN", nsdlWith([](auto& r, auto&) { r[1].isin = "INE002A0101"; }), "Row 2, ISIN: \"INE002A0101\" is 11 characters"},
        {"long client id", nsdlWith([](auto& r, auto&) { r[2].targetClient = "200000031"; }), "Row 3, receiving client id:"},
        {"long POA id", nsdlWith([](auto& r, auto&) { r[0].poaId = "POA000011"; }), "Row 1, POA id:"},
        {"account not found", nsdlWith([](auto&, auto& o) { o.givingAccount = NsdlAccount{}; }), "DP id: \"\" is 0 characters"},
        {"batch number of 9 digits", nsdlWith([](auto&, auto& o) { o.batchNo = 123456789; }), "batch number: 123456789 does not fit 8"},
        {"Speed-e batch of 8 digits",
         nsdlWith([](auto&, auto& o) { o.form = NsdlForm::SpeedE; o.batchNo = 12345678; }), "does not fit 7"},
        {"slip beyond 10 digits", nsdlWith([](auto&, auto& o) { o.slipNo = 12345678901; }), "Row 1, slip number:"},
        {"a line end in a value", nsdlWith([](auto& r, auto&) { r[0].isin = "INE001A0103\n"; }), "control character"},
        {"no execution date", nsdlWith([](auto& r, auto&) { r[1].execDate = QDate(); }), "Row 2, execution date: no date"},
        {"no date of writing", nsdlWith([](auto&, auto& o) { o.now = QDateTime(); }), "Header, date: no date"},
        {"huge quantity", nsdlWith([](auto& r, auto&) { r[2].quantity = 1e16; }), "Row 3, quantity:"},
        {"payin prefix without code",
         [] {
             NsdlPayinOptions o;
             o.settlementNo = "NS2024123";
             o.headerDpId = "IN300999";
             o.execDate = kExec;
             nsdlPayinLines(payins(false), o);
         },
         "settlement NS2024123 has no settlement type code"},
        {"payin REFNO not whole",
         [] {
             NsdlPayinOptions o;
             o.content = NsdlPayinContent::Newer904A;
             o.consolidated = true;
             o.settlementNo = "NN2024123";
             o.headerDpId = "IN300999";
             o.execDate = kExec;
             nsdlPayinLines(payins(false), o);
         },
         "Row 1, REFNO: \"\" is not a whole number"},
        {"payin short ISIN", payinWith([](auto& r) { r[1].isin = "INE1"; }), "Row 2, ISIN: \"INE1\" is 4 characters"},
        {"payin client id with a line break", payinWith([](auto& r) { r[2].clientId = "123\n456"; }), "Row 3, client id:"},
        {"payin Ref No too long",
         [] {
             NsdlPayinOptions o;
             o.settlementNo = "NN2024123";
             o.headerDpId = "IN300999";
             o.refText = "PAYIN12345X";
             o.execDate = kExec;
             nsdlPayinLines(payins(false), o);
         },
         "Ref No: \"PAYIN12345X\" is longer than 10"},
        {"payin client id too long",
         [] {
             NsdlPayinOptions o;
             o.settlementNo = "NN2024123";
             o.headerDpId = "IN300999";
             o.execDate = kExec;
             auto rows = payins(false);
             rows[2].clientId = "123456789";
             nsdlPayinLines(rows, o);
         },
         "Row 3, client id:"},
        {"CDSL tag character",
         [] {
             auto rows = cdslRows();
             rows[1].isin = "INE<002A01018";
             cdslInstructionLines(rows, transferCdslOptions());
         },
         "Row 2, ISIN: \"INE<002A01018\" holds a tag character"},
        {"CDSL user id of 7",
         [] {
             CdslOptions o = transferCdslOptions();
             o.userId = "ABCDEFG";
             cdslInstructionLines(cdslRows(), o);
         },
         "Header, user id:"},
        {"slip number beyond 32 bits", [] { slipNumber("2147483648"); }, "slip number: \"2147483648\" is beyond 32 bits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = message(c.write);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.expected))) << text.toStdString();
    }
}

TEST(CdslOptions, EachOptionChangesItsElements)
{
    const auto line = [](const std::function<void(CdslOptions&)>& change, int row = 2) {
        CdslOptions o = transferCdslOptions();
        change(o);
        return cdslInstructionLines(cdslRows(), o).at(row);
    };
    EXPECT_TRUE(line([](auto&) {}).contains("<Poa>1201910100000123</Poa><Dis>"));
    EXPECT_TRUE(line([](auto&) {}, 1).contains("<Txnelflg>N</Txnelflg><Poa></Poa><Dis>"));
    EXPECT_TRUE(line([](auto& o) { o.poa = CdslOptions::Poa::Empty; }).contains("<Poa></Poa>"));
    EXPECT_TRUE(line([](auto& o) { o.poa = CdslOptions::Poa::Absent; }).contains("<Txnelflg>N</Txnelflg><Dis>"));
    EXPECT_TRUE(line([](auto& o) { o.lowerCaseSerialTag = true; }).startsWith("<Tp>5</Tp><usn>5002</usn><Dt>"));
    EXPECT_TRUE(line([](auto& o) { o.quantityThreeDecimals = false; }).contains("<Qty>250.5</Qty>"));
    EXPECT_TRUE(line([](auto&) {}).endsWith("<Vfropid></Vfropid><Conamt></Conamt><Remk></Remk>"));
    EXPECT_TRUE(line([](auto& o) { o.amountAndRemark = false; }).endsWith("<Ckropid>Torkavel</Ckropid><Vfropid></Vfropid>"));
    EXPECT_TRUE(line([](auto& o) { o.reason = cdslReasonCode("Gift"); }).contains("<Rsn>Gi</Rsn>"));
    EXPECT_TRUE(line([](auto& o) { o.slipNo.reset(); }).contains("<Ref></Ref>"));
    EXPECT_TRUE(line([](auto&) {}).contains("<Ref>0/4711/2</Ref>"));
    EXPECT_EQ(line([](auto& o) { o.batchNo = 7; }, 0), "019101OP1   000002007" + kNow.date().toString("ddMMyyyy"));
    EXPECT_EQ(line([](auto& o) { o.batchWidth = 5; o.userId.clear(); }, 0), "019101      00000200101" + kNow.date().toString("ddMMyyyy"));
    EXPECT_EQ(line([](auto& o) { o.userId = "ADMIN1"; }, 0).mid(6, 6), "ADMIN1");

    const struct {
        const char* text;
        const char* code;
    } reasons[] = {{"14-Margin to stock broker/ PCM ", "14"}, {"7- Transfer Between Family Members", "7"},
                   {"---------------03aug2019-------", ""}, {"", ""}, {"1-Gift", "1"}, {"Gift", "Gi"}};
    for (const auto& r : reasons)
        EXPECT_EQ(cdslReasonCode(r.text), QString(r.code)) << r.text;

    EXPECT_TRUE(cdslInstructionLines({}, transferCdslOptions()).isEmpty());
}

TEST(SlipNumbers, AreTheLeadingNumberRoundedToWhole)
{
    const struct {
        const char* text;
        qint64 number;
    } cases[] = {{"4711", 4711}, {"0055", 55}, {"12A", 12}, {"", 0}, {"A12", 0}, {" 7", 7}, {"12.5", 12}, {"13.5", 14},
                 {"2147483647", 2147483647}};
    for (const auto& c : cases)
        EXPECT_EQ(slipNumber(c.text), c.number) << c.text;
    EXPECT_EQ(nsdlTransferFileName("NTON", "BTOB", 101, NsdlForm::Plain, "4/7"), "NTON_BTOB_00000101_47.txt");
}

TEST_F(DepositoryFilesTest, FilesKeepTheirLineEndsAndRefuseCharactersOutsideTheCodePage)
{
    ASSERT_TRUE(dir.isValid());
    const QString nsdl = dir.filePath("n.txt"), cdsl = dir.filePath("c.txt");
    writeDepositoryFile(nsdl, {"a", "b"}, Depository::Nsdl);
    writeDepositoryFile(cdsl, {"a", "b"}, Depository::Cdsl);
    EXPECT_EQ(readBytes(nsdl), "a\r\nb\r\n");
    EXPECT_EQ(readBytes(cdsl), "a\nb\n");
    writeDepositoryFile(cdsl, {QString::fromUtf8("café")}, Depository::Cdsl);
    EXPECT_EQ(readBytes(cdsl), "caf\xe9\n");
    // A character Windows-1252 cannot hold: nothing written, the old file stays.
    EXPECT_THROW(writeDepositoryFile(cdsl, {"x", QString::fromUtf8("₹")}, Depository::Cdsl), TextFileError);
    EXPECT_EQ(readBytes(cdsl), "caf\xe9\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

}  // namespace
}  // namespace tamvex::depository
