// A small back office for the per-date builders: the owner SYSADM with the separate
// currency (CURR), commodity (COMM), F&O (FODB) and BSE (BSEDB) databases, a Session over
// it with the supervision tables, and helpers to add accounts and ledger rows and to read
// the balance rows back.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/SessionFixture.h"
#include "core/schema/BackOfficeSchema.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Ddl.h"
#include "platform/ui/ScriptedUi.h"
#include "supervision/BalanceOptions.h"
#include "supervision/TableCreate.h"
#include "support/Engines.h"

namespace tamvex::test::ledger {

inline const QDate kAsOn(2024, 6, 30);
inline constexpr double kNull = std::numeric_limits<double>::quiet_NaN();

// One balance row in table order (BAL, CASHBAL, NSEBAL ... ICEXBAL); NaN stands for NULL.
struct Amounts {
    std::array<double, 9> v{};
    Amounts& at(int i, double x)
    {
        v[size_t(i)] = x;
        return *this;
    }
    Amounts& cash(double x) { return at(1, x); }
    Amounts& nse(double x) { return at(2, x); }
    Amounts& bse(double x) { return at(3, x); }
    Amounts& mcx(double x) { return at(4, x); }
    Amounts& mcxcom(double x) { return at(5, x); }
    Amounts& ncdex(double x) { return at(6, x); }
    Amounts& nmce(double x) { return at(7, x); }
    Amounts& icex(double x) { return at(8, x); }
};
inline Amounts bal(double x) { return Amounts().at(0, x); }

// Commodity-mode rows leave NSEBAL, BSEBAL and MCXCOMBAL empty.
inline Amounts com(double b, double cash, double mcx, double ncdex = 0)
{
    return bal(b).cash(cash).nse(kNull).bse(kNull).mcx(mcx).mcxcom(kNull).ncdex(ncdex);
}

inline std::string show(const Amounts& a)
{
    static const char* const names[] = {"BAL", "CASH", "NSE", "BSE", "MCX", "MCXCOM", "NCDEX", "NMCE", "ICEX"};
    std::string s;
    for (int i = 0; i < 9; ++i)
        s += std::string(i ? " " : "") + names[i] + " " +
             (std::isnan(a.v[size_t(i)]) ? std::string("null") : QString::number(a.v[size_t(i)], 'f', 2).toStdString());
    return s;
}

// Equal to the paisa, NULL only against NULL.
inline bool same(const Amounts& a, const Amounts& b)
{
    for (size_t i = 0; i < 9; ++i) {
        if (std::isnan(a.v[i]) != std::isnan(b.v[i])) return false;
        if (!std::isnan(a.v[i]) && std::llround(a.v[i] * 100) != std::llround(b.v[i] * 100)) return false;
    }
    return true;
}

class LedgerTest : public BackOfficeDbTest {
protected:
    void SetUp() override
    {
        BackOfficeDbTest::SetUp();  // with its indexes
        for (const char* link : {"FODB", "BSEDB"}) {  // separate F&O and BSE databases under the owner's name
            db().ensureOwner(link);
            ddl::createTable(db(), link, "PARTYMST",
                             "PAR_CODE VARCHAR2(20), PAR_NAME VARCHAR2(100), GROUPCODE VARCHAR2(50), GROUPLEVEL1 VARCHAR2(50),"
                             " GROUPLEVEL3 VARCHAR2(50), BRANCHIND VARCHAR2(20), ITAXNO VARCHAR2(15), MOBILENOS VARCHAR2(50),"
                             " EMAILNO VARCHAR2(100), ACSTATUS VARCHAR2(15)");
            ddl::createTable(db(), link, "PARTYTRN",
                             "PARTY_CD VARCHAR2(20), WDATE DATE, CREDIT NUMBER(15,2), DEBIT NUMBER(15,2), SETTNO VARCHAR2(15),"
                             " EXCHANGE VARCHAR2(10), SEGMENT VARCHAR2(10), SCRIPCD VARCHAR2(20), BILLNO VARCHAR2(30)");
        }
        db().exec("INSERT INTO SYSADM.PARA (COMPANY) VALUES ('MERIDIAN STOCK BROKING')");
        settings_ = std::make_unique<Settings>(dir_.filePath("tamvex.ini"));
        session_ = std::make_unique<Session>(ui_, *settings_);
        session_->con1 = source().connect();
        TABLECREATE(*session_);
    }
    void TearDown() override
    {
        session_.reset();
        DbTest::TearDown();
    }

    Session& s() { return *session_; }
    Settings& settings() { return *settings_; }

    // The screen's settings before each case: no links, nothing ticked, nothing closed.
    BalanceOptions defaults()
    {
        Session& x = s();
        x.gCompanyName = "MERIDIAN STOCK BROKING";
        x.gInclClosed = "N";
        x.gIgnCustCode = "N";
        x.gMgnFin = "N";
        x.gInclCom = "N";
        x.gEnVarNew = "N";
        x.gComplianceLogFile = "N";
        x.gCurrLink.clear();
        x.gComLink.clear();
        x.gFoLink.clear();
        x.gBseLink.clear();
        x.gCurrDbUser = x.gComDbUser = "SYSADM";
        x.gAsOnDate = kAsOn.toString("dd-MM-yyyy");
        BalanceOptions o;
        o.asOnDate = kAsOn;
        o.marginDate = kAsOn;
        return o;
    }

    // The separate databases through their links (a link is a schema here).
    void links()
    {
        Session& x = s();
        x.gCurrLink = "CURR";
        x.gCurrDbUser = "CURR";
        x.gComLink = "COMM";
        x.gComDbUser = "COMM";
        x.gInclCom = "Y";
        x.gFoLink = "FODB";
        x.gBseLink = "BSEDB";
    }

    // One balance row of a table, or nullopt; several rows for the code fail the test.
    std::optional<Amounts> row(const QString& table, const QString& code, const QDate& day = kAsOn)
    {
        const auto rows = db().rows(QString("SELECT BAL, CASHBAL, NSEBAL, BSEBAL, MCXBAL, MCXCOMBAL, NCDEXBAL, NMCEBAL, ICEXBAL"
                                            " FROM SYSADM.%1 WHERE CODE = :C AND WDATE = :D")
                                        .arg(table),
                                    {{"C", code}, {"D", day}});
        if (rows.empty()) return std::nullopt;
        EXPECT_EQ(rows.size(), 1u) << "one row per code and date";
        Amounts a;
        for (int i = 0; i < 9; ++i) a.at(i, rows[0].isNull(i) ? kNull : rows[0].num(i));
        return a;
    }

    // Every row of a table for a date, sorted, as text ("-" for NULL).
    QStringList dump(const QString& table, const QDate& day = kAsOn)
    {
        QStringList out;
        for (const Row& r : db().rows(QString("SELECT * FROM SYSADM.%1 WHERE WDATE = :D").arg(table), {{"D", day}})) {
            QStringList cells;
            for (int i = 0; i < r.size(); ++i) {
                if (r.columns()[i].compare("WDATE", Qt::CaseInsensitive) == 0) continue;
                const QVariant& v = r.value(i);
                const bool number = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong ||
                                    v.typeId() == QMetaType::Int;
                cells << (r.isNull(i) ? QString("-") : number ? QString::number(r.num(i), 'f', 2) : r.text(i));
            }
            out << cells.join(' ');
        }
        out.sort();
        return out;
    }

    void account(const QString& code, const std::map<QString, QVariant>& more = {}, const char* owner = "SYSADM")
    {
        std::map<QString, QVariant> v = {{"PAR_CODE", code},
                                         {"PAR_NAME", "NAME OF " + code},
                                         {"GROUPCODE", "Sundry Debtors/Creditors"},
                                         {"GROUPLEVEL1", "Sundry Debtors/Creditors"},
                                         {"ITAXNO", "ABCDE1234F"},
                                         {"MOBILENOS", "9800000000"},
                                         {"EMAILNO", "client@example.in"}};
        if (QString(owner) == "SYSADM") v["INTRODATE"] = QDate(2020, 1, 1);
        for (const auto& [k, x] : more) v[k] = x;
        insert(QString(owner) + (QString(owner) == "CURR" ? ".CUPARTYMST" : ".PARTYMST"), v);
    }

    // A ledger row: a positive amount is a credit, a negative one a debit.
    void trn(const QString& party, const QDate& day, double amount, const std::map<QString, QVariant>& more = {},
             const char* owner = "SYSADM")
    {
        std::map<QString, QVariant> v = {{"PARTY_CD", party}, {"WDATE", day}};
        v[amount >= 0 ? "CREDIT" : "DEBIT"] = std::abs(amount);
        for (const auto& [k, x] : more) v[k] = x;
        insert(QString(owner) + ".PARTYTRN", v);
    }

    // An exchange registration of a client (commodity mode).
    void fixes(const char* code, const char* exchange, QVariant enable, QVariant cash = {}, QVariant daily = {})
    {
        insert("SYSADM.PARTYMST_FIXES", {{"PARTY_CD", code}, {"EXCHANGE", exchange}, {"ENABLEFLAG", enable},
                                         {"CASHMARGINACCOUNTCODE", cash}, {"DAILYMARGINACCOUNTCODE", daily}});
    }

    void insert(const QString& table, const std::map<QString, QVariant>& values)
    {
        QStringList cols, marks;
        Binds binds;
        for (const auto& [k, v] : values) {
            cols << k;
            marks << ":" + k;
            binds.push_back({k, v});
        }
        db().exec(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(", "), marks.join(", ")), binds);
    }

    // Replaces a table by a copy with a CHECK (`check`, e.g. "BAL < 500"), keeping the rows
    // that pass: a later insert of a row that breaks it fails after the delete.
    void constrain(const QString& table, const QString& columns, const QString& check)
    {
        db().exec(QString("CREATE TABLE SYSADM.%1_NEW (%2, CHECK (%3))").arg(table, columns, check));
        db().exec(QString("INSERT INTO SYSADM.%1_NEW SELECT * FROM SYSADM.%1 WHERE %2").arg(table, check));
        db().exec(QString("DROP TABLE SYSADM.%1").arg(table));
        db().exec(QString("ALTER TABLE SYSADM.%1_NEW RENAME TO %1").arg(table));
    }

    QTemporaryDir dir_;
    ScriptedUi ui_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Session> session_;
};

// The column list of a balance table in plain SQL, for constrain.
inline const char* const kBalanceColumnsSql =
    "WDATE DATE, CODE VARCHAR(10), BAL NUMERIC(14,2), CASHBAL NUMERIC(14,2), NSEBAL NUMERIC(14,2), BSEBAL NUMERIC(14,2),"
    " MCXBAL NUMERIC(14,2), MCXCOMBAL NUMERIC(14,2), NCDEXBAL NUMERIC(14,2), NMCEBAL NUMERIC(14,2), ICEXBAL NUMERIC(14,2)";

}  // namespace tamvex::test::ledger
