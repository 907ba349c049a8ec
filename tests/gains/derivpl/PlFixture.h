// The profit and loss fixture: F&O and currency trades, closing prices, margin dates and bills
// built in code, and the sheet's rows as text.
#pragma once

#include <QLocale>

#include "core/SessionFixture.h"
#include "gains/derivpl/PlReport.h"

namespace tamvex::test {

struct PlTrade {
    QString client;
    QDate day;
    QString status = QStringLiteral("11");
    QString instrument = QStringLiteral("FUTIDX");
    QString symbol = QStringLiteral("NIFTY");
    QString contract = QStringLiteral("FUTIDXNIFTY");
    QVariant strike;
    QVariant optionType = QStringLiteral("FX");
    double qty = 0;
    double price = 0;
    QString exchange = QStringLiteral("NFO");
    double multiplier = 1;
    QVariant refPrice;
    double brok = 0;
};

class PlTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        locale_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        s().gCurrLink = "CURR";
        s().gCurrDbUser = "CURR";
        o.from = "01-04-2024";
        o.to = "30-04-2024";
        o.closeDate = "30-04-2024";
        printed = QDateTime(QDate(2024, 6, 15), QTime(10, 30));
    }
    void TearDown() override
    {
        QLocale::setDefault(locale_);
        SessionDbTest::TearDown();
    }

    void party(const QString& code, const QString& name, bool currency = false)
    {
        db().exec(QStringLiteral("INSERT INTO %1 (PAR_CODE, PAR_NAME) VALUES (:C, :N)")
                      .arg(currency ? "CURR.CUPARTYMST" : "SYSADM.PARTYMST"),
                  {{"C", code}, {"N", name}});
    }
    // Into FOTRNMAST_SUMM and FOTRNMAST, or the currency book.
    void trade(const PlTrade& t, bool currency = false)
    {
        const QStringList tables = currency ? QStringList{"CURR.CUTRNMAST"} : QStringList{"SYSADM.FOTRNMAST_SUMM", "SYSADM.FOTRNMAST"};
        for (const QString& table : tables)
            db().exec(QStringLiteral("INSERT INTO %1 (CLIENTCODE, TRADE_DATE, TRADESTATUS, INSTRUMENT_TYPE, SYMBOL, SECURITYNAME,"
                                     " EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, TRN_QTY, TRADEPRICE, EXCHANGE, MULTIPLIER, TRN_BROK%2)"
                                     " VALUES (:C, :D, :ST, :I, :S, :N, :E, :K, :O, :Q, :P, :X, :M, :B%3)")
                          .arg(table, currency ? ", REF_PRICE" : "", currency ? ", :R" : ""),
                      {{"C", t.client},
                       {"D", t.day},
                       {"ST", t.status},
                       {"I", t.instrument},
                       {"S", t.symbol},
                       {"N", t.contract},
                       {"E", QDate(2024, 5, 30)},
                       {"K", t.strike},
                       {"O", t.optionType},
                       {"Q", t.qty},
                       {"P", t.price},
                       {"X", t.exchange},
                       {"M", t.multiplier},
                       {"B", t.brok},
                       {"R", t.refPrice}});
    }
    void price(const QString& contract, const QDate& day, double close, const QVariant& strike = {},
               const QVariant& optionType = {}, const QString& exchange = "NFO", bool currency = false)
    {
        db().exec(QStringLiteral("INSERT INTO %1 (WDATE, EXCHANGE, CONTNAME, STRIKEPRICE, OPTIONTYPE, CLOSPRICE)"
                                 " VALUES (:D, :X, :N, :K, :O, :P)")
                      .arg(currency ? "CURR.CUDAILYPRICE" : "SYSADM.FODAILYPRICE"),
                  {{"D", day}, {"X", exchange}, {"N", contract}, {"K", strike}, {"O", optionType}, {"P", close}});
    }
    void margin(const QDate& day, bool currency = false)
    {
        db().exec(QStringLiteral("INSERT INTO %1 (WDATE, CLIENTCD) VALUES (:D, 'X')").arg(currency ? "CURR.CUMARGIN" : "SYSADM.FOMARGIN"),
                  {{"D", day}});
    }
    struct Bill {
        double brok = 0, stt = 0, stamp = 0, nsetax = 0, tax1 = 0, tax2 = 0, tax3 = 0, cgst = 0, sgst = 0, igst = 0, utt = 0;
    };
    void bill(const QString& client, const QDate& day, const Bill& b, bool currency = false)
    {
        db().exec(QStringLiteral("INSERT INTO %1 (CLIENTID, BDATE, BROK, %2 STAMP, NSETAX, TAX1, TAX2, TAX3, CGST, SGST, IGST, UTT)"
                                 " VALUES (:C, :D, :B, %3 :SD, :N, :T1, :T2, :T3, :CG, :SG, :IG, :UT)")
                      .arg(currency ? "CURR.CUBILL" : "SYSADM.FOBILL", currency ? "" : "STTAMT,", currency ? "" : ":STT,"),
                  {{"C", client}, {"D", day}, {"B", b.brok}, {"STT", b.stt}, {"SD", b.stamp}, {"N", b.nsetax}, {"T1", b.tax1},
                   {"T2", b.tax2}, {"T3", b.tax3}, {"CG", b.cgst}, {"SG", b.sgst}, {"IG", b.igst}, {"UT", b.utt}});
    }

    gains::PlSheet pl() { return gains::showProfitLoss(s(), o, gains::TaxCaptions{}, printed); }
    gains::PlSheet conf() { return gains::ShowConfirmation(s(), o, printed); }

    // Row r: its cells from column 1, "|" between them, empty cells at the end cut.
    static QString line(const gains::PlSheet& sheet, int r)
    {
        QStringList cells;
        for (int c = 1; c < sheet.cols; ++c) cells << sheet.text(r, c);
        while (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
        return cells.join('|');
    }
    // The data rows (below a caption row, above "Client Net :") of every client.
    static QStringList dataRows(const gains::PlSheet& sheet)
    {
        QStringList out;
        bool in = false;
        for (int r = 1; r < sheet.rowCount(); ++r) {
            const QString first = sheet.text(r, 1);
            if (first == "EXCHANGE") {
                in = true;
                continue;
            }
            if (first == "Client Net :") in = false;
            if (in) out << line(sheet, r);
        }
        return out;
    }
    // The amount beside a caption of the total rows, the first block after row `from`.
    static QString total(const gains::PlSheet& sheet, const QString& caption, int from = 1)
    {
        for (int r = from; r < sheet.rowCount(); ++r)
            if (sheet.text(r, 1) == caption) return sheet.text(r, 2);
        return "(none)";
    }

    gains::PlOptions o;
    QDateTime printed;

private:
    QLocale locale_;
};

}  // namespace tamvex::test
