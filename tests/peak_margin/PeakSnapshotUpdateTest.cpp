// "Update" of the new peak import: NSE snapshot copies and the back office's rows up to "09".
#include <gtest/gtest.h>

#include "core/SessionFixture.h"
#include "core/schema/import_tables/PeakMaxNewTable.h"
#include "core/session/Settings.h"
#include "peak_margin/peak_import/PeakSnapshotUpdate.h"
#include "peak_margin/peak_import/PeakTables.h"
#include "support/TableRows.h"

using namespace tamvex;
using namespace tamvex::peak;

class PeakSnapshotUpdate : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        ensureTable(s(), kPeakMaxNew);
        for (const char* key : {kPeakNseTmKey, kPeakMcxTmKey, kPeakNcdexTmKey})
            s().settings().setValue(QString::fromLatin1(key), QStringLiteral("TM-") + QString::fromLatin1(key).right(9));
    }
    void file(const char* segment, const char* fileNo, const char* code = "C1")
    {
        db().exec("INSERT INTO SYSADM.PEAK_MAX_NEW (WDATE, CODE, PEAK, FILENAME, SEGMENT, TMCODE, BACKOFF_CODE, FILENO, FILETYPE)"
                  " VALUES (:D, :C, 10, 'f.csv', :S, '12345', 'B1', :N, 'TM')",
                  {{"D", date_}, {"C", QString::fromLatin1(code)}, {"S", QString::fromLatin1(segment)}, {"N", QString::fromLatin1(fileNo)}});
    }
    // segment|snapshot|rows, per segment and snapshot of the date.
    QStringList snapshots()
    {
        return test::tableRows(db(), "SELECT SEGMENT, FILENO, COUNT(*) FROM SYSADM.PEAK_MAX_NEW WHERE WDATE = :D"
                               " GROUP BY SEGMENT, FILENO ORDER BY SEGMENT, FILENO", {{"D", date_}});
    }
    const QDate date_{2024, 6, 15};
};

TEST_P(PeakSnapshotUpdate, CopiesNseSnapshotsAndAddsBackOfficeRowsUpToNine)
{
    for (const char* n : {"01", "02", "03", "04", "06"}) file("NSE", n);
    for (const char* n : {"01", "04"}) file("NFO", n);
    file("MCXCO", "04");
    file("ICEX", "02");
    db().exec("INSERT INTO SYSADM.FOMARGIN (WDATE, CLIENTCD, ACTUALCODE, EXCHANGE, INITMARGIN, MTMVALUE) VALUES"
              " (:D, 'P1', 'A1', 'NSE', 100, 5), (:D, 'P2', 'A2', NULL, 200, 20), (:D, 'P3', 'A3', 'NFO', 300, NULL),"
              " (:E, 'P4', 'A4', 'NSE', 1, 1)",
              {{"D", date_}, {"E", date_.addDays(-1)}});
    db().exec("INSERT INTO COMM.FOMARGIN_MC (WDATE, CODE, EXCHANGE, INITMARGIN) VALUES (:D, 'M1', 'MCX', 50)", {{"D", date_}});
    qint64 added = 0;
    EXPECT_EQ(updatePeakSnapshots(s(), "15-06-2024", &added), SnapshotUpdateOutcome::Updated);
    EXPECT_EQ(ui().messageTexts(), QStringList{"Record Insert Successfully"});
    EXPECT_EQ(snapshots(), (QStringList{"ICEX|02|1",  "MCXCO|04|1", "MCXCO|05|1", "MCXCO|06|1", "MCXCO|07|1", "MCXCO|08|1",
                                        "MCXCO|09|1", "NFO|01|1",   "NFO|04|1",   "NFO|05|2",   "NFO|06|2",   "NFO|07|2",
                                        "NFO|08|2",   "NFO|09|2",   "NSE|01|1",   "NSE|02|1",   "NSE|03|1",   "NSE|04|1",
                                        "NSE|05|1",   "NSE|06|1",   "NSE|07|1",   "NSE|08|1",   "NSE|09|1"}));
    EXPECT_EQ(added, 1 + 1 + 5 + 10 + 2);
    EXPECT_EQ(test::tableRows(db(), "SELECT SEGMENT, FILENO, CODE, PEAK, FILENAME, TMCODE, BACKOFF_CODE, FILETYPE FROM SYSADM.PEAK_MAX_NEW"
                              " WHERE FILENO IN ('05', '09') AND SEGMENT IN ('NSE', 'NFO', 'MCXCO') ORDER BY SEGMENT, FILENO, CODE"),
              (QStringList{"MCXCO|05|M1|50|From BackOffice|TM-McxTmCode|M1|TM", "MCXCO|09|M1|50|From BackOffice|TM-McxTmCode|M1|TM",
                           "NFO|05|A2|220|From BackOffice|TM-NseTmCode|P2|TM", "NFO|05|A3|300|From BackOffice|TM-NseTmCode|P3|TM",
                           "NFO|09|A2|220|From BackOffice|TM-NseTmCode|P2|TM", "NFO|09|A3|300|From BackOffice|TM-NseTmCode|P3|TM",
                           "NSE|05|C1|10|f.csv|12345|B1|TM", "NSE|09|A1|100|From BackOffice|TM-NseTmCode|P1|TM"}));

    // A second Update adds nothing.
    EXPECT_EQ(updatePeakSnapshots(s(), "15-06-2024", &added), SnapshotUpdateOutcome::Updated);
    EXPECT_EQ(added, 0);
}

TEST_P(PeakSnapshotUpdate, FailuresLeaveTheTableAsItWas)
{
    file("NSE", "04");
    file("NFO", "X1");
    EXPECT_THROW(updatePeakSnapshots(s(), "15-06-2024"), DbError);
    EXPECT_EQ(snapshots(), (QStringList{"NFO|X1|1", "NSE|04|1"}));

    db().exec("DELETE FROM SYSADM.PEAK_MAX_NEW WHERE SEGMENT = 'NFO'");
    s().settings().setValue(QString::fromLatin1(kPeakNseTmKey), QString());
    EXPECT_EQ(updatePeakSnapshots(s(), "15-06-2024"), SnapshotUpdateOutcome::Refused);
    EXPECT_EQ(ui().messageTexts().last(), "The setting Firms/PeakNseTmCode (the member code of the NSE back-office rows) is not set");
    EXPECT_EQ(snapshots(), QStringList{"NSE|04|1"});

    // No date: nothing to do, and said to be done.
    ui().clearShown();
    EXPECT_EQ(updatePeakSnapshots(s(), ""), SnapshotUpdateOutcome::Updated);
    EXPECT_EQ(ui().messageTexts(), QStringList{"Record Insert Successfully"});
}

TAMVEX_ON_ENGINES(PeakSnapshotUpdate);
