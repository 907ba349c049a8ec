// The securities runs' shared results of a date: a run replaces that date alone, and two
// workstations replacing one date at once leave one set of rows.
#include <QThread>
#include <thread>

#include "core/SessionFixture.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/shared_tables/SecuritiesTables.h"
#include "securities/DateResults.h"

namespace tamvex::test {
namespace {

const QDate kDay(2026, 12, 11);
const QDate kOtherDay(2026, 12, 10);

class DateResultsTest : public SessionDbTest {
protected:
    // One T5 run of `day`: its debits and parts replaced by `count` clients marked by `run`,
    // the transaction held open for `holdMs` before the commit.
    static void t5Run(Session& s, const QDate& day, const QString& run, int count, int holdMs = 0)
    {
        Db& db = s.db();
        Transaction tx(db);
        RowReplace replace(s, {QStringLiteral("T5 Debit Calc"), runDateText(day)});
        replaceT5DebitRange(s, replace, day);
        for (int i = 0; i < count; ++i) {
            const Binds binds{{"D", day}, {"C", run + QString::number(i)}, {"V", -100.0 * (i + 1)}};
            db.exec("INSERT INTO SYSADM.T5DEBIT_RANGE (TDATE, CODE, T5_DEBIT) VALUES (:D, :C, :V)", binds);
            db.exec("INSERT INTO SYSADM.T5DEBIT_DETAIL_RANGE (TDATE, CODE, SCRIP, T5_DEBIT) VALUES (:D, :C, 'Opening', :V)",
                    binds);
        }
        QThread::msleep(quint64(holdMs));
        tx.commit();
    }

    QStringList codes(const QString& table, const QDate& day)
    {
        QStringList out;
        Result r = db().query(QStringLiteral("SELECT CODE FROM SYSADM.%1 WHERE TDATE = :D ORDER BY CODE").arg(table), {{"D", day}});
        while (r.next()) out << r.row().text(0);
        return out;
    }
};

TEST_P(DateResultsTest, TwoWorkstationsReplacingOneDateKeepOneSet)
{
    t5Run(s(), kOtherDay, "OLD", 2);
    t5Run(s(), kDay, "OLD", 3);
    auto other = workstation();
    std::string errors[2];
    std::thread a([&] {
        try {
            t5Run(s(), kDay, "A", 20, 1500);
        } catch (const std::exception& e) {
            errors[0] = e.what();
        }
    });
    QThread::msleep(200);
    std::thread b([&] {
        try {
            t5Run(other->session, kDay, "B", 10);
        } catch (const std::exception& e) {
            errors[1] = e.what();
        }
    });
    a.join();
    b.join();
    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(errors[1], "");
    for (const char* table : {"T5DEBIT_RANGE", "T5DEBIT_DETAIL_RANGE"}) {
        SCOPED_TRACE(table);
        const QStringList day = codes(table, kDay);
        ASSERT_EQ(day.size(), 10);
        EXPECT_TRUE(day.filter(QRegularExpression("^B")).size() == 10) << day.join(",").toStdString();
        EXPECT_EQ(codes(table, kOtherDay), QStringList({"OLD0", "OLD1"}));  // another date is not touched
    }
    EXPECT_FALSE(other->ui.waits.isEmpty());
}

TEST_P(DateResultsTest, AllocationKindsAndEarlyPayinDatesAreReplacedAlone)
{
    ensureTable(s(), kDematAllocation);
    ensureTable(s(), kEarlyPayin);
    for (const auto& [day, type] : {std::pair{kDay, "B"}, {kDay, "T_S"}, {kOtherDay, "T_S"}})
        db().exec("INSERT INTO SYSADM.DEMAT_ALLOCATION (WDATE, CLIENTCD, TYPE) VALUES (:D, 'C1', :T)", {{"D", day}, {"T", type}});
    for (const QDate& day : {kDay, kOtherDay})
        db().exec("INSERT INTO SYSADM.EARLY_PAYIN (DDATE, SETTNO, CODE) VALUES (:D, 'NN2401', 'C1')", {{"D", day}});
    const auto allocation = [&] {
        QStringList out;
        Result r = db().query("SELECT WDATE, TYPE FROM SYSADM.DEMAT_ALLOCATION ORDER BY WDATE, TYPE");
        while (r.next()) out << r.row().date(0).toString("dd") + r.row().text(1);
        return out;
    };

    Transaction tx(s().db());
    RowReplace replace(s(), {QStringLiteral("Calc-Final"), runDateText(kDay)});
    EXPECT_EQ(replaceDematAllocation(s(), replace, kDay, "T_S"), 1);
    tx.commit();
    EXPECT_EQ(allocation(), QStringList({"10T_S", "11B"}));

    Transaction tx2(s().db());
    RowReplace replace2(s(), {QStringLiteral("Calculation-1"), runDateText(kDay)});
    EXPECT_EQ(replaceDematAllocation(s(), replace2, kDay), 1);
    EXPECT_EQ(replaceEarlyPayin(s(), replace2, kOtherDay), 1);
    tx2.commit();
    EXPECT_EQ(allocation(), QStringList({"10T_S"}));
    EXPECT_EQ(db().scalar("SELECT DDATE FROM SYSADM.EARLY_PAYIN").toDate(), kDay);
}

TAMVEX_ON_ENGINES(DateResultsTest);

}  // namespace
}  // namespace tamvex::test
