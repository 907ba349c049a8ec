#include "demo/firms/DemoQzeBranches.h"

#include <QTime>
#include <vector>

#include "core/rules/Postings.h"

#include "core/session/Settings.h"
#include "firms/qze/trial/TrialNet.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

namespace demoqze {
namespace {

QString key(const char* text) { return QString::fromLatin1(text); }

struct Account {
    const char *code, *name, *branch, *group, *groupClient, *bankAc;
};

// Two branches: QZ1BR in net debit (its clients owe more than it holds), QZ2BR in net credit.
const Account kAccounts[] = {
    {"QZ1BR", "QZE BRANCH ONE", "QZ1BR", "Sundry Debtors/Creditors", "QZ1HOLD", nullptr},
    {"QZ2BR", "QZE BRANCH TWO", "QZ2BR", "Sundry Debtors/Creditors", "QZ2HOLD", nullptr},
    {"QZ1HOLD", "QZE BRANCH ONE BANK HOLDER", "QZ1BR", "Sundry Debtors/Creditors", nullptr, "50100099990001"},
    {"QZ2HOLD", "QZE BRANCH TWO BANK HOLDER", "QZ2BR", "Sundry Debtors/Creditors", nullptr, "50100099990002"},
    {"QZ1BRHDFCN", "QZE BRANCH ONE HDFC BANK", "QZ1BR", "Branch Bank Accounts", nullptr, nullptr},
    {"QZ2BRHDFCN", "QZE BRANCH TWO HDFC BANK", "QZ2BR", "Branch Bank Accounts", nullptr, nullptr},
    {"QZ1C01", "QZE ONE CLIENT A", "QZ1BR", "Sundry Debtors/Creditors", nullptr, nullptr},
    {"QZ1C02", "QZE ONE CLIENT B", "QZ1BR", "Sundry Debtors/Creditors", nullptr, nullptr},
    {"QZ1C03", "QZE ONE CLIENT C", "QZ1BR", "Sundry Debtors/Creditors", nullptr, nullptr},
    {"QZ1C04", "QZE ONE CLIENT D", "QZ1BR", "Sundry Debtors/Creditors", nullptr, nullptr},
    {"QZ2C01", "QZE TWO CLIENT A", "QZ2BR", "Sundry Debtors/Creditors", nullptr, nullptr},
    {"QZ2C02", "QZE TWO CLIENT B", "QZ2BR", "Sundry Debtors/Creditors", nullptr, nullptr},
    {"QZ2C03", "QZE TWO CLIENT C", "QZ2BR", "Sundry Debtors/Creditors", nullptr, nullptr},
    {"QZTRLCON", "TRIAL RESPONSE CONTRA", "HO", "Control Accounts", nullptr, nullptr},
    {"QZSETTLE", "QZE BRANCH SETTLEMENT", "HO", "Control Accounts", nullptr, nullptr},
};

// A pair on the client's account: the amount credited to it when positive, the contra
// account taking the other side ("SAD" and "CM1" rows name the client in ETAX_CLIENT).
struct Entry {
    const char* code;
    int daysBack;  // before the last trading day
    const char* segment;
    double amount;
    const char *contra, *narr, *type;
};

const Entry kEntries[] = {
    {"QZ1C01", 3, "NSE", -25000.5, "QZSETTLE", "Bill NSE", "B"},
    {"QZ1C02", 1, "NSE", -12000, "QZSETTLE", "Bill NSE", "B"},
    {"QZ1C03", 1, "BSE", 4000, "QZSETTLE", "Bill BSE", "B"},
    {"QZ1C04", 0, "NFO", -1500, "QZSETTLE", "F&O bill", "B"},
    {"QZ1C04", 30, "NSE", -500, "QZSETTLE", "Op.Bal", "O"},
    {"QZ1C01", 0, "NSE", -2200, "QZSETTLE", "Bill NSE", "B"},
    {"QZ1BR", 3, "NSE", 8000, "QZSETTLE", "Branch capital", "V"},
    {"QZ1BR", 1, "BSE", 2000, "QZSETTLE", "Branch capital", "V"},
    {"QZ1BRHDFCN", 1, "NSE", 6000, "QZSETTLE", "Bank receipt", "V"},
    {"QZ2C01", 1, "NSE", 15000, "QZSETTLE", "Bill NSE", "B"},
    {"QZ2C02", 3, "BSE", -3000, "QZSETTLE", "Bill BSE", "B"},
    {"QZ2C03", 0, "NSE", 2500.25, "QZSETTLE", "Bill NSE", "B"},
    {"QZ2BR", 2, "NSE", 1000, "QZSETTLE", "Branch capital", "V"},
    {"QZ2BRHDFCN", 2, "NSE", 9000, "QZSETTLE", "Bank receipt", "V"},
    {"QZ1C01", 3, "NSE", -5000, "SAD", "Additional deposit", "V"},
    {"QZ2C01", 1, "NSE", -3000, "SAD", "Additional deposit", "V"},
    {"QZ1C02", 1, "NSE", -2500, "CM1", "Client margin", "V"},
    {"QZ1C02", 0, "NFO", -1000, "CM1", "Client margin", "V"},
    {"QZ2C02", 2, "BSE", -750, "CM1", "Client margin", "V"},
};

}  // namespace

qint64 addRows(Db& db, const QString& owner, const QDate& lastDay, const QDate& today)
{
    const auto t = [&](const char* name) { return qualified(owner, key(name)); };
    if (db.first(QStringLiteral("SELECT 1 FROM %1 WHERE PAR_CODE = 'QZ1BR'").arg(t("PARTYMST")))) return 0;
    qint64 rows = 0;
    for (const Account& a : kAccounts)
        rows += db.exec(QStringLiteral("INSERT INTO %1 (PAR_CODE, PAR_NAME, SHORTNM, BRANCHIND, GROUPCODE, GROUPLEVEL1, GROUPCLIENT,"
                                       " ACSTATUS, BANKACNO1, BANKNAME1) VALUES (:C, :N, :C, :B, :G, :G, :GC, 'Enabled', :A, :BN)")
                            .arg(t("PARTYMST")),
                        {{key("C"), key(a.code)}, {key("N"), key(a.name)}, {key("B"), key(a.branch)}, {key("G"), key(a.group)},
                         {key("GC"), a.groupClient ? QVariant(key(a.groupClient)) : QVariant()},
                         {key("A"), a.bankAc ? QVariant(key(a.bankAc)) : QVariant()},
                         {key("BN"), a.bankAc ? QVariant(key("HDFC BANK")) : QVariant()}});
    for (const char* control : {"SAD", "CM1"})
        if (!db.first(QStringLiteral("SELECT 1 FROM %1 WHERE PAR_CODE = :C").arg(t("PARTYMST")), {{key("C"), key(control)}}))
            rows += db.exec(QStringLiteral("INSERT INTO %1 (PAR_CODE, PAR_NAME, SHORTNM, BRANCHIND, GROUPCODE, GROUPLEVEL1, ACSTATUS)"
                                           " VALUES (:C, :N, :C, 'HO', 'Control Accounts', 'Control Accounts', 'Enabled')")
                                .arg(t("PARTYMST")),
                            {{key("C"), key(control)},
                             {key("N"), key(control) == QLatin1String("SAD") ? key("ADDITIONAL DEPOSIT") : key("CLIENT MARGIN")}});
    for (const char* branch : {"QZ1BR", "QZ2BR"})
        if (!db.first(QStringLiteral("SELECT 1 FROM %1 WHERE CODE = :C").arg(t("BRANCHMST")), {{key("C"), key(branch)}}))
            rows += db.exec(QStringLiteral("INSERT INTO %1 (CODE, NAME) VALUES (:C, :N)").arg(t("BRANCHMST")),
                            {{key("C"), key(branch)},
                             {key("N"), key(branch) == QLatin1String("QZ1BR") ? key("QZE BRANCH ONE") : key("QZE BRANCH TWO")}});
    for (const Account& a : kAccounts)
        if (a.bankAc)
            rows += db.exec(QStringLiteral("INSERT INTO %1 (CLIENTCODE, BANKACNO, BANKNAME, AC_TYPE, BANK_MAND, IFCCODE, CHQ_NAME)"
                                           " VALUES (:C, :A, 'HDFC BANK', 'CURRENT', 'Y', 'HDFC0000123', :N)")
                                .arg(t("BANKDETAILS")),
                            {{key("C"), key(a.code)}, {key("A"), key(a.bankAc)}, {key("N"), key(a.name)}});
    std::vector<postings::MoneyPosting> pairs;
    for (const Entry& e : kEntries) {
        postings::MoneyPosting p;
        p.client = key(e.code);
        p.contra = key(e.contra);
        p.amount = e.amount < 0 ? -e.amount : e.amount;
        p.clientSide = e.amount < 0 ? postings::Side::Debit : postings::Side::Credit;
        p.wdate = lastDay.addDays(-e.daysBack);
        p.narr = key(e.narr);
        p.billNo = key("QZEDEMO");
        p.segment = key(e.segment);
        p.exchange = key(e.segment);
        p.trnType = key(e.type);
        pairs.push_back(std::move(p));
    }
    rows += 2 * postings::postMoney(db, owner, pairs, postings::Stamp{key("DEMO"), today, QTime(10, 0), QString()});
    // The currency back office: an opening balance and an entry of a QZ2BR client.
    Catalog catalog(db);
    if (catalog.tableExists(key("CURR"), key("CUPARTYMST")) && catalog.tableExists(key("CURR"), key("CUPARTYMST_FIXES")) &&
        catalog.columnExists(key("CURR"), key("CUPARTYMST_FIXES"), key("OPBAL")) &&
        !db.first(QStringLiteral("SELECT 1 FROM CURR.CUPARTYMST WHERE PAR_CODE = 'QZ2C03'"))) {
        rows += db.exec(QStringLiteral("INSERT INTO CURR.CUPARTYMST (PAR_CODE, PAR_NAME, BRANCHIND, GROUPCODE, GROUPLEVEL1)"
                                       " VALUES ('QZ2C03', 'QZE TWO CLIENT C', 'QZ2BR', 'Sundry Debtors/Creditors', 'Sundry Debtors/Creditors')"));
        rows += db.exec(QStringLiteral("INSERT INTO CURR.CUPARTYMST_FIXES (PARTY_CD, EXCHANGE, OPBAL) VALUES ('QZ2C03', 'NSE', 1200)"));
        rows += db.exec(QStringLiteral("INSERT INTO CURR.PARTYTRN (PARTY_CD, WDATE, VALUE_DATE, NARR, DEBIT, CREDIT, SEGMENT)"
                                       " VALUES ('QZ2C03', :D, :D, 'Currency bill', 0, 300, 'CDS')"),
                        {{key("D"), lastDay.addDays(-1)}});
    }
    // Each client's figures for today and the three days before: its balance, a fund and collateral credit,
    // and the margin it needs.
    int i = 0;
    for (const Account& a : kAccounts) {
        const QString code = key(a.code);
        if (!code.contains(QLatin1String("C0"))) continue;
        ++i;
        for (int back = 0; back < 4; ++back) {
            const double bal = (i % 2 ? 10000.0 : -2500.0) * i + back * 125.5;
            rows += db.exec(QStringLiteral("INSERT INTO %1 (TRADE_DATE, CODE, CMBAL, CMFUND, COM_SEC_CR, PLEDGED_VALUE, EPI_CREDIT,"
                                           " INITMARGIN, MTMVALUE) VALUES (:D, :C, :B, :F, :S, :P, 0, :M, :T)")
                                .arg(t("PCRSETTLE_CM")),
                            {{key("D"), today.addDays(-back)}, {key("C"), code}, {key("B"), bal}, {key("F"), 1500.0 * i},
                             {key("S"), 250.0 * back}, {key("P"), 4000.0}, {key("M"), 6000.0 + 500 * i}, {key("T"), 100.0 * back}});
        }
    }
    return rows;
}

}  // namespace demoqze

qint64 addQzeBranchDemoRows(Db& db, const QString& owner, const QDate& lastDay, const QDate& today)
{
    return demoqze::addRows(db, owner, lastDay, today);
}

void addQzeBranchSettings(Settings& settings)
{
    for (const auto& [k, value] : {std::pair{qze::trial::kContraAccountSetting, "QZTRLCON"}, std::pair{qze::trial::kCurrencyLinkSetting, "CURR"}})
        if (settings.value(QLatin1String(k)).isEmpty()) settings.setValue(QLatin1String(k), QLatin1String(value));
}

}  // namespace tamvex
