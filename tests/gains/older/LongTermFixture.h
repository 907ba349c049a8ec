// SYSADM.LONGTERM rows put in and read back as texts, for the tests of the older operations.
#pragma once

#include <QStringList>
#include <vector>

#include "core/SessionFixture.h"
#include "gains/older/LongTermTables.h"

namespace tamvex::test {

// Day n of April 2024.
inline QDate ltDay(int n) { return QDate(2024, 4, 1).addDays(n - 1); }

// A row of LONGTERM: client, scrip, day, signed quantity, rate, type, flag.
struct LtRow {
    const char* client;
    const char* scrip;
    int day;
    qint64 qty;
    double rate;
    const char* brokType = "DL";
    const char* flag = nullptr;
};

class LongTermTest : public SessionDbTest {
protected:
    void put(const std::vector<LtRow>& rows)
    {
        gains::ensureLongTermTables(db());
        for (const LtRow& r : rows)
            db().exec("INSERT INTO SYSADM.LONGTERM (TRN_CLIENTCD, TRN_SCRIP, TRN_DATE, TRN_QTY, TRN_MKTRATE, BROKTYPE,"
                      " TRANS_FLAG) VALUES (:C, :S, :D, :Q, :R, :B, :F)",
                      {{"C", r.client},
                       {"S", r.scrip},
                       {"D", ltDay(r.day)},
                       {"Q", r.qty},
                       {"R", r.rate},
                       {"B", r.brokType ? QVariant(r.brokType) : QVariant()},
                       {"F", r.flag ? QVariant(r.flag) : QVariant()}});
    }

    // "C1 S1 DL M 40@10 d1 / 40@12 d5 4": client, scrip, type, flag, quantity@rate, day /
    // TRN_BALQTY@BADLA_RATE, TRN_SDATE, DAYS ("_" empty), sorted.
    QStringList rows(const QString& table = QStringLiteral("SYSADM.LONGTERM"))
    {
        QStringList out;
        for (const Row& r : db().rows(QStringLiteral("SELECT * FROM %1").arg(table))) {
            const auto t = [&](const char* c) { return r.isNull(c) ? QStringLiteral("_") : r.text(c); };
            const auto d = [&](const char* c) {
                return r.isNull(c) ? QStringLiteral("_") : QStringLiteral("d%1").arg(ltDay(1).daysTo(r.date(c)) + 1);
            };
            out << QStringLiteral("%1 %2 %3 %4 %5@%6 %7 / %8@%9 %10 %11")
                       .arg(t("TRN_CLIENTCD"), t("TRN_SCRIP"), t("BROKTYPE"), t("TRANS_FLAG"), t("TRN_QTY"), t("TRN_MKTRATE"),
                            d("TRN_DATE"), t("TRN_BALQTY"), t("BADLA_RATE"))
                       .arg(d("TRN_SDATE"), t("DAYS"));
        }
        out.sort();
        return out;
    }

    static QStringList sorted(QStringList l)
    {
        l.sort();
        return l;
    }
};

}  // namespace tamvex::test
