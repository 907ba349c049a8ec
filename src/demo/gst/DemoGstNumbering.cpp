#include "demo/gst/DemoGstNumbering.h"

#include <cmath>

#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/db/numbers/Rounding.h"

namespace tamvex {

namespace {

double gstPaise(double v) { return toPaisa(v); }

struct GstDemoCharge {
    const char* bill;  // bill number ("%1" takes the client's number)
    const char* narr;
    const char* trnType;
    const char* settNo;  // "%1" takes the day as yyMMdd
    const char* scrip;
    double taxable;
};

// One charge of each posting type per client.
const GstDemoCharge kGstDemoCharges[] = {
    {"OTH/AMC/%1", "ANNUAL MAINTENANCE CHARGES", "H", nullptr, nullptr, 500.0},
    {"DC-%1", "DEMAT CHARGES", "D", nullptr, nullptr, 120.0},
    {"PEN/%1", "SHORT MARGIN PENALTY", "P", nullptr, nullptr, 250.0},
    {"CEQ", "CEQ CHARGES", "J", "NZ%1", nullptr, 80.0},
    {nullptr, "F&O CUSTOMER CHARGES", "C", nullptr, "F&O", 60.0},
    {"NINT/%1", "INTEREST ON DEBIT BALANCE", "J", "NINT%1", nullptr, 150.0},
};

}  // namespace

qint64 addGstNumberingDemoData(Db& db, const QString& owner, const QDate& booked, const QDate& day)
{
    const QString ledger = qualified(owner, QStringLiteral("PARTYTRN"));
    if (!day.isValid() || !booked.isValid() ||
        db.first(QStringLiteral("SELECT 1 FROM %1 WHERE VALUE_DATE = :D AND BILLNO LIKE 'OTH/AMC/%' LIMIT 1").arg(ledger),
                 {{QStringLiteral("D"), day}}))
        return 0;
    const auto clients = db.rows(QStringLiteral("SELECT P.PAR_CODE, B.STCODE FROM %1 P JOIN %2 B ON B.CODE = P.BRANCHIND"
                                                " WHERE P.GROUPCODE = 'Sundry Debtors/Creditors' AND P.PAR_CODE LIKE 'C%'"
                                                " ORDER BY P.PAR_CODE LIMIT 6")
                                     .arg(qualified(owner, QStringLiteral("PARTYMST")), qualified(owner, QStringLiteral("BRANCHMST"))));
    if (clients.empty()) return 0;
    qint64 n = 0;
    if (!db.first(QStringLiteral("SELECT 1 FROM %1 WHERE PREFIX = 'AMC'").arg(qualified(owner, QStringLiteral("PREFIX_MST")))))
        n += db.exec(QStringLiteral("INSERT INTO %1 (PREFIX) VALUES ('AMC')").arg(qualified(owner, QStringLiteral("PREFIX_MST"))));
    for (const char* account : {"CGSTPAY", "SGSTPAY"})
        if (!db.first(QStringLiteral("SELECT 1 FROM %1 WHERE PAR_CODE = :C").arg(qualified(owner, QStringLiteral("PARTYMST"))),
                      {{QStringLiteral("C"), QString::fromLatin1(account)}}))
            n += db.exec(QStringLiteral("INSERT INTO %1 (PAR_CODE, PAR_NAME, GROUPCODE, GROUPLEVEL1) VALUES (:C, :N, :G, :G)")
                             .arg(qualified(owner, QStringLiteral("PARTYMST"))),
                         {{QStringLiteral("C"), QString::fromLatin1(account)},
                          {QStringLiteral("N"), QString::fromLatin1(account).left(4) + QStringLiteral(" PAYABLE A/C")},
                          {QStringLiteral("G"), QStringLiteral("Current Liabilities")}});

    qint64 control = db.scalar(QStringLiteral("SELECT MAX(CONTROLNO) FROM %1").arg(ledger)).toLongLong();
    const QString dayText = day.toString(QStringLiteral("yyMMdd"));
    auto rows = db.bulkInsert(ledger, {"PARTY_CD", "WDATE", "VALUE_DATE", "NARR", "DEBIT", "CREDIT", "BILLNO", "SETTNO", "TRN_TYPE",
                                       "SCRIPCD", "CONTROLNO", "ETAX_CLIENT", "GST_TAXABLE_AMT", "P_CGST", "P_SGST",
                                       "DEALING_STATECD"});
    const auto text = [](const char* pattern, const QString& arg) {
        const QString s = QString::fromLatin1(pattern);
        return s.contains(QLatin1String("%1")) ? s.arg(arg) : s;
    };
    auto fo = db.bulkInsert(qualified(owner, QStringLiteral("FOBILL")),
                            {"CLIENTID", "BDATE", "BILLDATE", "EXCHANGE", "BILLNO", "NETAMT", "TOTAL_CHRG", "CGST", "SGST",
                             "DEALING_STATECD"});
    auto cash = db.bulkInsert(qualified(owner, QStringLiteral("DELV100")),
                              {"CLIENTCD", "SETTNO", "BILLNO", "TDATE", "DELVDATE", "BALANCE", "TOTAL_CHRG", "CGST", "SGST",
                               "DEALING_STATECD"});
    int i = 0;
    for (const Row& c : clients) {
        const QString code = c.text(0), state = c.text(1), number = QString::number(++i);
        // A client's charge, its income and its tax rows share a control number.
        const auto post = [&](const QString& bill, const QString& narr, const QString& type, const QString& sett,
                              const QString& scrip, double taxable) {
            const double half = gstPaise(taxable * 0.09);
            ++control;
            rows->add({code, booked, day, narr, gstPaise(taxable + 2 * half), QVariant(), bill, sett, type, scrip, control, QVariant(),
                       taxable, half, half, state});
            rows->add({QStringLiteral("BROKERAGE"), booked, day, narr, QVariant(), taxable, bill, sett, type, scrip, control, code,
                       QVariant(), QVariant(), QVariant(), state});
            for (const char* account : {"CGSTPAY", "SGSTPAY"})
                rows->add({QString::fromLatin1(account), booked, day, QStringLiteral("GST ON ") + narr, QVariant(), half, bill, sett,
                           type, scrip, control, code, QVariant(), half, half, state});
            n += 4;
        };
        for (const GstDemoCharge& k : kGstDemoCharges) {
            if (k.trnType[0] == 'P' && i % 3 != 1) continue;  // a penalty for every third client
            post(text(k.bill, number), QString::fromLatin1(k.narr), QString::fromLatin1(k.trnType), text(k.settNo, dayText),
                 k.scrip ? QString::fromLatin1(k.scrip) : QString(), k.taxable);
        }
        // The bills: an F&O expiry bill and a cash bill of an NH settlement, each with the
        // ledger rows of its bill number.
        const QString fex = QStringLiteral("FEX%1%2").arg(dayText, number), nh = QStringLiteral("NH%1").arg(dayText);
        const QString nhBill = QStringLiteral("NHB%1%2").arg(dayText, number);
        fo->add({code, day, day, QStringLiteral("NFO"), fex, -1500.0 * i, 40.0, 3.6, 3.6, state});
        cash->add({code, nh, nhBill, day, day, 2500.0 * i, 30.0, 2.7, 2.7, state});
        post(fex, QStringLiteral("F&O EXPIRY BILL"), QStringLiteral("B"), QStringLiteral("F"), QString(), 40.0);
        post(nhBill, QStringLiteral("NH SETTLEMENT BILL"), QStringLiteral("B"), nh, QString(), 30.0);
        n += 2;
    }
    rows->finish();
    fo->finish();
    cash->finish();
    return n;
}

}  // namespace tamvex
