// The work table as the firm statements read it, through the arrangement's WITH clause.
#include <gtest/gtest.h>

#include "core/schema/work_tables/WorkTables.h"
#include "gains/FirmArrangement.h"
#include "support/Engines.h"

namespace tamvex::test {
namespace {

QDate day(int d) { return QDate(2024, 4, 1).addDays(d - 1); }

struct WorkRow {
    const char* client;
    const char* slNo;  // orders the rows read back
    const char* brokType;
    const char* flag;
    int date;  // day number; 0: no date
    qint64 qty;
    double rate;
    int sdate;
    qint64 balQty;
    double badlaRate;
};

// Rows of the work table as the matching leaves them. A parcel's two quantities are kept
// apart so that a side not swapped back shows.
const WorkRow kWorkRows[] = {
    {"C1", "01", "DL", "M", 5, 30, 120.5, 1, 31, 100.25},      // parcel: sold d5 @120.5, bought d1 @100.25
    {"C1", "02", "DL", "D", 0, 0, 0, 2, 70, 101.5},            // stock: bought d2, 70 @101.5 still held
    {"C1", "03", "DL", nullptr, 9, 50, 130, 0, 0, 0},          // unmatched sale d9, 50 @130
    {"C1", "04", "NN", "N", 3, 40, 102.25, 3, 60, 100.0833},   // jobbing day d3
    {"C1", "05", nullptr, "M", 4, 10, 99, 4, 10, 98},          // no brokerage type: no kind
    {"C2", "06", "DL", "M", 6, 5, 200, 2, 5, 190},             // another client
    {"O'BRIEN", "07", "DL", "D", 0, 0, 0, 7, 15, 55.5},        // a client code with a quote
};

// "FLG1 FLG2 BROKTYPE qty@rate date / balqty@badla sdate days" of each row, in TRN_SLNO order.
QStringList arranged(Db& db, const QString& client)
{
    const gains::FirmArrangement firm = gains::firmArrangement(db, client);
    QStringList out;
    for (const Row& r : db.rows(QStringLiteral("WITH %1 SELECT * FROM %2 ORDER BY TRN_SLNO")
                                    .arg(firm.sql, QString::fromLatin1(gains::kFirmRows)),
                                firm.binds)) {
        const auto d = [&](const char* c) {
            return r.isNull(c) ? QStringLiteral("-") : QStringLiteral("d%1").arg(day(1).daysTo(r.date(c)) + 1);
        };
        const auto t = [&](const char* c) { return r.isNull(c) ? QStringLiteral("_") : r.text(c); };
        out << QStringLiteral("%1 %2 %3 %4@%5 %6 / %7@%8 %9 %10")
                   .arg(t("FLG1"), t("FLG2"), t("BROKTYPE"), t("TRN_QTY"), t("TRN_MKTRATE"), d("TRN_DATE"),
                        t("TRN_BALQTY"), t("BADLA_RATE"), d("TRN_SDATE"))
                   .arg(t("DAYS"));
    }
    return out;
}

class FirmArrangementTest : public DbTest {
protected:
    void fill()
    {
        emptyTempTable(db(), kLongTermTempM);
        for (const WorkRow& w : kWorkRows) {
            const auto date = [](int d) { return d ? QVariant(day(d)) : QVariant(); };
            const QVariant days = w.brokType && QString(w.flag) == "M" ? QVariant(qint64(w.date - w.sdate)) : QVariant();
            db().exec(QStringLiteral("INSERT INTO LONGTERMTEMP_M (TRN_SCRIP, TRN_CLIENTCD, TRN_SLNO, BROKTYPE,"
                                     " TRANS_FLAG, TRN_DATE, TRN_QTY, TRN_MKTRATE, TRN_SDATE, TRN_BALQTY, BADLA_RATE,"
                                     " DAYS) VALUES ('S1', :C, :SL, :BT, :F, :D, :Q, :R, :SD, :BQ, :BR, :DAYS)"),
                      {{"C", w.client},
                       {"SL", w.slNo},
                       {"BT", w.brokType ? QVariant(w.brokType) : QVariant()},
                       {"F", w.flag ? QVariant(w.flag) : QVariant()},
                       {"D", date(w.date)},
                       {"Q", w.qty},
                       {"R", w.rate},
                       {"SD", date(w.sdate)},
                       {"BQ", w.balQty},
                       {"BR", w.badlaRate},
                       {"DAYS", days}});
        }
    }
};

TEST_P(FirmArrangementTest, EachKindOfRowLaidOutForTheStatementsClient)
{
    fill();
    const struct {
        const char* what;
        QString client;
        QStringList expected;
    } cases[] = {
        {"parcel swapped back, jobbing as it is, open buy and open sale; other clients and kinds left out",
         "C1",
         {"NW _ DL 31@100.25 d1 / 30@120.5 d5 4", "_ N DL 70@101.5 d2 / 0@0 - _", "_ N DL -50@130 d9 / 0@0 - _",
          "O _ NN 40@102.25 d3 / 60@100.0833 d3 _"}},
        {"another client's parcel", "C2", {"NW _ DL 5@190 d2 / 5@200 d6 4"}},
        {"a client code with a quote is bound", "O'BRIEN", {"_ N DL 15@55.5 d7 / 0@0 - _"}},
        {"a client without rows", "C9", {}},
        {"no client", "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(arranged(db(), c.client).join("\n").toStdString(), c.expected.join("\n").toStdString()) << c.what;
    }
    // The work table itself is read, not changed.
    EXPECT_EQ(db().scalar("SELECT TRN_QTY FROM LONGTERMTEMP_M WHERE TRN_SLNO = '03'").toLongLong(), 50);
}

TEST_P(FirmArrangementTest, ReadsAnEmptyTableBeforeAnyMatchingRun)
{
    // A fresh connection has no work table yet.
    const auto other = source().connect();
    EXPECT_TRUE(arranged(*other, "C1").isEmpty());
}

TAMVEX_ON_ENGINES(FirmArrangementTest);

}  // namespace
}  // namespace tamvex::test
