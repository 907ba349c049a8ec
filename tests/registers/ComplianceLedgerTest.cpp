// The compliance ledger over the PCR figures: the grid's lines and short days, "Margin Only"
// in the grid and in the report, the report's net value, a null figure, the text and PDF
// files and an empty ledger.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/SessionFixture.h"
#include "margin/pcr/PcrTables.h"
#include "platform/ui/Report.h"
#include "registers/RegisterTestData.h"
#include "registers/compliance/ComplianceLedger.h"

using namespace tamvex;
using namespace tamvex::registers;

namespace {

QString text(const std::optional<double>& v) { return v ? QString::number(*v, 'f', 2) : QStringLiteral("~"); }

QStringList lines(const std::vector<ComplianceLine>& ls)
{
    QStringList out;
    for (const ComplianceLine& l : ls)
        out << QStringList{l.code, l.date.toString("dd-MM-yyyy"), text(l.holding), text(l.totalMargin), text(l.finBal),
                           text(l.secValue), text(l.secBal), text(l.net), l.isShort() ? "short" : "-"}
                   .join('|');
    return out;
}

}  // namespace

class ComplianceLedger : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        margin::ensurePcrTables(s());
        const char* insert =
            "INSERT INTO SYSADM.DORVAPCR (TDATE, CODE, NAME, HOLDINGVAL, INITMARGIN, MTMVALUE, NSEBAL, FOBAL, SEC_VALUE, SECURITYBAL)"
            " VALUES (:D, :C, :N, :H, :I, :M, :NB, :FB, :SV, :SB)";
        struct Pcr {
            QDate d;
            const char* code;
            QVariant h, i, m, nb, fb, sv, sb;
        } rows[] = {
            // net -0.01: short
            {QDate(2024, 6, 10), "A1", 1000, 600, 400.01, -100, 50, 50, QVariant()},
            // net 0: not short; initial margin 0, mark-to-market 500
            {QDate(2024, 6, 11), "A1", 500, 0, 500, 0, 0, 0, QVariant()},
            // initial margin 500, mark-to-market -500: total margin 0
            {QDate(2024, 6, 10), "B2", 100, 500, -500, 10.1, 20.2, 0, 5},
            // a null FOBAL: no financial balance, no net value
            {QDate(2024, 6, 11), "C3", 100, 1000, QVariant(), 10, QVariant(), 0, QVariant()},
            // outside the range
            {QDate(2024, 6, 12), "A1", 1, 1, 1, 1, 1, 1, 1},
        };
        for (const Pcr& p : rows)
            db().exec(insert, {{"D", p.d}, {"C", p.code}, {"N", QStringLiteral("NAME OF %1").arg(p.code)}, {"H", p.h}, {"I", p.i},
                               {"M", p.m}, {"NB", p.nb}, {"FB", p.fb}, {"SV", p.sv}, {"SB", p.sb}});
    }
    static ComplianceOptions range(bool marginOnly = false) { return {"10-06-2024", "11-06-2024", {}, marginOnly, false}; }
};

TEST_P(ComplianceLedger, GridLinesAndShortDays)
{
    EXPECT_EQ(lines(complianceLines(s(), range())),
              (QStringList{"A1|10-06-2024|1000.00|1000.01|-50.00|50.00|0.00|-0.01|short",
                           "A1|11-06-2024|500.00|500.00|0.00|0.00|0.00|0.00|-",
                           "B2|10-06-2024|100.00|0.00|30.30|0.00|5.00|135.30|-",
                           "C3|11-06-2024|100.00|1000.00|~|0.00|0.00|~|-"}));
    ComplianceOptions one = range();
    one.client = "B2";
    EXPECT_EQ(complianceLines(s(), one).size(), 1u);
    one.client = "b2";  // compared as typed
    EXPECT_TRUE(complianceLines(s(), one).empty());
    one.client = "B2' OR '1'='1";
    EXPECT_TRUE(complianceLines(s(), one).empty());
    EXPECT_TRUE(complianceLines(s(), {"", "11-06-2024", {}, false, false}).empty());
}

TEST_P(ComplianceLedger, MarginOnlyDiffersBetweenGridAndReport)
{
    QStringList grid;
    for (const ComplianceLine& l : complianceLines(s(), range(true))) grid << l.code + "|" + l.date.toString("dd");
    EXPECT_EQ(grid, (QStringList{"A1|10", "A1|11", "C3|11"}));  // B2's total margin is 0
    EXPECT_EQ(test::reportRows(complianceReport(s(), range(true)), {"CODE", "TDATE"}),
              (QStringList{"A1|10-06-2024", "B2|10-06-2024", "C3|11-06-2024"}));  // A1 on the 11th has no initial margin
}

TEST_P(ComplianceLedger, ReportNetTakesTheMarkToMarketOffOnceMore)
{
    const Report r = complianceReport(s(), range());
    EXPECT_EQ(r.title, "Compliance Ledger");
    EXPECT_EQ(test::reportRows(r, {"CODE", "NAME", "INITMARGIN", "MTMVALUE", "FINBAL", "NETVALUE", "SECURITYBAL"}),
              (QStringList{"A1|NAME OF A1|1000.01|400.01|-50|-400.02|0", "A1|NAME OF A1|500|500|0|-500|0",
                           "B2|NAME OF B2|0|-500|30.3|635.3|5", "C3|NAME OF C3|1000|~|~|~|0"}));
}

TEST_P(ComplianceLedger, ExportWritesTextOrPdf)
{
    const QString txt = QDir(s().programFolder()).filePath("report.txt");
    const QString pdf = QDir(s().programFolder()).filePath("report.pdf");
    EXPECT_EQ(exportComplianceLedger(s(), range()), txt);
    const QByteArray bytes = test::fileBytes(txt);
    EXPECT_TRUE(bytes.contains("Compliance Ledger"));
    EXPECT_TRUE(bytes.contains("-400.02"));
    EXPECT_TRUE(bytes.contains("\r\n"));

    ComplianceOptions o = range();
    o.pdf = true;
    EXPECT_EQ(exportComplianceLedger(s(), o), pdf);
    EXPECT_TRUE(test::fileBytes(pdf).startsWith("%PDF-"));
    EXPECT_EQ(test::fileBytes(txt), bytes) << "the PDF export leaves report.txt as it was";
}

TEST_P(ComplianceLedger, AnEmptyLedgerSaysSoAndWritesNothing)
{
    ComplianceOptions o{"01-01-2023", "01-01-2023", {}, false, true};
    EXPECT_TRUE(exportComplianceLedger(s(), o).isEmpty());
    o.pdf = false;
    EXPECT_TRUE(exportComplianceLedger(s(), o).isEmpty());
    EXPECT_EQ(ui().messageTexts(), (QStringList{"No Record Found!", "No Record Found!"}));
    EXPECT_FALSE(QFile::exists(QDir(s().programFolder()).filePath("report.txt")));
    EXPECT_FALSE(QFile::exists(QDir(s().programFolder()).filePath("report.pdf")));
}

TAMVEX_ON_ENGINES(ComplianceLedger);
