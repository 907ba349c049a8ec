#include "demo/gst/DemoGstReports.h"

#include <cmath>
#include <map>

#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/db/Sequences.h"
#include "platform/db/numbers/Rounding.h"

namespace tamvex {

namespace {

struct GstReportDemoCharge {
    const char* bill;    // BILLNO
    const char* prefix;  // CBILLNO of an "OTH" bill
    const char* trnType;
    const char* scrip;
    const char* narr;
    double taxable;
};

const GstReportDemoCharge kGstReportDemoCharges[] = {
    {"TXN", nullptr, "C", nullptr, "CLEARING CHARGES", 250.0},
    {"PLG", nullptr, "C", nullptr, "PLEDGE CHARGES", 40.0},
    {"MP", nullptr, "P", "PEN", "MARGIN SHORTAGE PENALTY", 1200.0},
    {"PHY", nullptr, nullptr, nullptr, "DELIVERY BROKERAGE", 85.5},
    {"PRPLG", nullptr, nullptr, nullptr, "PLEDGE-REPLEDGE CHARGES", 30.0},
    {"OTH", "DP", nullptr, nullptr, "DP CHARGES", 23.6},
    {"OTH", "AMC", nullptr, nullptr, "ACCOUNT MAINTENANCE CHARGES", 400.0},
};

double gstDemoPaise(double v) { return toPaisa(v); }

}  // namespace

qint64 addGstReportsDemoRows(Db& db, const QString& owner, const std::vector<QDate>& days)
{
    if (days.empty()) return 0;
    const auto t = [&](const char* name) { return qualified(owner, QString::fromLatin1(name)); };
    qint64 n = 0;
    n += db.exec(QStringLiteral("INSERT INTO %1 (PREFIX, DES) VALUES ('DP', 'DP CHARGES'), ('AMC', 'ACCOUNT MAINTENANCE CHARGES')")
                     .arg(t("PREFIX_MST")));
    n += db.exec(QStringLiteral("UPDATE %1 SET GSTIN = '27AAACM1234K1Z5'").arg(t("PARAMETERS")));
    n += db.exec(QStringLiteral("UPDATE %1 SET BRGSTIN = CONCAT(STCODE, 'AAACM1234K1Z5') WHERE STCODE IS NOT NULL").arg(t("BRANCHMST")));

    // Clients with their branch and states; the dealing state is the branch's.
    const std::vector<Row> clients = db.rows(
        QStringLiteral("SELECT P.PAR_CODE, P.BRANCHIND, NVL(P.GSTSTATECODE, B.STCODE), B.STCODE FROM %1 P JOIN %2 B ON B.CODE = P.BRANCHIND"
                       " WHERE P.GROUPCODE = 'Sundry Debtors/Creditors' AND P.PAR_CODE LIKE 'C%' AND P.ACSTATUS IS NULL"
                       " AND B.STCODE IS NOT NULL ORDER BY P.PAR_CODE LIMIT 10")
            .arg(t("PARTYMST"), t("BRANCHMST")));
    if (clients.empty()) return n;
    const std::vector<QDate> dates{days.back()};

    auto ledger = db.bulkInsert(t("PARTYTRN"), {"PARTY_CD", "WDATE", "VALUE_DATE", "BILLNO", "CBILLNO", "TRN_TYPE", "SCRIPCD", "NARR",
                                                "DEBIT", "CREDIT", "CONTROLNO", "ETAX_CLIENT", "BRCODE", "GST_TAXABLE_AMT", "P_CGST",
                                                "P_SGST", "P_IGST", "P_UTT", "CLIENT_STATECD", "DEALING_STATECD", "GSTBILLNO",
                                                "GSTNO", "GSTREG_NO"});
    auto currency = db.bulkInsert(QStringLiteral("CURR.PARTYTRN"),
                                  {"PARTY_CD", "WDATE", "BILLNO", "CBILLNO", "NARR", "CREDIT", "GST_TAXABLE_AMT", "P_CGST", "P_SGST",
                                   "P_IGST", "P_UTT", "INVNO", "CLIENT_STATECD", "DEALING_STATECD", "GSTREG_NO"});
    auto vouchers = db.bulkInsert(t("HSN_VOUCHER"), {"WDATE", "CLIENTCD", "INVNO", "NETAMT", "CONTRA_AMT", "GST_AMT", "CLIENT_STATE",
                                                     "DEALING_STATE", "PRD_TYPE", "HSNCODE", "VERIFY", "REP_TYPE"});
    const std::vector<qint64> controls =
        sequences::nextvals(db, owner, QStringLiteral("SYSDBSEQUENCE"), qint64(dates.size() * std::size(kGstReportDemoCharges) * 2));
    size_t next = 0;
    for (const QDate& day : dates) {
        const QString month = day.toString(QStringLiteral("MMMyy")).toUpper();
        std::map<QString, int> serial;  // per dealing state, as the numbering counts
        for (size_t k = 0; k < std::size(kGstReportDemoCharges); ++k) {
            const GstReportDemoCharge& c = kGstReportDemoCharges[k];
            for (size_t j = 0; j < 2; ++j) {
                const Row& cl = clients[(k * 2 + j) % clients.size()];
                const QString code = cl.text(0), branch = cl.text(1), clientState = cl.text(2), dealing = cl.text(3);
                const bool inState = clientState == dealing;
                const double taxable = c.taxable + double(j) * 10.0;
                const double half = gstDemoPaise(taxable * 0.09), whole = gstDemoPaise(taxable * 0.18);
                const double total = gstDemoPaise(taxable + (inState ? 2 * half : whole));
                const QString bill = QStringLiteral("%1%2").arg(QLatin1String(c.bill)).arg(day.toString(QStringLiteral("ddMM")) + QString::number(k));
                const int no = ++serial[dealing];
                const QString gstBill = QStringLiteral("N%1%2/%3").arg(dealing, month).arg(no);
                const QVariant prefix = c.prefix ? QVariant(QString::fromLatin1(c.prefix)) : QVariant();
                const QVariant trn = c.trnType ? QVariant(QString::fromLatin1(c.trnType)) : QVariant();
                const QVariant scrip = c.scrip ? QVariant(QString::fromLatin1(c.scrip)) : QVariant();
                const qint64 control = controls[next++];
                // The client's debit carries the invoice; the contra credit is booked for the client.
                ledger->add({code, day, day, bill, prefix, trn, scrip, QString::fromLatin1(c.narr), total, 0.0, control, QVariant(),
                             branch, taxable, inState ? half : 0.0, inState ? half : 0.0, inState ? 0.0 : whole, 0.0, clientState,
                             dealing, gstBill, qint64(no), QVariant()});
                ledger->add({QStringLiteral("BROKERAGE"), day, day, bill, prefix, trn, scrip, QString::fromLatin1(c.narr), 0.0, total,
                             control, code, branch, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), clientState, dealing,
                             gstBill, qint64(no), QVariant()});
                n += 2;
                if (k == 0) {
                    currency->add({code, day, QStringLiteral("OTH") + day.toString(QStringLiteral("ddMM")) + QString::number(j),
                                   QStringLiteral("DP"), QStringLiteral("CURRENCY DP CHARGES"), taxable, taxable, inState ? half : 0.0,
                                   inState ? half : 0.0, inState ? 0.0 : whole, 0.0, QStringLiteral("CUR/%1/%2").arg(month).arg(j + 1),
                                   clientState, dealing, QVariant()});
                    const char* type = j == 0 ? "SALE" : "PUR";
                    vouchers->add({day, code, QStringLiteral("HSN/%1/%2").arg(month).arg(j + 1), total, taxable,
                                   gstDemoPaise(total - taxable), clientState, dealing, QStringLiteral("SERVICES"), QStringLiteral("997152"),
                                   QStringLiteral("Y"), QString::fromLatin1(type)});
                    n += 2;
                }
            }
        }
    }
    ledger->finish();
    currency->finish();
    vouchers->finish();
    return n;
}

}  // namespace tamvex
