#include "supervision/report/statement/Statement.h"

#include <cmath>

#include "core/rules/ReplaceRows.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/numbers/Rounding.h"
#include "platform/ui/DisplayFormat.h"
#include "supervision/report/ReportTables.h"

namespace tamvex::supv {

namespace statement_text {

struct ItemText {
    const char* number;
    const char* code;
    const char* caption;
};

const ItemText kItems[12] = {
    {"1", "A",
     "Total of day end balance in all Client Bank Accounts ( In Rs.)"},
    {"2", "B1",
     "Collateral deposited with exchanges in form of Cash and Cash Equivalents (In Rs.)"},
    {"3", "B2",
     "Collateral deposited with clearing member in form of Cash and Cash Equivalents (In Rs.)  "},
    {"4", "C",
     "Total Credit Balance of all clients ( In Rs.)  "},
    {"5", "D",
     "Total debit balance of all clients ( In Rs.)"},
    {"6", "E1",
     "Value of own securities deposited as collateral with Clearing corporation  ( In Rs.) "},
    {"7", "E2",
     "Value of Own Securities Deposited as Collateral with Clearing Member  ( In Rs.) "},
    {"8", "F",
     "Value of Bank Guarantee ( In Rs.) "},
    {"9", "P",
     "Proprietary margin Obligation  ( In Rs.) "},
    {"10", "MC",
     "Margin utilized for positions of Credit Balance Clients  ( In Rs.)"},
    {"11", "MF1",
     "Free/unblocked  Collateral deposited with Clearing corporation ( In Rs.)"},
    {"12", "MF2",
     "Free/unblocked  Collateral deposited with Clearing Member ( In Rs.)"},
};
const ItemText kScenarios[4] = {
    {"", "G=(A+B)-C",
     "Amount of funds of one client used for another client. No Violation is Positive. (Funds in banks and with CC/CM should be more than creditors)      "},
    {"", "H=|G|-|D|",
     "Amount of fund used for own purpose (In Rs.). No Violation if Positive (Funds in banks and with CC/CM after reducing Creditors and Debtors are own funds available for PRO Trading. This should be positive.)       "},
    {"", "I=P-(G+E+F)",
     "Funds of clients used for Margin obligation of proprietary trading. No Violation if Negative (Net funds in Banks/CC/CM after reducing Creditors + Pledged own stock + bank funding, should be more than Proprietory Margin)     "},
    {"", "J=B-(MC+MF)",
     "Funds of credit balance clients used for Margin obligations of debit balance clients and proprietary trading. No Violation if Negative. (Free balance with CC/CM should always be more than Free balance of Creditors with CC/CM. Free balance of Creditors with CC/CM = Creditors - Banks - Margin on Creditors)       "},
};

const char* const kTitlePart = "ESR(Vevevedd Supervision Report)";

qint64 paise(double v) { return wholePaise(v); }

// "0.00": two decimals, no grouping, a minus sign only when negative.
QString money(qint64 p)
{
    const qint64 a = p < 0 ? -p : p;
    return QStringLiteral("%1%2.%3").arg(p < 0 ? QStringLiteral("-") : QString()).arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

// One sum over the date's lines: the rows of a kind (and code side) totalled.
QString total(const QString& condition, const QString& value = QStringLiteral("AMT"))
{
    return QStringLiteral("NVL(SUM(CASE WHEN %1 THEN %2 END), 0)").arg(condition, value);
}

QString collateral(const char* kind, bool corvel)
{
    const QString k = QStringLiteral("DETAIL = '%1'").arg(QLatin1String(kind));
    const QString hash = QStringLiteral("ABS(%1)").arg(total(k + QStringLiteral(" AND CODE = '#'")));
    const QString accounts = total(k + QStringLiteral(" AND CODE <> '#'"));
    return hash + (corvel ? QStringLiteral(" + (0 - %1)").arg(accounts) : QStringLiteral(" + ABS(%1)").arg(accounts));
}

}  // namespace statement_text

const QStringList& statementItemCodes()
{
    static const QStringList codes = [] {
        QStringList c;
        for (const auto& item : statement_text::kItems) c << QString::fromLatin1(item.code);
        return c;
    }();
    return codes;
}

Scenarios statementScenarios(const StatementItems& items)
{
    using statement_text::paise;
    const qint64 a = paise(items.a()), b = paise(items.b1()) + paise(items.b2()), c = paise(items.c()),
                 d = paise(items.d()), e = paise(items.e1()) + paise(items.e2()), f = paise(items.f()),
                 p = paise(items.p()), mc = paise(items.mc()), mf = paise(items.mf1()) + paise(items.mf2());
    const qint64 g = a + b - c;
    Scenarios s;
    s.g = double(g) / 100;
    if (g < 0) {
        s.h = double(std::llabs(g) - std::llabs(d)) / 100;
        s.i = double(p - (e + f)) / 100;
        s.j = double(b - (mc + mf)) / 100;
    } else {
        s.i = double(p - (g + e + f)) / 100;
        s.j = double(c - a - (mc + mf)) / 100;
    }
    return s;
}

StatementItems statementSums(Session& session, const QDate& date)
{
    using statement_text::collateral;
    using statement_text::total;
    ensureTable(session, kTrialList);
    const bool corvel = session.companyLike(QStringLiteral("CORVE"));
    const QString sums[12] = {
        QStringLiteral("0 - %1").arg(total(QStringLiteral("DETAIL IN ('CLIENT', 'SETTLEMENT', 'FDR')"))),
        collateral("COL-CC", corvel),
        QStringLiteral("ABS(%1)").arg(collateral("COL-CM", corvel)),
        total(QStringLiteral("DETAIL = 'Net Debtors/Creditors Summary' AND AMT > 0")),
        total(QStringLiteral("DETAIL = 'Net Debtors/Creditors Summary' AND AMT < 0"), QStringLiteral("ABS(AMT)")),
        QStringLiteral("ABS(%1)").arg(total(QStringLiteral("DETAIL = 'SEC-CC'"))),
        QStringLiteral("ABS(%1)").arg(total(QStringLiteral("DETAIL = 'SEC-CM'"))),
        QStringLiteral("ABS(%1)").arg(total(QStringLiteral("DETAIL = 'BG'"))),
        total(QStringLiteral("DETAIL LIKE 'Pro Margin%'"), QStringLiteral("ABS(AMT)")),
        total(QStringLiteral("DETAIL LIKE 'Client Margin%' AND NAME = 'Creditors Code'"), QStringLiteral("ABS(AMT)")),
        QStringLiteral("ABS(%1)").arg(total(QStringLiteral("DETAIL = 'MF-CC'"))),
        total(QStringLiteral("DETAIL = 'MF-CM'")),
    };
    QStringList columns;
    for (const QString& s : sums) columns << QStringLiteral("ROUND(%1, 2)").arg(s);
    const auto row = session.db().first(QStringLiteral("SELECT %1 FROM %2 WHERE WDATE = :D")
                                            .arg(columns.join(QStringLiteral(", ")), session.table(QStringLiteral("TRIAL_LIST"))),
                                        {{QStringLiteral("D"), date}});
    StatementItems items;
    if (row)
        for (int i = 0; i < 12; ++i) items.v[size_t(i)] = row->num(i);
    return items;
}

void storeStatement(Session& session, const QDate& date, const StatementItems& items)
{
    if (!date.isValid()) throw kit::Refusal(QStringLiteral("Invalid Date"));
    for (int i = 0; i < 12; ++i)
        if (!(std::abs(items.v[size_t(i)]) < 1e12))
            throw kit::Refusal(QStringLiteral("The item %1 (%2) is too large to be stored.")
                              .arg(statementItemCodes()[i])
                              .arg(amountText(items.v[size_t(i)])));
    ensureTable(session, kEnhSupervision);
    Db& db = session.db();
    const QString table = session.table(QStringLiteral("ENH_SUPERVISION"));
    Binds binds{{QStringLiteral("WDATE"), date}};
    QStringList marks{QStringLiteral(":WDATE")};
    for (int i = 0; i < 12; ++i) {
        binds.push_back({statementItemCodes()[i], items.v[size_t(i)]});
        marks << QLatin1Char(':') + statementItemCodes()[i];
    }
    Transaction tx(db);
    RowReplace(session, {QStringLiteral("the supervision statement"), runDateText(date)}).replaceDate(table, QStringLiteral("WDATE"), date);
    db.exec(QStringLiteral("INSERT INTO %1 (WDATE, %2) VALUES (%3)")
                .arg(table, statementItemCodes().join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            binds);
    tx.commit();
}

std::optional<StatementItems> storedStatement(Session& session, const QDate& date)
{
    ensureTable(session, kEnhSupervision);
    const auto row = session.db().first(QStringLiteral("SELECT %1 FROM %2 WHERE WDATE = :D")
                                            .arg(statementItemCodes().join(QStringLiteral(", ")),
                                                 session.table(QStringLiteral("ENH_SUPERVISION"))),
                                        {{QStringLiteral("D"), date}});
    if (!row) return std::nullopt;
    StatementItems items;
    for (int i = 0; i < 12; ++i) {
        items.v[size_t(i)] = row->num(i);
        items.empty[size_t(i)] = row->isNull(i);
    }
    return items;
}

StatementItems buildStatement(Session& session, const QDate& date)
{
    const StatementItems items = statementSums(session, date);
    storeStatement(session, date, items);
    return items;
}

std::vector<QStringList> statementCells(const StatementItems& items, const QString& dateText)
{
    using namespace statement_text;
    std::vector<QStringList> cells(size_t(kStatementRows), QStringList(5));
    cells[0][1] = QStringLiteral("  ") + QLatin1String(kTitlePart) + QString(114, QLatin1Char(' ')) + QStringLiteral("As on ");
    cells[0][4] = dateText;
    cells[1][4] = QStringLiteral("Net Reported");
    for (int i = 0; i < 12; ++i) {
        QStringList& row = cells[size_t(kFirstItemRow + i)];
        row[1] = QString::fromLatin1(kItems[i].number);
        row[2] = QString::fromLatin1(kItems[i].code);
        row[3] = QString::fromLatin1(kItems[i].caption);
        row[4] = money(paise(items.v[size_t(i)]));
    }
    cells[size_t(kScenarioHeadRow)][1] = QStringLiteral("Final Scenarios to be checked by Exchanges:");
    const Scenarios s = statementScenarios(items);
    const QString values[4] = {money(paise(s.g)), s.h ? money(paise(*s.h)) : QStringLiteral("0"), money(paise(s.i)),
                               money(paise(s.j))};
    for (int i = 0; i < 4; ++i) {
        QStringList& row = cells[size_t(kScenarioHeadRow + 1 + i)];
        row[2] = QString::fromLatin1(kScenarios[i].code);
        row[3] = QString::fromLatin1(kScenarios[i].caption);
        row[4] = values[i];
    }
    return cells;
}

}  // namespace tamvex::supv
