// The capital gain statements' fixture: a session whose connection holds the FIFO work table
// filled directly, scrips, rates and bills, and the sheet's rows as text.
#pragma once

#include <QLocale>
#include <optional>

#include "core/SessionFixture.h"
#include "core/schema/work_tables/WorkTables.h"
#include "gains/capgain/LongGrid.h"

namespace tamvex::test {

// A row of LONGTERMTEMP_M.
struct GainRow {
    QString client, scrip, brokType, flag;
    QDate date;  // TRN_DATE
    qint64 qty = 0;
    double mkt = 0;
    QDate sdate;  // TRN_SDATE
    qint64 balQty = 0;
    double badla = 0;
    std::optional<qint64> days;

    // A matched parcel: bought on `buy` at `buyRate`, sold `days` later at `saleRate`.
    static GainRow parcel(const QString& client, const QString& scrip, qint64 qty, double buyRate, const QDate& buy,
                          double saleRate, qint64 days)
    {
        return {client, scrip, "DL", "M", buy.addDays(days), qty, saleRate, buy, qty, buyRate, days};
    }
    static GainRow stock(const QString& client, const QString& scrip, qint64 qty, double rate, const QDate& buy)
    {
        return {client, scrip, "DL", "D", {}, 0, 0, buy, qty, rate, {}};
    }
    static GainRow unmatched(const QString& client, const QString& scrip, qint64 qty, double rate, const QDate& sale)
    {
        return {client, scrip, "DL", {}, sale, qty, rate, {}, 0, 0, {}};
    }
    // A jobbing day: `sold` at `saleRate`, `bought` at `buyRate`.
    static GainRow jobbing(const QString& client, const QString& scrip, const QDate& day, qint64 sold, double saleRate,
                           qint64 bought, double buyRate)
    {
        return {client, scrip, "NN", "N", day, sold, saleRate, day, bought, buyRate, {}};
    }
};

class CapitalGainTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        // Buy and sale dates of the realised block follow the short date format.
        locale_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        ensureTempTable(*s().con1, kLongTermTempM);
        options.from = "01-04-2024";
        options.to = "31-03-2025";
        options.nseSettlement = "NN2025001";
        options.bseSettlement = "BR2025001";
    }
    void TearDown() override
    {
        QLocale::setDefault(locale_);
        SessionDbTest::TearDown();
    }

    static QDate end() { return QDate(2025, 3, 31); }

    void work(const std::vector<GainRow>& rows)
    {
        emptyTempTable(*s().con1, kLongTermTempM);
        for (const GainRow& w : rows) {
            s().con1->exec(
                "INSERT INTO LONGTERMTEMP_M (TRN_CLIENTCD, TRN_SCRIP, BROKTYPE, TRANS_FLAG, TRN_DATE, TRN_QTY, TRN_MKTRATE,"
                " TRN_SDATE, TRN_BALQTY, BADLA_RATE, DAYS) VALUES (:C, :S, :BT, :F, :D, :Q, :R, :SD, :BQ, :BR, :DAYS)",
                {{"C", w.client},
                 {"S", w.scrip},
                 {"BT", w.brokType},
                 {"F", w.flag},
                 {"D", w.date.isValid() ? QVariant(w.date) : QVariant()},
                 {"Q", w.qty},
                 {"R", w.mkt},
                 {"SD", w.sdate.isValid() ? QVariant(w.sdate) : QVariant()},
                 {"BQ", w.balQty},
                 {"BR", w.badla},
                 {"DAYS", w.days ? QVariant(*w.days) : QVariant()}});
        }
    }
    void scrips(const std::vector<std::pair<QString, QString>>& codeNames)
    {
        for (const auto& [code, name] : codeNames)
            db().exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, SH_NAME) VALUES (:C, :N)", {{"C", code}, {"N", name}});
    }
    void closing(const QString& scrip, double rate, const QDate& date, const QString& sett = "NN2025001")
    {
        db().exec("INSERT INTO SYSADM.RATEFILE (RATE_CODE, RDATE, RATE_SETTNO, CLOS) VALUES (:C, :D, :S, :R)",
                  {{"C", scrip}, {"D", date}, {"S", sett}, {"R", rate}});
    }
    void clearing(const QString& scrip, double rate, const QDate& date, const QString& sett = "BR2025001")
    {
        db().exec("INSERT INTO SYSADM.CLGRATE (CLG_SCRIPCD, CDATE, CLG_SETTNO, CLG_RATE) VALUES (:C, :D, :S, :R)",
                  {{"C", scrip}, {"D", date}, {"S", sett}, {"R", rate}});
    }
    void bill(const QString& client, const QDate& date, double brok, double stt, const QVariant& cgst = {})
    {
        db().exec("INSERT INTO SYSADM.DELV100 (CLIENTCD, DELVDATE, DBROK, STTAMT, CGST) VALUES (:C, :D, :B, :S, :G)",
                  {{"C", client}, {"D", date}, {"B", brok}, {"S", stt}, {"G", cgst}});
    }

    // Row r of the sheet: its cells from column 1, "|" between them, empty cells at the end cut.
    static QString line(const gains::StatementSheet& sheet, int r)
    {
        QStringList cells;
        for (int c = 1; c < sheet.cols; ++c) cells << sheet.text(r, c);
        while (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
        return cells.join('|');
    }
    // Rows from `first` to the end, "n: line" for every row that holds text.
    static QString lines(const gains::StatementSheet& sheet, int first = 0)
    {
        QStringList out;
        for (int r = first; r < sheet.rowCount(); ++r)
            if (const QString l = line(sheet, r); !l.isEmpty()) out << QString::number(r) + ": " + l;
        return out.join('\n');
    }
    gains::StatementSheet show() { return gains::showStatement(s(), options); }

    gains::LongGridOptions options;

private:
    QLocale locale_;
};

}  // namespace tamvex::test
