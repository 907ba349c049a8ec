// ord 1: the balance of every account placed in a report group (GROUPLEVEL3), over the
// owner's ledger and the linked ledgers; ord 10: the bank accounts not yet grouped.
#include "core/session/Session.h"
#include "supervision/trial/TrialComposer.h"

namespace tamvex::trial {

namespace account_rows {

using balance::amount;
using balance::bankVoucher;
using balance::notBankVoucher;

const QString kB = QStringLiteral("B");
const QString kGroup = QStringLiteral("A.GROUPLEVEL3");
const QString kPosted = QStringLiteral("B.WDATE <= :ASON");
const QString kRealised = QStringLiteral("B.REALDATE <= :ASON");

// The groups whose bank vouchers may count by their realisation date.
QStringList specialGroups(const Composer& c)
{
    QStringList g = {QStringLiteral("CLIENT"), QStringLiteral("SETTLEMENT")};
    if (c.newer() || c.commodity()) g << QStringLiteral("BUSINESS");
    return g;
}

bool qomber(const Composer& c) { return c.session().companyLike(QStringLiteral("QOM")); }

// Torvan with BANK_POSTINGDATE "N": a bank voucher counts once any entry of the voucher is
// realised by the date.
bool byVoucherKey(const Composer& c)
{
    return !qomber(c) && c.session().companyLike(QStringLiteral("TORVAN")) && c.options().bankPostingDate == QLatin1String("N");
}

// The ledger rows B of a grouped account A that count: the rows that are no bank vouchers
// by posting date, the bank vouchers of the special groups as the firm and the options say,
// and every row of the other groups by posting date. `main`: the owner's ledger (the
// voucher-key rule reads it); the currency ledger follows the other firms' rule.
QString countedRows(const Composer& c, bool main)
{
    const QStringList special = specialGroups(c);
    const QString bank = bankVoucher(kB);
    const QString bankDate = c.options().bankPostingDate == QLatin1String("Y") ? kPosted : kRealised;
    const QString busiDate = c.session().gBusiPostingDate == QLatin1String("Y") ? kPosted : kRealised;
    auto rows = [&](const QString& groups, const QString& kind, const QString& date) {
        return QStringLiteral("(%1 AND %2 AND %3)").arg(groups, kind, date);
    };
    auto groupIs = [](const char* group) { return QStringLiteral("A.GROUPLEVEL3 = '%1'").arg(QLatin1String(group)); };

    QStringList any = {rows(inConstants(kGroup, special), notBankVoucher(kB), kPosted)};
    if (qomber(c)) {
        any << rows(groupIs("CLIENT"), bank, bankDate) << rows(inConstants(kGroup, special.mid(1)), bank, kPosted);
    } else if (main && byVoucherKey(c)) {
        any << rows(inConstants(kGroup, special), bank, c.ctx().realByDate(kB, c.t("PARTYTRN"), false));
    } else {
        any << rows(inConstants(kGroup, special.mid(0, 2)), bank, bankDate);
        if (special.size() > 2) any << rows(groupIs("BUSINESS"), bank, busiDate);
    }
    any << QStringLiteral("(%1 NOT IN (%2) AND %3)").arg(kGroup, quoted(special), kPosted);
    return QStringLiteral("(%1)").arg(any.join(QStringLiteral(" OR ")));
}

// One member: the grouped accounts of master A with the amounts of B that `where` picks.
// The few accounts are read first (CROSS JOIN keeps that order on SQLite, which would
// otherwise scan the whole ledger); PostgreSQL plans it as any join.
QString member(const QString& master, const QString& ledger, const QString& key, const QString& bal, const QString& where)
{
    return QStringLiteral("SELECT A.GROUPLEVEL3 AS GR, A.PAR_CODE AS CODE, A.PAR_NAME AS NAME, %1 AS BAL"
                          " FROM %2 A CROSS JOIN %3 B WHERE B.%4 = A.PAR_CODE AND A.GROUPLEVEL3 IS NOT NULL AND %5"
                          " GROUP BY A.GROUPLEVEL3, A.PAR_CODE, A.PAR_NAME")
        .arg(bal, master, ledger, key, where);
}

QString ledgerSum() { return QStringLiteral("SUM(%1)").arg(amount(kB)); }

// The bank book of the grouped accounts; the capital market reports its debits less its
// credits, the commodity back office the book as it stands.
QString bankBook(const Composer& c, const QString& master, const QString& book)
{
    const QString sum = c.commodity() ? ledgerSum() : QStringLiteral("0 - SUM(%1)").arg(amount(kB));
    return member(master, book, QStringLiteral("BANKCODE"), sum, QStringLiteral("B.BOOKDATE <= :ASON"));
}

// The opening bank vouchers of the special groups not realised by the date, taken out
// where the groups count bank vouchers by their realisation date.
QString openingCorrection(const Composer& c)
{
    QStringList groups;
    if (c.options().bankPostingDate != QLatin1String("Y")) groups << QStringLiteral("CLIENT") << QStringLiteral("SETTLEMENT");
    if (c.session().gBusiPostingDate != QLatin1String("Y")) groups << QStringLiteral("BUSINESS");
    if (groups.isEmpty()) return {};
    return member(c.t("PARTYMST"), c.t("PARTYTRN_OPN"), QStringLiteral("PARTY_CD"), QStringLiteral("0 - ") + ledgerSum(),
                  QStringLiteral("%1 AND %2 AND NVL(B.REALDATE, :NEVER) > :ASON AND %3")
                      .arg(inConstants(kGroup, groups), bankVoucher(kB), c.mainTags(kB)));
}

// A linked ledger: every row of its grouped accounts by posting date.
QString linkedLedger(const QString& master, const QString& ledger, const QString& tags)
{
    return member(master, ledger, QStringLiteral("PARTY_CD"), ledgerSum(), kPosted + (tags.isEmpty() ? QString() : QStringLiteral(" AND ") + tags));
}

}  // namespace account_rows

void accountLines(Composer& c)
{
    using namespace account_rows;
    const Session& s = c.session();
    QStringList members;
    const QString master = c.t("PARTYMST");
    if (c.options().bankBook) {
        members << bankBook(c, master, c.t("BANKDATA"));
    } else {
        members << member(master, c.t("PARTYTRN"), QStringLiteral("PARTY_CD"), ledgerSum(),
                          c.mainTags(kB) + QStringLiteral(" AND ") + countedRows(c, true));
        if ((c.newer() || c.commodity()) && !qomber(c) && !byVoucherKey(c)) {
            const QString opening = openingCorrection(c);
            if (!opening.isEmpty()) members << opening;
        }
    }
    if (!c.commodity()) {
        if (c.hasCurrency()) {
            const QString cuMaster = c.at("CUPARTYMST", s.gCurrLink, s.gCurrDbUser);
            if (c.options().bankBook)
                members << bankBook(c, cuMaster, c.at("BANKDATA", s.gCurrLink, s.gCurrDbUser));
            else
                members << member(cuMaster, c.at("PARTYTRN", s.gCurrLink, s.gCurrDbUser), QStringLiteral("PARTY_CD"), ledgerSum(),
                                  c.currencyTags(kB) + QStringLiteral(" AND ") + countedRows(c, false));
        }
        if (c.hasFo())
            members << linkedLedger(c.at("PARTYMST", s.gFoLink, s.USER), c.at("PARTYTRN", s.gFoLink, s.USER), c.mainTags(kB));
        if (c.hasBse())
            members << linkedLedger(c.at("PARTYMST", s.gBseLink, s.USER), c.at("PARTYTRN", s.gBseLink, s.USER), c.mainTags(kB));
        if (c.hasCommodity())
            members << linkedLedger(c.at("PARTYMST", s.gComLink, s.gComDbUser), c.at("PARTYTRN", s.gComLink, s.gComDbUser),
                                    c.mainTags(kB));
        if (c.newer()) {
            // The depository ledgers, under the group of the main account with the same code.
            auto depository = [&](const QString& link, const QString& owner) {
                return member(master, c.at("PARTYTRN", link, owner), QStringLiteral("CLIENTID"), ledgerSum(), kPosted);
            };
            if (c.hasNsdl()) members << depository(s.gDpLink, s.gDpDbUser);
            if (c.hasCdsl()) members << depository(s.gDpcLink, s.gDpcDbUser);
        }
    }
    c.add(QStringLiteral("SELECT 1 AS ORD, M.GR AS GR, M.CODE AS CODE, M.NAME AS NAME, SUM(M.BAL) AS BAL FROM (%1) M"
                         " GROUP BY M.GR, M.CODE, M.NAME")
              .arg(members.join(QStringLiteral(" UNION ALL "))));
}

void bankGroupLine(Composer& c)
{
    using namespace account_rows;
    const Session& s = c.session();
    // Accounts first, as in member().
    auto bankMember = [&](const QString& master, const QString& ledger, const QString& tags) {
        return QStringLiteral("SELECT A.PAR_CODE AS CODE, SUM(%1) AS BAL FROM %2 A CROSS JOIN %3 B"
                              " WHERE B.PARTY_CD = A.PAR_CODE AND A.GROUPLEVEL1 LIKE 'Bank A%' AND A.GROUPLEVEL3 IS NULL AND B.WDATE <= :ASON AND %4"
                              " GROUP BY A.PAR_CODE HAVING ROUND(SUM(%1), 2) <> 0")
            .arg(amount(kB), master, ledger, tags);
    };
    QStringList members = {bankMember(c.t("PARTYMST"), c.t("PARTYTRN"), c.mainTags(kB))};
    if (!c.commodity()) {
        if (c.hasCurrency())
            members << bankMember(c.at("CUPARTYMST", s.gCurrLink, s.gCurrDbUser), c.at("PARTYTRN", s.gCurrLink, s.gCurrDbUser),
                              c.currencyTags(kB));
        if (c.hasCommodity())
            members << bankMember(c.at("PARTYMST", s.gComLink, s.gComDbUser), c.at("PARTYTRN", s.gComLink, s.gComDbUser), c.mainTags(kB));
        if (c.hasFo()) members << bankMember(c.at("PARTYMST", s.gFoLink, s.USER), c.at("PARTYTRN", s.gFoLink, s.USER), c.mainTags(kB));
        if (c.hasBse())
            members << bankMember(c.at("PARTYMST", s.gBseLink, s.USER), c.at("PARTYTRN", s.gBseLink, s.USER), c.mainTags(kB));
    }
    c.add(QStringLiteral("SELECT 10 AS ORD, 'Bank Group' AS GR, U.CODE AS CODE,"
                         " CASE WHEN SUM(U.BAL) < 0 THEN 'Debtors' ELSE 'Creditors' END AS NAME, SUM(U.BAL) AS BAL"
                         " FROM (%1) U GROUP BY U.CODE HAVING ROUND(SUM(U.BAL), 2) <> 0")
              .arg(members.join(QStringLiteral(" UNION ALL "))));
}

}  // namespace tamvex::trial
