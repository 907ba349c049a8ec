// The repledge file of the Balance Reporting screen against the hostile files, in three of
// its layouts: each stores exactly its good file's rows or refuses naming file, line and field.
#include <QTemporaryDir>
#include <map>

#include "balance_report/BalanceFixture.h"
#include "balance_report/files/RepledgeImport.h"
#include "support/HostileFiles.h"
#include "support/TableRows.h"

namespace tamvex::test {
namespace {

// A line of n fields, the given ones filled (numbered from 1).
QString fields(int n, const std::map<int, QString>& values)
{
    QStringList f;
    for (int i = 1; i <= n; ++i) f << (values.count(i) ? values.at(i) : QString());
    return f.join(QLatin1Char(','));
}

class RepledgeHostileFiles : public BalanceDbTest {
protected:
    QTemporaryDir dir_;
};

TEST_P(RepledgeHostileFiles, EachLayoutStoresItsRowsOrRefusesNamingTheField)
{
    const QString mcxHead = fields(22, {{1, "HEAD"}});
    const QString mcx1 = fields(22, {{4, "CP9"}, {5, "TM2"}, {7, "X4"}, {11, "11"}, {20, "191"}, {21, "201"}, {22, "211"}});
    const QString mcx2 = fields(22, {{4, "CP8"}, {5, "TM2"}, {7, "X5"}, {11, "-3.5"}, {20, "19"}, {21, "20"}, {22, "21"}});
    const struct {
        const char* type;
        const char* segment;
        ReaderFile file;
    } layouts[] = {
        {"CC01", "NSE",
         {.fileName = "rplg.csv",
          .lines = {"X1,100,200,300,600", "X2,1.5,2,3,4.25", "X3,0,0,0,0"},
          .numberLine = "X2,1,234.5,2,3,4",
          .probes = {{1, "Client Code", ProbeKind::KeyCode, 25}, {2, "Cash Allocated", ProbeKind::Number},
                     {5, "Total Value", ProbeKind::Number}},
          .namesField = true}},
        {"CC02", "MCX",
         {.fileName = "rplg.csv",
          .lines = {mcxHead, mcx1, mcx2},
          .header = true,
          .probes = {{7, "Client Code", ProbeKind::KeyCode, 25}, {5, "TM Code", ProbeKind::Text}, {22, "Margin", ProbeKind::Number},
                     {11, "EOD", ProbeKind::Number}},
          .namesField = true}},
        {"CC01", "MCX",
         {.fileName = "rplg.csv",
          .lines = {"10,a,b,X6,4,5,6,7,8,9,99", "10,a,b,X7,4,5,6,7,8,9,12.5", "20,a,b,NOT-READ,4"},
          .probes = {{4, "Client Code", ProbeKind::KeyCode, 25}, {11, "Repledge Value", ProbeKind::Number}},
          .namesField = true}},
    };
    for (const auto& l : layouts) {
        HostileReader r;
        r.name = std::string(l.type) + " " + l.segment;
        r.file = l.file;
        r.reset = [&] { db().exec(QStringLiteral("DELETE FROM %1").arg(t("EN_STOCKRPLG"))); };
        r.rows = [&] { return tableRows(db(), QStringLiteral("SELECT * FROM %1 ORDER BY ACTUAL_CODE").arg(t("EN_STOCKRPLG"))); };
        r.run = [&](const QString& path) {
            ui().clearShown();
            balance::RplgImportOptions o;
            o.path = path;
            o.date = QDate(2026, 12, 15);
            o.segment = QString::fromLatin1(l.segment);
            o.fileType = QString::fromLatin1(l.type);
            const balance::RplgImportResult result = balance::importRepledgeFile(s(), o);
            return ReaderRun{result.refused == balance::RplgImportResult::Refused::None && result.rows > 0,
                             ui().messageTexts().join(QLatin1Char('\n'))};
        };
        checkHostileFiles(r, dir_.path());
    }
}

TAMVEX_ON_ENGINES(RepledgeHostileFiles);

}  // namespace
}  // namespace tamvex::test
