// The QZE branch services on the demo firm as a new user finds it, on today's date (the
// segment view on the last trading day, the only day with client entries): the trial
// net with one branch in debit and one in credit, the debit file for the branch in debit and its
// answer posted, the reconciliations and the interest base all with rows.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/session/Settings.h"
#include "demo/DemoData.h"
#include "demo/firms/DemoQzeBranches.h"
#include "demo/DemoSession.h"
#include "firms/qze/reco/BranchReco.h"
#include "firms/qze/trial/TrialNet.h"
#include "platform/db/Db.h"
#include "support/Engines.h"

namespace tamvex::qze {
namespace {

const QDate kToday(2026, 12, 17);

QStringList rowsOf(Result rs)
{
    QStringList out;
    while (rs.next()) {
        QStringList cells;
        for (int i = 0; i < rs.row().size(); ++i) cells << rs.row().text(i);
        out << cells.join('|');
    }
    out.sort();
    return out;
}

class QzeDemo : public test::DbTest {};

TEST_P(QzeDemo, BranchScreensHaveRowsOnToday)
{
    DemoOptions o;
    o.clients = 40;
    o.ledgerRows = 1000;
    o.today = kToday;
    const DemoSummary made = createDemoData(db(), o);
    ASSERT_GT(addQzeBranchDemoRows(db(), "SYSADM", made.lastDay, kToday), 0);
    EXPECT_EQ(addQzeBranchDemoRows(db(), "SYSADM", made.lastDay, kToday), 0);
    DemoSession s(source().info(), "SYSADM", false, kToday);
    QTemporaryDir folder;
    s->settings().setValue("Paths/ProgramFolder", folder.path());
    addQzeBranchSettings(s->settings());
    const QString today = kToday.toString("dd-MM-yyyy");

    trial::TrialOptions t;
    t.asOn = today;
    t.branchWise = true;
    EXPECT_EQ(rowsOf(trial::trialNet(*s, t)), (QStringList{"QZ1BR|QZE BRANCH ONE|-29700.5", "QZ2BR|QZE BRANCH TWO|22250.25"}));
    EXPECT_EQ(rowsOf(trial::trialNet(*s, trial::trialReportOptions(*s, today))), QStringList{"QZ2BR|QZE BRANCH TWO|22250.25"});

    const trial::DebitFile file = trial::buildDebitFile(*s, {today, "Debit", "NSE"});
    EXPECT_EQ(file.fileLines, (QStringList{"H,QZE51712", "50100099990001,LUD,29700.5,NSE,TRL SHORT QZ1BR 17/12/2026", "F,1,29700.5"}));
    trial::ResponseOptions r;
    r.path = trial::writeDebitFile(*s, file);
    r.post = true;
    EXPECT_EQ(trial::importResponse(*s, r).pairs, 1);

    EXPECT_EQ(rowsOf(reco::branchReco(*s, {today, "", ""})),
              (QStringList{"QZ1BR|QZE BRANCH ONE|8000|2000|10000|5000|3500|1500|6000|-4500",
                           "QZ2BR|QZE BRANCH TWO|1000|0|1000|3000|750|-2750|9000|-11750"}));
    EXPECT_EQ(rowsOf(reco::branchSegments(*s, {made.lastDay.toString("dd-MM-yyyy"), "QZ1BR"})).size(), 4);
    // The demo's ledger stays pairs of one control number each.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM (SELECT CONTROLNO FROM SYSADM.PARTYTRN WHERE BILLNO = 'QZEDEMO' GROUP BY CONTROLNO"
                          " HAVING COUNT(*) <> 2 OR ROUND(SUM(DEBIT) - SUM(CREDIT), 2) <> 0) X").toInt(), 0);
    EXPECT_EQ(rowsOf(reco::interestBase(*s, {today, today, false})).size(), 7);
}

TAMVEX_ON_ENGINES(QzeDemo);

}  // namespace
}  // namespace tamvex::qze
