#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "core/session/Settings.h"
#include "platform/db/Ddl.h"
#include "platform/ui/ScriptedUi.h"
#include "support/Engines.h"

using namespace tamvex;
using tamvex::test::DbTest;

namespace {

class SessionLoaders : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db().ensureOwner("SYSADM");
        ddl::createTable(db(), "SYSADM", "PARA", "COMPANY VARCHAR2(100), FINYRFROM DATE, FINYRTO DATE, INCL_CLOSED VARCHAR2(1)");
        settings_ = std::make_unique<Settings>(dir_.filePath("tamvex.ini"));
        session_ = std::make_unique<Session>(ui_, *settings_);
        session_->setToday(QDate(2024, 6, 15));
        session_->con1 = source().connect();
    }
    void TearDown() override
    {
        session_.reset();
        DbTest::TearDown();
    }
    Session& s() { return *session_; }

    void makeDbmast()
    {
        db().ensureOwner("SYSTEM");
        ddl::createTable(db(), "SYSTEM", "DBMAST",
                         "EXCHANGE VARCHAR2(10), SEP_DB VARCHAR2(1), LINKNAME VARCHAR2(30), DBUSER VARCHAR2(30), DBNAME VARCHAR2(30)");
    }
    void dbmast(const QString& exchange, const QString& sep, const QString& link, const QString& owner)
    {
        db().exec("INSERT INTO SYSTEM.DBMAST (EXCHANGE, SEP_DB, LINKNAME, DBUSER) VALUES (:E, :S, :L, :U)",
                  {{"E", exchange}, {"S", sep}, {"L", link}, {"U", owner}});
    }
    // Values the loader must either set or leave alone.
    void preset()
    {
        for (QString* v : {&s().gCurrLink, &s().gCurrDbUser, &s().gComLink, &s().gComDbUser, &s().gDpLink,
                           &s().gDpDbUser, &s().gDpcLink, &s().gDpcDbUser, &s().gNseLink, &s().gNseDbUser,
                           &s().gFoLink, &s().gBseLink})
            *v = "OLD";
    }

    QTemporaryDir dir_;
    ScriptedUi ui_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Session> session_;
};

TEST_P(SessionLoaders, FinancialYearFromTheFirstParaRow)
{
    EXPECT_THROW(LoadFinancialYear(s()), DbError);  // PARA has no row

    db().exec("INSERT INTO SYSADM.PARA (COMPANY, FINYRFROM, FINYRTO, INCL_CLOSED) VALUES ('A', :F, :T, 'Y')",
              {{"F", QDate(2024, 4, 1)}, {"T", QDate(2025, 3, 31)}});
    LoadFinancialYear(s());
    EXPECT_EQ(s().gFinYearFromDate, QDate(2024, 4, 1));
    EXPECT_EQ(s().gFinYearToDate, QDate(2025, 3, 31));
    EXPECT_EQ(s().gInclClosed, "Y");

    db().exec("UPDATE SYSADM.PARA SET FINYRFROM = NULL, FINYRTO = NULL, INCL_CLOSED = NULL");
    LoadFinancialYear(s());
    EXPECT_EQ(s().gFinYearFromDate, QDate(2024, 6, 15));  // the session's today
    EXPECT_EQ(s().gFinYearToDate, QDate(2024, 6, 15));
    EXPECT_EQ(s().gInclClosed, "N");
}

TEST_P(SessionLoaders, WithoutDbmastOnlyTheDepositoriesKeepTheirValues)
{
    preset();
    LoadSeparateDatabases(s());
    EXPECT_EQ(s().gCurrLink, "");
    EXPECT_EQ(s().gComLink, "");
    EXPECT_EQ(s().gCurrDbUser, "SYSADM");
    EXPECT_EQ(s().gComDbUser, "SYSADM");
    EXPECT_EQ(s().gNseLink, "");
    EXPECT_EQ(s().gNseDbUser, "SYSADM");
    EXPECT_EQ(s().gFoLink, "");
    EXPECT_EQ(s().gBseLink, "");
    EXPECT_EQ(s().gDpLink, "OLD");
    EXPECT_EQ(s().gDpDbUser, "OLD");
    EXPECT_EQ(s().gDpcLink, "OLD");
    EXPECT_EQ(s().gDpcDbUser, "OLD");
}

TEST_P(SessionLoaders, LinksAndOwnersFromDbmast)
{
    makeDbmast();
    dbmast("NCUR", "N", "CURLINK", "CURADM");  // not in use: counts as no row
    dbmast("COM", "Y", "COMLINK", "");          // empty owner: SYSADM
    dbmast("DP", "Y", "NSDL", "DPADM");
    dbmast("DPC", "Y", "", "CDSLADM");           // empty link: not separate
    dbmast("NSE", "Y", "NSELINK", "NSEADM");     // owner ignored: always SYSADM
    dbmast("FO", "Y", "FOLINK", "");
    dbmast("BSE", "Y", "BSELINK", "");
    preset();
    LoadSeparateDatabases(s());
    EXPECT_EQ(s().gCurrLink, "");
    EXPECT_EQ(s().gCurrDbUser, "SYSADM");
    EXPECT_EQ(s().gComLink, "COMLINK");
    EXPECT_EQ(s().gComDbUser, "SYSADM");
    EXPECT_EQ(s().gDpLink, "NSDL");
    EXPECT_EQ(s().gDpDbUser, "DPADM");
    EXPECT_EQ(s().gDpcLink, "");
    EXPECT_EQ(s().gDpcDbUser, "CDSLADM");
    EXPECT_EQ(s().gNseLink, "NSELINK");
    EXPECT_EQ(s().gNseDbUser, "SYSADM");
    EXPECT_EQ(s().gFoLink, "FOLINK");
    EXPECT_EQ(s().gBseLink, "BSELINK");

    // Torvan never reads a separate BSE database.
    s().gCompanyName = "TORVAN STOCK BROKING";
    LoadSeparateDatabases(s());
    EXPECT_EQ(s().gBseLink, "");

    // A database with no row for a code falls back to the defaults.
    db().exec("DELETE FROM SYSTEM.DBMAST WHERE EXCHANGE = 'DP'");
    LoadSeparateDatabases(s());
    EXPECT_EQ(s().gDpLink, "");
    EXPECT_EQ(s().gDpDbUser, "SYSADM");
}

TEST_P(SessionLoaders, NamesThatAreNoIdentifiersAreRefused)
{
    makeDbmast();
    for (const auto& [link, owner] : std::vector<std::pair<QString, QString>>{
             {"CUR.LINK", "CURADM"}, {"curlink", "CURADM"}, {"CURLINK", "CUR ADM"}, {"X;DROP TABLE A", ""}}) {
        db().exec("DELETE FROM SYSTEM.DBMAST");
        dbmast("NCUR", "Y", link, owner);
        s().gCurrLink = "BEFORE";
        EXPECT_THROW(LoadSeparateDatabases(s()), InvalidLinkError) << link.toStdString();
        EXPECT_EQ(s().gCurrLink, "BEFORE");
    }
}

TEST_P(SessionLoaders, DatabaseErrorWhileConnectedSaysTheStepFailedAndLogsTheEnginesText)
{
    QStringList logged;
    static QStringList* sink = nullptr;
    sink = &logged;
    const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { sink->append(m); });
    try {
        s().db().exec("SELECT NOSUCHCOLUMN FROM SYSADM.PARA");
        FAIL() << "the statement should fail";
    } catch (const DbError& e) {
        ShowErrorMessage(s(), e);
    }
    // The program's own check raised as a database error keeps its words.
    ShowErrorMessage(s(), DbError("Ben Code BEN9 is not in the client master"));
    qInstallMessageHandler(before);

    ASSERT_EQ(ui_.messages.size(), 2u);
    EXPECT_EQ(ui_.messages[0], (Shown{"The database could not complete this step.", "Error", Icon::Critical}));
    EXPECT_FALSE(ui_.messages[0].text.contains("NOSUCHCOLUMN", Qt::CaseInsensitive));
    EXPECT_TRUE(logged.join('|').contains("NOSUCHCOLUMN", Qt::CaseInsensitive)) << logged.join('|').toStdString();
    EXPECT_EQ(ui_.messages[1], (Shown{"Ben Code BEN9 is not in the client master", "Error", Icon::Critical}));
}

}  // namespace

TAMVEX_ON_ENGINES(SessionLoaders);
