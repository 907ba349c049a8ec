// A session over a back office with one NSE station, a settlement, clients with their slab
// lines and brokerage kinds, and unposted institutional trades, for the brokerage run tests;
// the screen opens from the main menu.
#pragma once

#include <QApplication>

#include "core/LoginTestHelpers.h"
#include "support/MenuScreens.h"
#include "support/TableRows.h"
#include "turnover/TurnoverScreens.h"
#include "turnover/brokerage/BrokerageOptions.h"
#include "turnover/brokerage/BrokerageSetup.h"

namespace tamvex::test {

struct Slab {
    const char* client;
    QVariant fixed, min, fixNew, minNew, shareRate;
    QDate from = QDate(2024, 4, 1), to = QDate(2025, 3, 31);
    const char* stn = "NN";
    const char* type = "DL";
    const char* scrip = nullptr;
};

struct Trade {
    const char* client;
    double qty;
    double rate;
    const char* scrip = "S1";
    const char* settNo = "NN2024100";
    QDate date = QDate(2024, 6, 10);
    const char* centre = "I";
    QVariant balQty = {};  // the quantity when empty
    const char* post100 = nullptr;
};

class BrokerageDbTest : public MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerTurnoverScreens(registry); }
    // SetUp adds the firm's parameter row.
    void logInUser(Main& main) override { logInAdministrator(main, false); }
    static constexpr const char* kSett = "NN2024100";

    void SetUp() override
    {
        LoginDbTest::SetUp();
        para();
        s().gCompanyName = QStringLiteral("NAVKAR SHARES LTD");
        s().gUserId = QStringLiteral("ADMIN");
        exec("INSERT INTO SYSADM.STNMAST (STN_CODE, STN_NAME, ACCODE, MEMBERFLAG) VALUES ('N', 'NSE', 'CNSE', 'N')");
        settlement(kSett, QDate(2024, 6, 10));
        brokerage::ensureBrokerageColumns(s());
    }
    void exec(const QString& sql, const Binds& binds = {}) { db().exec(sql, binds); }
    void settlement(const QString& settNo, const QDate& from)
    {
        exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM, PERIODTO, PAYINDATE, PAYOUTDATE) VALUES (:S, :F, :F, :F, :F)",
             {{"S", settNo}, {"F", from}});
    }
    // A client; its brokerage kind in STAXFILE for NSE unless `kind` is null.
    void client(const QString& code, const char* kind = "C", const QVariant& slabGroup = {}, const QVariant& upToDec = {})
    {
        exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, BROKSLABID, CAPBROKUPTODEC) VALUES (:C, :C, :G, :D)",
             {{"C", code}, {"G", slabGroup}, {"D", upToDec}});
        if (kind)
            exec("INSERT INTO SYSADM.STAXFILE (CLIENTCD, STATION, BROKERAGE) VALUES (:C, 'N', :K)",
                 {{"C", code}, {"K", QString::fromLatin1(kind)}});
    }
    void slab(const Slab& l)
    {
        exec("INSERT INTO SYSADM.SLABMAST (SLB_CLIENTCD, SLB_SCRIPCD, SLB_STN, SLB_BROKTYPE, SLB_FIXEDBRK, SLB_MINBROK,"
             " FIXBROK_NEW, FIXMIN_NEW, SHARERATE, DATEFR, DATETO) VALUES (:C, :SC, :STN, :T, :F, :M, :FN, :MN, :SR, :DF, :DT)",
             {{"C", l.client}, {"SC", l.scrip ? QVariant(l.scrip) : QVariant()}, {"STN", l.stn}, {"T", l.type},
              {"F", l.fixed}, {"M", l.min}, {"FN", l.fixNew}, {"MN", l.minNew}, {"SR", l.shareRate}, {"DF", l.from},
              {"DT", l.to}});
    }
    // A trade as the clearing import leaves it: brokerage of its own, type "NN".
    void trade(const Trade& t, const QString& table = QStringLiteral("TRNMAST"))
    {
        exec(QStringLiteral("INSERT INTO SYSADM.%1 (TRN_CLIENTCD, TRN_SCRIP, TRN_SYMBOL, TRN_SERIES, TRN_DATE, TRN_SETTNO,"
                            " TRN_DELVSETTNO, TRN_QTY, TRN_BALQTY, TRN_MKTRATE, TRN_NETRATE, TRN_BROK, BROKROUND, TRN_BROKTYPE,"
                            " TRN_CENTRE, POST100, TRN_TRNTYPE) VALUES (:C, :SC, :SC, 'EQ', :D, :S, :S, :Q, :B, :R, :R, 9, 0.09, 'NN',"
                            " :CE, :P, 'N')")
                 .arg(table),
             {{"C", t.client}, {"SC", t.scrip}, {"D", t.date}, {"S", t.settNo}, {"Q", t.qty},
              {"B", t.balQty.isValid() ? t.balQty : QVariant(t.qty)}, {"R", t.rate},
              {"CE", t.centre ? QVariant(t.centre) : QVariant()}, {"P", t.post100 ? QVariant(t.post100) : QVariant()}});
    }
    // "BROKROUND|TRN_NETRATE|TRN_BROK|BROKRECAL" of the client's trade in the scrip (NULL as "~").
    QString priced(const QString& client, const QString& scrip, const QString& table = QStringLiteral("TRNMAST"))
    {
        const auto rows = db().rows(QStringLiteral("SELECT BROKROUND, TRN_NETRATE, TRN_BROK, BROKRECAL, TRN_BROKTYPE FROM SYSADM.%1"
                                                   " WHERE TRN_CLIENTCD = :C AND TRN_SCRIP = :S")
                                        .arg(table),
                                    {{"C", client}, {"S", scrip}});
        if (rows.size() != 1) return QStringLiteral("<%1 rows>").arg(rows.size());
        const Row& r = rows[0];
        const auto n = [&](int i, int d) { return r.isNull(i) ? QStringLiteral("~") : QString::number(r.num(i), 'f', d); };
        return QStringList{n(0, 3), n(1, 4), n(2, 2), r.isNull(3) ? QStringLiteral("~") : r.text(3)}.join(QLatin1Char('|'));
    }
    brokerage::SettlementOptions settlementOptions(const QString& settNo = QLatin1String(kSett))
    {
        brokerage::SettlementOptions o;
        o.settNo = settNo;
        o.slabDate = QDate(2024, 6, 10);
        o.type = brokerage::BrokerageType::Delivery;
        return o;
    }
    // Every row of the trade book and the summary, to compare before and after a run.
    QStringList books()
    {
        return tableRows(db(), "SELECT TRN_CLIENTCD, TRN_SCRIP, TRN_QTY, BROKROUND, TRN_NETRATE, TRN_BROK, BROKRECAL, TRN_BROKTYPE"
                               " FROM SYSADM.TRNMAST ORDER BY TRN_CLIENTCD, TRN_SCRIP, TRN_QTY") +
               tableRows(db(), "SELECT TRN_CLIENTCD, TRN_SCRIP, TRN_QTY, TRN_BROK FROM SYSADM.TRNMAST_SUMM"
                               " ORDER BY TRN_CLIENTCD, TRN_SCRIP, TRN_QTY");
    }
};

}  // namespace tamvex::test
