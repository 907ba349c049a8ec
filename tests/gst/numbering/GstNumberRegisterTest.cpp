// The numbers once given: kept by a rerun, new bills after the last serial of their financial
// year and dealing state, numbers of deleted bills never given again, numbers of earlier runs
// kept, the 16-character rule, the unique indexes, and two workstations numbering at once.
#include <QThread>
#include <functional>
#include <mutex>
#include <thread>

#include "core/screen/ScreenSupport.h"
#include "gst/numbering/GstNumberRegister.h"
#include "gst/numbering/GstNumberingFixture.h"

namespace tamvex::test::gsttest {

using gst::GstScheme;

class GstNumberRegister : public GstNumberingTest {
protected:
    // A demat charge bill: the client's row and the tax row booked for the client.
    void bill(const QString& client, const QDate& day, const QString& billNo, const QString& state = "27",
              const Values& more = {})
    {
        const Values row{{"BILLNO", billNo}, {"GST_TAXABLE_AMT", 100.0}, {"DEALING_STATECD", state}};
        post(client, day, with(row, more));
        post("CGST01", day, with(with(row, more), {{"ETAX_CLIENT", client}, {"GST_TAXABLE_AMT", {}}}));
    }
    gst::GstNumberingOptions options(const QDate& from, const QDate& to, const GstScheme& scheme = {GstScheme::Bills::Demat, "DC"})
    {
        gst::GstNumberingOptions o;
        o.type = scheme.bills == GstScheme::Bills::Demat ? GstPostingType::Separate : GstPostingType::Other;
        o.from = from;
        o.to = to;
        o.scheme = scheme;
        return o;
    }
    // The run's message.
    QString numberBills(const QDate& from = d(1), const QDate& to = d(30))
    {
        const auto o = options(from, to);
        return gst::gstUpdateText(gst::runGstUpdate(s(), o), o);
    }
    // "client bill number" of the clients' rows; the tax rows must carry the same numbers.
    QStringList given()
    {
        EXPECT_EQ(tableRows(db(), "SELECT COUNT(*) FROM SYSADM.PARTYTRN C JOIN SYSADM.PARTYTRN T ON T.ETAX_CLIENT = C.PARTY_CD"
                                  " AND T.BILLNO = C.BILLNO WHERE NVL(T.GSTBILLNO, '~') <> NVL(C.GSTBILLNO, '~')"),
                  QStringList{"0"});
        return tableRows(db(), "SELECT PARTY_CD, GSTBILLNO FROM SYSADM.PARTYTRN WHERE ETAX_CLIENT IS NULL ORDER BY CONTROLNO");
    }
    QStringList registered() { return tableRows(db(), "SELECT FINYEAR, STATECD, GSTBILLNO, SERIAL FROM SYSADM.GST_INVOICE_NO ORDER BY 1, 2, 4"); }
};

// A rerun keeps every number and numbers only the new bills, after the last serial of their
// year and state, whatever their dates; a deleted bill's number is never given again.
TEST_P(GstNumberRegister, RerunKeepsNumbersAndContinuesTheSerial)
{
    bill("A", d(10), "DC-1");
    bill("B", d(11), "DC-2");
    bill("C", d(10), "DC-3", "29");
    EXPECT_EQ(numberBills(), "Numbered 3 bills (DC27APR24/1 to DC27APR24/2; DC29APR24/1).");
    const QStringList first = {"A|DC27APR24/1", "B|DC27APR24/2", "C|DC29APR24/1"};
    EXPECT_EQ(given(), first);

    bill("D", d(5), "DC-4");  // dated before the numbered ones
    EXPECT_EQ(numberBills(), "Numbered 1 bill (DC27APR24/3); 3 already numbered kept.");
    EXPECT_EQ(given(), first + QStringList{"D|DC27APR24/3"});
    EXPECT_EQ(numberBills(), "No new bills to number; 4 already numbered kept.");
    EXPECT_EQ(numberBills(d(10), d(10)), "No new bills to number; 2 already numbered kept.");

    db().exec("DELETE FROM SYSADM.PARTYTRN WHERE BILLNO = 'DC-2'");
    bill("E", d(12), "DC-5");
    EXPECT_EQ(numberBills(), "Numbered 1 bill (DC27APR24/4); 3 already numbered kept.");
    EXPECT_EQ(given(), (QStringList{"A|DC27APR24/1", "C|DC29APR24/1", "D|DC27APR24/3", "E|DC27APR24/4"}));
    EXPECT_EQ(registered(), (QStringList{"2024|27|DC27APR24/1|1", "2024|27|DC27APR24/2|2", "2024|27|DC27APR24/3|3",
                                         "2024|27|DC27APR24/4|4", "2024|29|DC29APR24/1|1"}));
}

// A range without bills says so and changes nothing.
TEST_P(GstNumberRegister, NothingToNumberChangesNothing)
{
    bill("A", d(10, 5), "DC-1");
    post("B", d(10), {{"BILLNO", "DC-2"}, {"GSTBILLNO", "KEEP"}});  // no taxable amount: no bill of the run
    EXPECT_EQ(numberBills(), "No bills to number from 01-04-2024 to 30-04-2024; nothing was changed.");
    EXPECT_EQ(given(), (QStringList{"A|~", "B|KEEP"}));
    EXPECT_TRUE(registered().isEmpty());
}

// Numbers that earlier versions gave (restarting every month) stay on their bills; new ones
// continue after the highest serial of the year and state among them.
TEST_P(GstNumberRegister, NumbersOfEarlierRunsAreKept)
{
    bill("A", d(10), "DC-1", "27", {{"GSTBILLNO", "DC27APR24/7"}, {"GSTNO", 7}});
    bill("B", d(2, 5), "DC-2", "27", {{"GSTBILLNO", "DC27MAY24/9"}, {"GSTNO", 9}});
    bill("C", d(11), "DC-3");
    bill("D", d(10), "DC-4", "29", {{"GSTBILLNO", "DC29APR24/3"}, {"GSTNO", 3}});
    bill("E", d(12), "DC-5", "29");
    EXPECT_EQ(numberBills(), "Numbered 2 bills (DC27APR24/10; DC29APR24/4); 2 already numbered kept.");
    EXPECT_EQ(given(), (QStringList{"A|DC27APR24/7", "B|DC27MAY24/9", "C|DC27APR24/10", "D|DC29APR24/3", "E|DC29APR24/4"}));
    numberBills(d(1, 5), d(31, 5));
    EXPECT_EQ(given()[1], "B|DC27MAY24/9");
}

// One invoice of a client's day covers several bills ("Combine", before this version or in
// it): numbering the bills one by one afterwards keeps that number on them, also where their
// transaction date is not the invoice's value date.
TEST_P(GstNumberRegister, BillsOfOneDaysInvoiceKeepItsNumber)
{
    bill("A", d(10), "DC-1", "27", {{"GSTBILLNO", "INV27APR24/5"}, {"GSTNO", 5}});
    bill("A", d(10), "DC-2", "27", {{"GSTBILLNO", "INV27APR24/5"}, {"GSTNO", 5}});
    bill("B", d(11), "DC-3", "27", {{"NARR", "CHARGES"}, {"WDATE", d(9)}});
    bill("B", d(11), "DC-4", "27", {{"NARR", "CHARGES"}});
    run(GstPostingType::Combine, d(11), d(11));
    EXPECT_EQ(given(), (QStringList{"A|INV27APR24/5", "A|INV27APR24/5", "B|INV27APR24/6", "B|INV27APR24/6"}));
    EXPECT_EQ(numberBills(), "No new bills to number; 4 already numbered kept.");
    EXPECT_EQ(given(), (QStringList{"A|INV27APR24/5", "A|INV27APR24/5", "B|INV27APR24/6", "B|INV27APR24/6"}));
    EXPECT_EQ(registered(), (QStringList{"2024|27|INV27APR24/5|5", "2024|27|INV27APR24/6|6"}));
}

// One number on two bills from before is named and nothing is numbered until it is resolved.
TEST_P(GstNumberRegister, EarlierNumberOnTwoBillsIsRefused)
{
    bill("A", d(10), "DC-1", "27", {{"GSTBILLNO", "DC27APR24/1"}, {"GSTNO", 1}});
    bill("B", d(11), "DC-2", "27", {{"GSTBILLNO", "DC27APR24/1"}, {"GSTNO", 1}});
    bill("C", d(12), "DC-3");
    try {
        numberBills();
        ADD_FAILURE() << "no refusal";
    } catch (const kit::Refusal& e) {
        EXPECT_TRUE(e.text().contains("DC27APR24/1")) << e.text().toStdString();
    }
    EXPECT_EQ(given(), (QStringList{"A|DC27APR24/1", "B|DC27APR24/1", "C|~"}));
    EXPECT_TRUE(registered().isEmpty());
}

// A number is at most 16 characters of letters, digits, '-' and '/': a longer one, or one with
// other characters, is refused by name and nothing is numbered.
TEST_P(GstNumberRegister, NumbersOverSixteenCharactersOrWithOtherCharactersAreRefused)
{
    struct Case {
        const char* prefix;
        qint64 lastSerial;
        const char* number;  // the first number of the run
        bool refused;
    };
    const Case cases[] = {
        {"OTH", 99998, "OTH27APR24/99999", false},  // 16 characters
        {"OTH", 99999, "OTH27APR24/100000", true},
        {"LONGPREF", 0, "LONGPREF27APR24/1", true},
        {"A B", 0, "A B27APR24/1", true},
    };
    gst::ensureGstNumberTables(s());
    for (const Case& c : cases) {
        db().exec("DELETE FROM SYSADM.PARTYTRN");
        db().exec("DELETE FROM SYSADM.GST_INVOICE_NO");
        db().exec("DELETE FROM SYSADM.GST_INVOICE_SERIAL");
        db().exec("INSERT INTO SYSADM.GST_INVOICE_SERIAL (FINYEAR, STATECD, LAST_SERIAL) VALUES (2024, '27', :L)", {{"L", c.lastSerial}});
        bill("A", d(10), QStringLiteral("OTH/%1/1").arg(QLatin1String(c.prefix)), "27", {{"TRN_TYPE", "H"}});
        const auto o = options(d(1), d(30), {GstScheme::Bills::OthPrefix, c.prefix});
        if (!c.refused) {
            gst::runGstUpdate(s(), o);
            EXPECT_EQ(given(), QStringList{QStringLiteral("A|") + c.number}) << c.number;
            continue;
        }
        try {
            gst::runGstUpdate(s(), o);
            ADD_FAILURE() << "no refusal for " << c.number;
        } catch (const kit::Refusal& e) {
            EXPECT_TRUE(e.text().contains(c.number)) << e.text().toStdString();
        }
        EXPECT_EQ(given(), QStringList{"A|~"}) << c.number;
        EXPECT_TRUE(registered().isEmpty()) << c.number;
        EXPECT_EQ(tableRows(db(), "SELECT LAST_SERIAL FROM SYSADM.GST_INVOICE_SERIAL"), QStringList{QString::number(c.lastSerial)});
    }
}

// The register refuses a number given twice in a year and state, and a second number for a bill.
TEST_P(GstNumberRegister, UniqueIndexesRefuseADuplicate)
{
    bill("A", d(10), "DC-1");
    numberBills();
    const QString insert = "INSERT INTO SYSADM.GST_INVOICE_NO (FINYEAR, STATECD, GSTBILLNO, SERIAL, SERIES, CODE, TDATE, ITEMREF)"
                           " VALUES (2024, '27', :N, :S, 'BILL', :C, :D, 'DC-1')";
    EXPECT_THROW(db().exec(insert, {{"N", "DC27APR24/1"}, {"S", 9}, {"C", "B"}, {"D", d(10)}}), DbError);  // the number again
    EXPECT_THROW(db().exec(insert, {{"N", "DC27APR24/9"}, {"S", 9}, {"C", "A"}, {"D", d(10)}}), DbError);  // the bill again
    db().exec(insert, {{"N", "DC27APR24/9"}, {"S", 9}, {"C", "B"}, {"D", d(10)}});
    EXPECT_EQ(registered().size(), 2);
}

// Rows that would break a unique index missing from an older register are named, not deleted,
// and the run numbers nothing until they are resolved.
TEST_P(GstNumberRegister, RepeatedNumbersFoundBeforeTheIndexAreNamed)
{
    gst::ensureGstNumberTables(s());
    db().exec("DROP INDEX SYSADM.GST_INVOICE_NO_UX1");
    for (const char* code : {"X", "Y"})
        db().exec("INSERT INTO SYSADM.GST_INVOICE_NO (FINYEAR, STATECD, GSTBILLNO, SERIAL, SERIES, CODE, TDATE, ITEMREF)"
                  " VALUES (2024, '27', 'DC27APR24/1', 1, 'BILL', :C, :D, '-')",
                  {{"C", code}, {"D", d(1)}});
    bill("A", d(10), "DC-1");
    try {
        numberBills();
        ADD_FAILURE() << "no refusal";
    } catch (const kit::Refusal& e) {
        EXPECT_TRUE(e.text().contains("DC27APR24/1")) << e.text().toStdString();
    }
    EXPECT_EQ(registered().size(), 2);
    EXPECT_EQ(given(), QStringList{"A|~"});
}

// A workstation login that may not make the missing unique index numbers nothing and is told
// to have the data source upgraded.
TEST_P(GstNumberRegister, ALoginThatCannotMakeTheIndexIsToldToUpgrade)
{
    if (engine() != Engine::Postgres) GTEST_SKIP() << "logins and their rights are PostgreSQL's";
    // The tables without their unique indexes.
    ensureTable(db(), "SYSADM", OwnTable{gst::kGstInvoiceNo.name, gst::kGstInvoiceNo.layout});
    ensureTable(db(), "SYSADM", OwnTable{gst::kGstInvoiceSerial.name, gst::kGstInvoiceSerial.layout});
    bill("A", d(10), "DC-1");
    const QString clerk = QStringLiteral("gstclerk_") + source().info().database;
    db().exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(clerk));
    db().exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'gst-clerk-pw'").arg(clerk));
    db().exec(QStringLiteral("GRANT USAGE ON SCHEMA SYSADM TO %1").arg(clerk));
    db().exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA SYSADM TO %1").arg(clerk));
    {
        auto w = workstation();
        ConnectInfo asClerk = source().info();
        asClerk.user = clerk;
        asClerk.password = QStringLiteral("gst-clerk-pw");
        w->session.con1 = Db::open(asClerk);
        const auto o = options(d(1), d(30));
        try {
            gst::runGstUpdate(w->session, o);
            ADD_FAILURE() << "no refusal";
        } catch (const kit::Refusal& e) {
            EXPECT_TRUE(e.text().contains("GST_INVOICE_NO_UX1") && e.text().contains("tamvex-admin upgrade")) << e.text().toStdString();
        }
    }
    db().exec(QStringLiteral("DROP OWNED BY %1").arg(clerk));
    db().exec(QStringLiteral("DROP ROLE %1").arg(clerk));
    EXPECT_EQ(given(), QStringList{"A|~"});
}

// Two workstations numbering bills of one year and state at once give distinct consecutive
// numbers: the second waits for the first and continues after it.
TEST_P(GstNumberRegister, TwoWorkstationsGiveDistinctConsecutiveNumbers)
{
    bill("A", d(10), "DC-1");
    bill("B", d(20), "DC-2");
    gst::ensureGstNumberTables(s());  // made once, as an upgrade makes them
    auto other = workstation();
    const auto early = options(d(1), d(15)), late = options(d(16), d(30));
    QStringList errors;
    std::mutex guard;
    const auto guarded = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const DbError& e) {
            const std::lock_guard<std::mutex> lock(guard);
            errors << e.text();
        }
    };
    std::thread first([&] {
        guarded([&] {
            Transaction held(s().db());
            gst::runGstUpdate(s(), early);
            QThread::msleep(1200);
            held.commit();
        });
    });
    QThread::msleep(300);
    gst::GstIssued second;
    std::thread next([&] { guarded([&] { second = gst::runGstUpdate(other->session, late); }); });
    first.join();
    next.join();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    if (engine() == Engine::Postgres) {  // SQLite's write lock serialises the two without a key
        EXPECT_FALSE(other->ui.waits.isEmpty());
    }
    EXPECT_EQ(second.ranges, QStringList{"DC27APR24/2"});
    EXPECT_EQ(given(), (QStringList{"A|DC27APR24/1", "B|DC27APR24/2"}));
}

TAMVEX_ON_ENGINES(GstNumberRegister);

}  // namespace tamvex::test::gsttest
