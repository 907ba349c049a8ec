// The cash-collateral allocation file: its name, lines, actions and the change against the
// previous bill date, compared with golden files.
#include <QDir>
#include <QFile>

#include "balance_report/BalanceFixture.h"
#include "balance_report/files/AllocationFile.h"
#include "support/Golden.h"

namespace tamvex::test {
namespace {

using balance::AllocationFileInputs;

const QDate kFileDay(2026, 12, 15), kFilePrev(2026, 12, 14), kFileToday(2026, 12, 16);

class AllocationFile : public BalanceDbTest {
protected:
    void SetUp() override
    {
        BalanceDbTest::SetUp();
        insert("SELFCC", {"EXCHANGE", "MEMID"}, {{"CM", "M100"}, {"FO", "M100"}, {"MCX", "MX7"}, {"NCDEX", "MX7"}});
        insert("PARTYMST", {"PAR_CODE", "SHORTNM", "CPCODE"}, {{"A", "UCCA", ""}, {"B", "", "CP1"}});
        // A: up in CM; B: down to nothing in CM; C: unchanged in FO; A's MCX and NCDEX add up
        // into one "CO" line; the firm's own row; an exchange without SELFCC row and a 0 give none.
        final(kFileDay, {{"CM", "A", 1200, "C"}, {"FO", "C", 1234.5, "C"}, {"MCX", "A", 100, "C"}, {"NCDEX", "A", 50.25, "C"},
                     {"CM", "M1", -50, "P"}, {"SLB", "A", 10, "C"}, {"FO", "Z", 0, "C"}});
        final(kFilePrev, {{"CM", "A", 1000, "C"}, {"CM", "B", 5000, "C"}, {"FO", "C", 1234.5, "C"}});
    }
    struct Final {
        const char* exch;
        const char* client;
        double balmax;
        const char* actype;
    };
    void final(const QDate& date, std::vector<Final> rows)
    {
        std::vector<QVariantList> values;
        for (const Final& f : rows) values.push_back({date, f.exch, f.client, f.balmax, f.actype});
        insert("EN_PEAK_FINAL_N", {"WDATE", "EXCH", "CLIENTCD", "BALMAX", "ACTYPE"}, values);
    }
    AllocationFileInputs inputs(const char* exch, bool vandu, const char* segments = "")
    {
        AllocationFileInputs in;
        in.date = kFileDay;
        in.previousBill = kFilePrev;
        in.exch = QString::fromLatin1(exch);
        in.segments = QString::fromLatin1(segments);
        in.vandu = vandu;
        in.memberId = QStringLiteral("M1");
        in.today = kFileToday;
        return in;
    }
    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing) ") + path.toUtf8();
    }
};

TEST_P(AllocationFile, WritesTheGoldenFilesOfEachVariant)
{
    ensureTable(db(), QStringLiteral("SYSADM"), balance::kEnPeakFinalN);
    const struct {
        const char* exch;
        bool vandu;
        const char* segments;
        const char* name;
    } cases[] = {
        {"NCL", false, "", "M1_ALLOC_15122026.T0001"},
        {"ICCL", false, "", "ICCLCOLL_M1_16122026_0001.csv"},
        {"NCL", true, "", "M1_ALLOC_15122026.T0001"},
        {"ICCL", true, "", "ICCLCOLL_M1_16122026_0001.csv"},
        {"NCL", true, "MCX", "MCCLCOLL_MX7_16122026.001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.vandu ? " vandu" : ""));
        const QString path = balance::EXPFORMAT(s(), inputs(c.exch, c.vandu, c.segments), s().programFolder()).value_or(QString());
        EXPECT_EQ(QFileInfo(path).fileName(), QString::fromLatin1(c.name));
        const QString golden = QStringLiteral("%1_%2%3.txt").arg(QString::fromLatin1(c.exch), c.vandu ? QStringLiteral("vandu") : QStringLiteral("plain"),
                                                                  c.segments[0] ? QStringLiteral("_mcx") : QString());
        EXPECT_EQ(bytes(path), bytes(goldenPath(QStringLiteral("balance_report"), golden)));
    }
}

TEST_P(AllocationFile, CommodityLinesAreAllAddedAndASelectionOfNothingWritesNoFile)
{
    insert("PARTYMST_FIXES", {"PARTY_CD", "EXCHANGE", "SHORTCODE"}, {{"A", "MCX", "MA"}});
    AllocationFileInputs in = inputs("MCX", false, "MCX,NCDEX");
    in.commodity = true;
    EXPECT_EQ(balance::allocationFileLines(s(), in),
              (QStringList{"15-Dec-2026,CO,MX7,MX7,,MA,C,100,,,,,,,A", "15-Dec-2026,CO,MX7,MX7,,A,C,50.25,,,,,,,A"}));
    // No row of the segment, or (changed lines only) none that changed: a header alone is no
    // file either.
    AllocationFileInputs none = inputs("NCL", true, "BSE");
    none.previousBill = QDate();
    AllocationFileInputs unchanged = inputs("NCL", true, "FO");
    EXPECT_TRUE(balance::allocationFileLines(s(), unchanged).isEmpty());
    for (const AllocationFileInputs& in : {none, unchanged}) {
        SCOPED_TRACE(in.segments.toStdString());
        ui().clearShown();
        EXPECT_FALSE(balance::EXPFORMAT(s(), in, s().programFolder()));
        EXPECT_FALSE(QFileInfo::exists(QDir(s().programFolder()).filePath("M1_ALLOC_15122026.T0001")));
        EXPECT_EQ(ui().messages,
                  (std::vector<Shown>{{"No data to export for the allocation file of 15-12-2026", "Validate", Icon::Information}}));
    }
}

TEST(PlainAmount, WritesNoGroupingAndNoTrailingZeros)
{
    EXPECT_EQ(balance::plainAmount(1200), QStringLiteral("1200"));
    EXPECT_EQ(balance::plainAmount(1234.50), QStringLiteral("1234.5"));
    EXPECT_EQ(balance::plainAmount(-50), QStringLiteral("-50"));
    EXPECT_EQ(balance::plainAmount(0.1 + 0.2), QStringLiteral("0.3"));
}

TAMVEX_ON_ENGINES(AllocationFile);

}  // namespace
}  // namespace tamvex::test
