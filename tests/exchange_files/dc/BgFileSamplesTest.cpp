// The demo's DC files: each imports as its file type on a demo data source, and the
// DCFUNDSOBG file posts through ASBA.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "core/SessionFixture.h"
#include "demo/exchange_files/DemoBgFiles.h"
#include "demo/DemoData.h"
#include "exchange_files/dc/AsbaPosting.h"
#include "exchange_files/dc/DcFiles.h"

using namespace tamvex;
using namespace tamvex::dc;

class BgFileSamples : public test::SessionDbTest {};

TEST_P(BgFileSamples, EveryDemoFileImportsAndPosts)
{
    DemoOptions o;
    o.clients = 60;
    o.ledgerRows = 1500;
    o.today = QDate(2026, 12, 17);
    createDemoData(db(), o);
    s().setToday(o.today);
    s().gUserId = "demo";
    QTemporaryDir dir;
    const QStringList files = writeBgFileSamples(db(), "SYSADM", dir.path(), o.today);
    ASSERT_EQ(files.size(), 6);
    const QString sett = QFileInfo(files.front()).completeBaseName().section('_', -1);
    const DcFile types[] = {DcFile::Dcfobg, DcFile::Dcfundsobg, DcFile::Dcdebit, DcFile::Dcfshrt, DcFile::DcsshrtRd, DcFile::DcasqrRd};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(files[i].toStdString());
        EXPECT_TRUE(QFileInfo(files[i]).fileName().startsWith(tableOf(types[i]) + "_"));
        EXPECT_EQ(importDcFile(s(), {types[i], sett, files[i]}), kit::ImportStatus::Imported);
        EXPECT_GT(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.%1 WHERE SETTNO = :S").arg(tableOf(types[i])), {{"S", sett}}).toLongLong(), 0);
    }
    qint64 pairs = 0;
    EXPECT_EQ(postAsba(s(), {"ASBA", "17-12-2026", sett, false}, &pairs), AsbaOutcome::Posted)
        << ui().messageTexts().join(" / ").toStdString();
    EXPECT_EQ(pairs, db().scalar("SELECT COUNT(*) FROM SYSADM.DCFUNDSOBG").toLongLong());
    EXPECT_GT(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE PARTY_CD = 'NSECLG' AND BILLNO LIKE 'ASBA-NSECLG/%'").toLongLong(), 0);
}

TAMVEX_ON_ENGINES(BgFileSamples);
