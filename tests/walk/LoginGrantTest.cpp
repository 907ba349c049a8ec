// The working role and the logins granted it: what grant refuses and warns of, what the
// role may do on the back office, a workstation login's connect, and the message a refused
// right shows.
#include <gtest/gtest.h>

#include <QDir>
#include <QTextStream>
#include <QThread>

#include "admin/LoginGrant.h"
#include "core/SessionFixture.h"
#include "core/session/ErrorMessage.h"
#include "core/shell/Connect.h"
#include "platform/db/Catalog.h"
#include "platform/db/Ddl.h"
#include "platform/db/PostgresSetup.h"
#include "payin/payin_files/PayinFiles.h"
#include "support/InsertRow.h"

using namespace tamvex;

namespace {

class LoginGrant : public test::SessionDbTest {
protected:
    void TearDown() override
    {
        conns_.clear();
        s().con1.reset();
        for (const QString& role : roles_)
            for (int attempt = 0; attempt < 50; ++attempt) {
                try {
                    db().exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
                    break;
                } catch (const DbError&) {
                    QThread::msleep(100);
                }
            }
        SessionDbTest::TearDown();
    }
    // A login of the server named after the test's database (the server is shared).
    QString newLogin(const QString& stem)
    {
        const QString role = stem + QLatin1Char('_') + source().info().database;
        db().exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
        db().exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'grant-test-pw'").arg(role));
        roles_ << role;
        return role;
    }
    ConnectInfo loginInfo(const QString& role)
    {
        ConnectInfo info = source().info();
        info.user = role;
        info.password = QStringLiteral("grant-test-pw");
        return info;
    }
    Db& connectAs(const QString& role)
    {
        conns_.push_back(Db::open(loginInfo(role)));
        return *conns_.back();
    }
    int grant(const QString& login, QString& said, const QString& owner = QStringLiteral("SYSADM"))
    {
        said.clear();
        QTextStream out(&said);
        return grantLogin(db(), owner, login, out);
    }
    QString refusal(Db& as, const QString& sql)
    {
        try {
            as.exec(sql);
        } catch (const DbError& e) {
            return e.text();
        }
        return QStringLiteral("<done>");
    }

    QStringList roles_;
    std::vector<std::unique_ptr<Db>> conns_;
};

TEST_P(LoginGrant, IsRefusedOnSqliteAndForALoginOrOwnerThatDoesNotExist)
{
    QString said;
    if (engine() == Engine::Sqlite) {
        EXPECT_EQ(grant(QStringLiteral("clerk1"), said), 1);
        EXPECT_EQ(said, QStringLiteral("grant applies to PostgreSQL only\n"));
        return;
    }
    const QString clerk = newLogin(QStringLiteral("clerk"));
    struct Case {
        QString login, owner, says;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("nobody_") + source().info().database, QStringLiteral("SYSADM"), QStringLiteral("LOGIN PASSWORD '...'")},
        {QStringLiteral("x\"; DROP TABLE SYSADM.PARTYTRN; --"), QStringLiteral("SYSADM"), QStringLiteral("Invalid login name")},
        {clerk, QStringLiteral("NOSUCHOWNER"), QStringLiteral("no schema NOSUCHOWNER")},
        {clerk, QStringLiteral("sysadm; drop"), QStringLiteral("Invalid owner name")},
        {QStringLiteral("tamvex_user"), QStringLiteral("SYSADM"), QStringLiteral("not a login")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login.toStdString());
        EXPECT_EQ(grant(c.login, said, c.owner), 1);
        EXPECT_TRUE(said.contains(c.says)) << said.toStdString();
        EXPECT_FALSE(said.contains(QLatin1String("is granted"))) << said.toStdString();
    }
    // Only the owner (or a superuser) hands out the role.
    {
        QString by;
        QTextStream out(&by);
        EXPECT_EQ(grantLogin(connectAs(newLogin(QStringLiteral("other"))), QStringLiteral("SYSADM"), clerk, out), 1);
        EXPECT_TRUE(by.startsWith(QLatin1String("Run grant as "))) << by.toStdString();
    }
    EXPECT_TRUE(Catalog(db()).tableExists(QStringLiteral("SYSADM"), QStringLiteral("PARTYTRN")));
    // Nothing was granted to the clerk.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_catalog.pg_auth_members m JOIN pg_catalog.pg_roles r"
                                         " ON r.oid = m.member WHERE r.rolname = :R"),
                          {{QStringLiteral("R"), clerk}})
                  .toLongLong(),
              0);
}

TEST_P(LoginGrant, AGrantedLoginWorksTheRowsButCannotDropOrAlterAndAMemberOfTheOwnerIsWarned)
{
    if (engine() != Engine::Postgres) GTEST_SKIP() << "logins and their rights are PostgreSQL's; SQLite has none";
    const QString clerk = newLogin(QStringLiteral("clerk"));
    Db& as = connectAs(clerk);
    // Before the grant the login reaches nothing of the owner's.
    EXPECT_EQ(refusal(as, QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYTRN")), QStringLiteral("permission denied for schema sysadm"));

    QString said;
    // Typed in upper case, as the role was made unquoted.
    ASSERT_EQ(grant(clerk.toUpper(), said), 0) << said.toStdString();
    EXPECT_EQ(said, QStringLiteral("%1 is granted tamvex_user: it reads and writes the rows of SYSADM's tables and cannot drop "
                                   "or alter them.\n")
                        .arg(clerk));
    ASSERT_EQ(grant(clerk, said), 0) << said.toStdString();  // again: nothing new, no error

    // A table the owner makes after the grant is covered too.
    ddl::ensureTable(db(), QStringLiteral("SYSADM"), QStringLiteral("LATER_TABLE"), QStringLiteral("CODE VARCHAR2(10)"));
    as.exec(QStringLiteral("INSERT INTO SYSADM.PARTYTRN (PARTY_CD) VALUES ('A1')"));
    as.exec(QStringLiteral("UPDATE SYSADM.PARTYTRN SET PARTY_CD = 'A2' WHERE PARTY_CD = 'A1'"));
    as.exec(QStringLiteral("INSERT INTO SYSADM.LATER_TABLE (CODE) VALUES (TAMVEX_SQL.NVL(NULL, 'B'))"));
    as.exec(QStringLiteral("INSERT INTO SYSTEM.DBMAST (EXCHANGE) VALUES ('X')"));
    EXPECT_GT(as.scalar(QStringLiteral("SELECT nextval('sysadm.sysdbsequence')")).toLongLong(), 0);
    as.exec(QStringLiteral("TRUNCATE TABLE SYSADM.LATER_TABLE"));
    as.exec(QStringLiteral("DELETE FROM SYSADM.PARTYTRN"));
    as.exec(QStringLiteral("CREATE TEMP TABLE CLERK_WORK AS SELECT * FROM SYSADM.PARA"));
    EXPECT_NO_THROW(ddl::analyze(as, QStringLiteral("SYSADM"), QStringLiteral("PARTYTRN")));  // the server skips it
    EXPECT_FALSE(ddl::mayChange(as, QStringLiteral("SYSADM"), QStringLiteral("PARTYTRN")));
    EXPECT_FALSE(ddl::mayChange(as, QStringLiteral("SYSADM"), QStringLiteral("NO_SUCH_TABLE")));
    EXPECT_TRUE(ddl::mayChange(db(), QStringLiteral("SYSADM"), QStringLiteral("PARTYTRN")));

    for (const char* change : {"DROP TABLE SYSADM.PARTYTRN", "ALTER TABLE SYSADM.PARTYTRN ADD COLUMN X INT",
                               "CREATE INDEX PARTYTRN_X ON SYSADM.PARTYTRN (PARTY_CD)"})
        EXPECT_EQ(refusal(as, QString::fromLatin1(change)), QStringLiteral("must be owner of table partytrn")) << change;
    EXPECT_EQ(refusal(as, QStringLiteral("CREATE TABLE SYSADM.CLERK_TABLE (A INT)")), QStringLiteral("permission denied for schema sysadm"));

    // A login that is also a member of the schema's owner can drop tables anyway.
    const QString member = newLogin(QStringLiteral("member"));
    const QString ownerRole = db().scalar(QStringLiteral("SELECT pg_get_userbyid(nspowner) FROM pg_namespace WHERE nspname = 'sysadm'")).toString();
    db().exec(QStringLiteral("GRANT %1 TO %2").arg(ownerRole, member));
    ASSERT_EQ(grant(member, said), 0) << said.toStdString();
    EXPECT_TRUE(said.endsWith(QStringLiteral("Warning: %1 is also a member of %2: it can drop tables; REVOKE %2 FROM %1\n")
                                  .arg(member, ownerRole)))
        << said.toStdString();
}

// A refused right names the login, the right and the table, and the two commands.
TEST_P(LoginGrant, ARefusedRightSaysWhoLacksWhichRightAndTheCommandThatGivesIt)
{
    s().DBUSER = QStringLiteral("clerk9");
    // The login is the connection's where the engine has logins, else the credential's account.
    const QString login = engine() == Engine::Postgres ? db().scalar(QStringLiteral("SELECT session_user")).toString()
                                                       : QStringLiteral("clerk9");
    struct Case {
        const char* text;
        const char* sql;
        const char* state;
        const char* right;
    };
    const Case cases[] = {
        {"permission denied for table partytrn", "INSERT INTO SYSADM.PARTYTRN (PARTY_CD) VALUES (:C)", "42501", "INSERT on PARTYTRN"},
        {"permission denied for schema sysadm", "CREATE TABLE SYSADM.X (A INT)", "42501", "CREATE on SYSADM"},
        {"must be owner of table dematlgr", "ALTER TABLE SYSADM.DEMATLGR ADD COLUMN X INT", "42501", "ALTER on DEMATLGR"},
        {"permission denied for sequence sysdbsequence", "WITH n AS (SELECT 1) UPDATE SYSADM.PARTYTRN SET PARTY_CD = 'A'", "",
         "UPDATE on SYSDBSEQUENCE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ui().clearShown();
        ShowErrorMessage(s(), DbError(QString::fromLatin1(c.text), QString::fromLatin1(c.sql), QString::fromLatin1(c.state)));
        EXPECT_EQ(ui().messageTexts().join(" | ").toStdString(),
                  QStringLiteral("Your login %1 has no right to %2. The administrator gives it with tamvex-admin "
                                 "grant %1; a table or column the program lacks is made by tamvex-admin upgrade.")
                      .arg(login, QString::fromLatin1(c.right))
                      .toStdString());
    }
    // Any other refusal keeps the plain message.
    ui().clearShown();
    ShowErrorMessage(s(), DbError(QStringLiteral("relation \"sysadm.nope\" does not exist"), QStringLiteral("SELECT 1"), QStringLiteral("42P01")));
    ASSERT_EQ(ui().messageTexts().size(), 1);
    EXPECT_TRUE(ui().messageTexts()[0].startsWith(QLatin1String("The database could not complete this step.")));

    if (engine() != Engine::Postgres) return;
    // The server's own refusal, on a login's connection: the login is the connection's.
    const QString clerk = newLogin(QStringLiteral("clerk"));
    s().con1 = Db::open(loginInfo(clerk));
    ui().clearShown();
    try {
        s().db().exec(QStringLiteral("DELETE FROM SYSADM.PARTYTRN"));
        ADD_FAILURE() << "the login deleted rows it has no right to";
    } catch (const DbError& e) {
        ShowErrorMessage(s(), e);
    }
    EXPECT_EQ(ui().messageTexts(),
              QStringList{QStringLiteral("Your login %1 has no right to DELETE on SYSADM. The administrator gives it with "
                                         "tamvex-admin grant %1; a table or column the program lacks is made by tamvex-admin upgrade.")
                              .arg(clerk)});
}

// A workstation login connects when the program's objects are there, and is told to have
// the data source upgraded when one is missing; it never tries to make it.
TEST_P(LoginGrant, AWorkstationLoginConnectsOnlyWhenTheProgramsObjectsAreThere)
{
    if (engine() != Engine::Postgres) GTEST_SKIP() << "logins and their rights are PostgreSQL's; SQLite has none";
    db().exec(QStringLiteral("INSERT INTO SYSADM.PARA (COMPANY, FINYRFROM, FINYRTO) VALUES ('NAVKAR SHARES LTD', :F, :T)"),
              {{QStringLiteral("F"), QDate(2024, 4, 1)}, {QStringLiteral("T"), QDate(2025, 3, 31)}});
    const QString clerk = newLogin(QStringLiteral("clerk"));
    QString said;
    ASSERT_EQ(grant(clerk, said), 0) << said.toStdString();
    s().settings().enterDataSource(QStringLiteral("CLERKDS"), loginInfo(clerk), 2);
    ConnectOptions options;
    options.dataSource = QStringLiteral("CLERKDS");

    // Functions of an older program: the login does not replace them.
    db().exec(QStringLiteral("COMMENT ON SCHEMA TAMVEX_SQL IS 'tamvex-sql 0 0'"));
    ui().clearShown();
    EXPECT_FALSE(connectStep(s(), options));
    ASSERT_FALSE(ui().messageTexts().isEmpty());
    EXPECT_EQ(ui().messageTexts()[0].toStdString(), "The data source needs tamvex-admin upgrade: the program's functions are "
                                                    "missing or out of date. The administrator runs it, then connect again.");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT obj_description('tamvex_sql'::regnamespace, 'pg_namespace')")).toString(),
              QStringLiteral("tamvex-sql 0 0"));
    installPostgresFunctions(db());

    // The program's settings columns and menu-rights table are not there yet.
    ASSERT_FALSE(Catalog(db()).tableExists(QStringLiteral("SYSADM"), QStringLiteral("ENHMNUFILE")));
    ui().clearShown();
    EXPECT_FALSE(connectStep(s(), options));
    ASSERT_FALSE(ui().messageTexts().isEmpty());
    EXPECT_EQ(ui().messageTexts()[0].toStdString(), QStringLiteral("The data source needs tamvex-admin upgrade: SYSADM.PARA.INCL_CLOSED, "
                                                     "SYSADM.PARA.EN_COMPLG_FILE, SYSADM.ENHMNUFILE are missing or out of date. The administrator runs it, then connect again.").toStdString());
    EXPECT_FALSE(Catalog(db()).tableExists(QStringLiteral("SYSADM"), QStringLiteral("ENHMNUFILE")));

    // Once the owner has made it (its own connect does), the login connects.
    s().con1 = source().connect();
    s().USER = QStringLiteral("SYSADM");
    addSettingsObjects(s());
    ui().clearShown();
    EXPECT_TRUE(connectStep(s(), options));
    EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("Successfully Connected")});
    EXPECT_EQ(s().db().scalar(QStringLiteral("SELECT session_user")).toString(), clerk);
}

// The BSE early pay-in export keeps a copy of the settlement's rows in a table named after it.
// A workstation login may not create tables: the owner's function makes it, readable and
// writable by the login; without the function the login stops before the file and the number.
TEST_P(LoginGrant, AWorkstationLoginsFirstEarlyPayinExportMakesTheCopyTableThroughTheOwnersFunction)
{
    if (engine() != Engine::Postgres) GTEST_SKIP() << "logins and their rights are PostgreSQL's; SQLite has none";
    const QString sett = QStringLiteral("NN2026245");
    for (const char* station : {"N", "B"})
        test::insertRow(db(), QStringLiteral("SYSADM.STNMAST"),
                        {{QStringLiteral("STN_CODE"), QString::fromLatin1(station)}, {QStringLiteral("MEMBERID"), QStringLiteral("3210")}});
    test::insertRow(db(), QStringLiteral("SYSADM.SETTFILE"), {{QStringLiteral("SETTNO"), sett}, {QStringLiteral("NSESETTNO"), QStringLiteral("2026245")}});
    test::insertRow(db(), QStringLiteral("SYSADM.PARTYMST"), {{QStringLiteral("PAR_CODE"), QStringLiteral("BEN1")}});
    test::insertRow(db(), QStringLiteral("SYSADM.NODFILE"), {{QStringLiteral("SCRIPCD"), QStringLiteral("S1")}, {QStringLiteral("SYMBOL"), QStringLiteral("ALPH")}});
    test::insertRow(db(), QStringLiteral("SYSADM.BATCHNO"), {{QStringLiteral("BATCHNO"), 5}});
    for (const char* client : {"C1", "C2", "C3"})
        test::insertRow(db(), QStringLiteral("SYSADM.BENPAYIN"),
                        {{QStringLiteral("SETTNO"), sett}, {QStringLiteral("CLIENTCD"), QString::fromLatin1(client)},
                         {QStringLiteral("SCRIPCD"), QStringLiteral("S1")}, {QStringLiteral("BENCODE"), QStringLiteral("BEN1")},
                         {QStringLiteral("TRFBAL"), 10}, {QStringLiteral("RECTYPE"), QStringLiteral("1")}});
    const QString clerk = newLogin(QStringLiteral("clerk"));
    QString said;
    ASSERT_EQ(grant(clerk, said), 0) << said.toStdString();
    s().con1 = Db::open(loginInfo(clerk));
    s().USER = QStringLiteral("SYSADM");
    Db& as = s().db();
    payin_files::PayinBoxes boxes;
    boxes.settNo = sett;
    const auto copyRows = [&] {
        QStringList rows;
        for (const Row& r : as.rows(QStringLiteral("SELECT CLIENTCD, TRFBAL FROM SYSADM.NN2026245 ORDER BY CLIENTCD")))
            rows << r.text(0) + QLatin1Char('=') + QString::number(r.num(1));
        return rows;
    };

    // A data source whose functions predate the copy function: refused, nothing written.
    db().exec(QStringLiteral("DROP FUNCTION TAMVEX_SQL.PAYIN_COPY_TABLE(text, text)"));
    try {
        payin_files::exportBseEarlyPayin(s(), boxes);
        ADD_FAILURE() << "the export went on";
    } catch (const kit::Refusal& e) {
        EXPECT_EQ(e.text(),
                  QStringLiteral("The copy of this settlement's pay-in rows goes to a new table SYSADM.NN2026245, which your login "
                                 "may not create, and the data source lacks the program's function that makes it: the "
                                 "administrator runs tamvex-admin upgrade. Nothing was written."));
    }
    EXPECT_TRUE(QDir(s().programFolder()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT BATCHNO FROM SYSADM.BATCHNO")).toLongLong(), 5);
    db().exec(QStringLiteral("COMMENT ON SCHEMA TAMVEX_SQL IS 'tamvex-sql 1 0'"));  // as the older program left it
    installPostgresFunctions(db());  // the upgrade, after the grant

    // The first export makes the table; it is the owner's, and the login works its rows.
    const payin_files::FileWritten first = payin_files::exportBseEarlyPayin(s(), boxes);
    EXPECT_EQ(first.lines, 3);
    EXPECT_EQ(first.copyTable, QStringLiteral("SYSADM.NN2026245"));
    EXPECT_EQ(copyRows(), (QStringList{"C1=10", "C2=10", "C3=10"}));
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT c.relowner = n.nspowner FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
                                           " WHERE n.nspname = 'sysadm' AND c.relname = 'nn2026245'"))
                    .toBool());
    as.exec(QStringLiteral("INSERT INTO SYSADM.NN2026245 (SETTNO, CLIENTCD, TRFBAL) VALUES (:S, 'C9', 1)"), {{QStringLiteral("S"), sett}});
    EXPECT_EQ(refusal(as, QStringLiteral("DROP TABLE SYSADM.NN2026245")), QStringLiteral("must be owner of table nn2026245"));

    // A second export replaces the copy's rows with the settlement's rows of now.
    db().exec(QStringLiteral("UPDATE SYSADM.BENPAYIN SET TRFBAL = 7 WHERE CLIENTCD = 'C2'"));
    db().exec(QStringLiteral("DELETE FROM SYSADM.BENPAYIN WHERE CLIENTCD = 'C3'"));
    ui().answer(Answer::Yes);  // the first export's file is there
    const payin_files::FileWritten second = payin_files::exportBseEarlyPayin(s(), boxes);
    EXPECT_EQ(second.lines, 2);
    EXPECT_EQ(second.batchNo, first.batchNo + 1);
    EXPECT_EQ(copyRows(), (QStringList{"C1=10", "C2=7"}));

    // The function checks its arguments itself, whoever calls it, and only the working role
    // and the owner may call it.
    struct Case {
        QString owner, settNo, says;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("SYSADM"), QStringLiteral("x; drop table"), QStringLiteral("'x; drop table' cannot name a table")},
        {QStringLiteral("SYSADM"), QStringLiteral("1NN"), QStringLiteral("'1NN' cannot name a table")},
        {QStringLiteral("SYSADM"), QStringLiteral("PARTYTRN"), QStringLiteral("SYSADM.PARTYTRN exists already")},
        {QStringLiteral("SYSADM"), sett, QStringLiteral("SYSADM.NN2026245 exists already")},
        {QStringLiteral("pg_catalog"), QStringLiteral("NN1"), QStringLiteral("'pg_catalog' holds no BENPAYIN table")},
        {QStringLiteral("SYSADM\".benpayin; --"), QStringLiteral("NN1"), QStringLiteral("holds no BENPAYIN table")},
    };
    const QString call = QStringLiteral("SELECT TAMVEX_SQL.PAYIN_COPY_TABLE(:O, :S)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settNo.toStdString());
        try {
            as.exec(call, {{QStringLiteral("O"), c.owner}, {QStringLiteral("S"), c.settNo}});
            ADD_FAILURE() << "the function made a table";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.text().contains(c.says)) << e.text().toStdString();
        }
    }
    Db& other = connectAs(newLogin(QStringLiteral("other")));
    EXPECT_EQ(refusal(other, QStringLiteral("SELECT TAMVEX_SQL.PAYIN_COPY_TABLE('SYSADM', 'NN1')")),
              QStringLiteral("permission denied for function payin_copy_table"));
    EXPECT_EQ(copyRows().size(), 2);
    EXPECT_TRUE(Catalog(db()).tableExists(QStringLiteral("SYSADM"), QStringLiteral("PARTYTRN")));
    EXPECT_FALSE(Catalog(db()).tableExists(QStringLiteral("SYSADM"), QStringLiteral("NN1")));
}

TAMVEX_ON_ENGINES(LoginGrant);

}  // namespace
