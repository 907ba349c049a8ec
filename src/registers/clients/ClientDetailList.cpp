#include "registers/clients/ClientDetailList.h"

#include "core/session/Session.h"
#include "platform/db/Db.h"

namespace tamvex::registers {

namespace {

// The traded sets: the client codes with a trade of the kind in the period. A set is a list of
// tables' conditions; a client is in it when one of them holds a trade of the client.
struct TradedSet {
    QStringList parts;  // "SELECT <code> FROM <table> WHERE ..." with the code column first
    QStringList codes;  // the code column of each part
};

struct TradedSets {
    QString cash, fo, currency;  // table names
    TradedSet nseCash() const { return cashSet(QStringLiteral(" AND TRN_DELVSETTNO LIKE 'N%'")); }
    TradedSet bseCash() const { return cashSet(QStringLiteral(" AND TRN_DELVSETTNO LIKE 'B%'")); }
    TradedSet allCash() const { return cashSet({}); }
    TradedSet nseFo() const { return foSet(QStringLiteral(" AND NVL(EXCHANGE, 'NFO') = 'NFO'")); }
    TradedSet bseFo() const { return foSet(QStringLiteral(" AND EXCHANGE = 'BFO'")); }
    TradedSet allFo() const { return foSet({}); }
    TradedSet cashSet(const QString& more) const
    {
        return {{QStringLiteral("SELECT TRN_CLIENTCD FROM %1 WHERE TRN_DATE BETWEEN :F AND :T AND TRN_CLIENTCD IS NOT NULL%2")
                     .arg(cash, more)},
                {QStringLiteral("TRN_CLIENTCD")}};
    }
    TradedSet foSet(const QString& more) const
    {
        return {{QStringLiteral("SELECT CLIENTCODE FROM %1 WHERE TRADE_DATE BETWEEN :F AND :T AND CLIENTCODE IS NOT NULL%2")
                     .arg(fo, more)},
                {QStringLiteral("CLIENTCODE")}};
    }
    TradedSet currencySet() const
    {
        return {{QStringLiteral("SELECT CLIENTCODE FROM %1 WHERE TRADE_DATE BETWEEN :F AND :T AND CLIENTCODE IS NOT NULL")
                     .arg(currency)},
                {QStringLiteral("CLIENTCODE")}};
    }
};

TradedSet unionOf(const std::vector<TradedSet>& sets)
{
    TradedSet u;
    for (const TradedSet& t : sets) {
        u.parts << t.parts;
        u.codes << t.codes;
    }
    return u;
}

const QString kKraNotUploaded = QStringLiteral("NVL(P.KRAFLAG, 'N') = 'N'");
const QString kKraUploaded = QStringLiteral("P.KRAFLAG = 'Y'");
// An empty status counts as "Enabled"; written out, so that PostgreSQL's planner sees how
// many clients it keeps.
const QString kEnabled = QStringLiteral("(P.ACSTATUS = 'Enabled' OR P.ACSTATUS IS NULL)");

bool segmentRuleApplies(ClientKind k)
{
    switch (k) {
    case ClientKind::All:
    case ClientKind::HighRisk:
    case ClientKind::MediumRisk:
    case ClientKind::LowRisk:
    case ClientKind::KraNotUploaded: return false;
    default: return true;
    }
}

// The conditions of the segment rule.
QStringList segmentRule(const ClientDetailOptions& o, const TradedSets& t)
{
    const auto in = [](const TradedSet& set) {
        return QStringLiteral("P.PAR_CODE IN (%1)").arg(set.parts.join(QStringLiteral(" UNION ")));
    };
    // Outside the set: no trade of the client in any of its tables, each probed through its
    // client index (an anti-join), where NOT IN would gather every trader of the period first.
    const auto notIn = [](const TradedSet& set) {
        QStringList c{QStringLiteral("P.PAR_CODE IS NOT NULL")};
        for (int i = 0; i < set.parts.size(); ++i)
            c << QStringLiteral("NOT EXISTS (%1 AND %2 = P.PAR_CODE)").arg(set.parts[i], set.codes[i]);
        return c.join(QStringLiteral(" AND "));
    };
    const auto inOrNot = [&](const TradedSet& set, bool inSet) { return inSet ? in(set) : notIn(set); };
    const bool active = o.kind == ClientKind::Active;
    const bool kra = o.kraClients;
    if (o.kind == ClientKind::ActiveCkycNotUploaded && o.segment == ClientSegment::NseCash) {
        QStringList c{in(t.nseCash()), QStringLiteral("P.CKYC_REFNO IS NULL")};
        if (kra) c << kKraNotUploaded;
        return c;
    }
    switch (o.segment) {
    case ClientSegment::NseCash:
        if (kra) return {inOrNot(t.nseCash(), o.kind == ClientKind::ActiveKraNotUploaded), kKraNotUploaded};
        return {inOrNot(t.nseCash(), active)};
    case ClientSegment::NseFo:
        if (kra) return {in(t.nseFo()), kKraNotUploaded};
        return {inOrNot(t.nseFo(), active)};
    case ClientSegment::NseCombined:
        if (kra) return {in(unionOf({t.allFo(), t.allCash()})), kKraNotUploaded};
        return {inOrNot(unionOf({t.nseFo(), t.nseCash()}), active)};
    case ClientSegment::BseCash:
        if (kra) return {in(t.bseCash()), kKraUploaded};
        return {inOrNot(t.bseCash(), active)};
    case ClientSegment::BseFo:
        if (kra) return {in(t.bseFo()), kKraUploaded};
        return {inOrNot(t.bseFo(), active)};
    case ClientSegment::BseCombined:
        if (kra) return {};
        return {inOrNot(unionOf({t.bseFo(), t.bseCash()}), active)};
    case ClientSegment::AllCombined: {
        std::vector<TradedSet> sets{t.allFo(), t.allCash()};
        if (!t.currency.isEmpty()) sets.push_back(t.currencySet());
        QStringList c{inOrNot(unionOf(sets), active)};
        if (kra) c << kKraNotUploaded;
        return c;
    }
    case ClientSegment::Currency: return {};
    }
    return {};
}

// The condition of the list kind itself.
QString kindCondition(Session& session, ClientKind k)
{
    const auto risk = [&](const char* level) {
        return QStringLiteral("P.PAR_CODE IN (SELECT CODE FROM %1 WHERE RISK_CATG LIKE '%2%')")
            .arg(session.table(QStringLiteral("PERSONAL_DETAIL")), QLatin1String(level));
    };
    switch (k) {
    case ClientKind::HighRisk: return risk("High");
    case ClientKind::MediumRisk: return risk("Medium");
    case ClientKind::LowRisk: return risk("Low");
    case ClientKind::KraNotUploaded: return QStringLiteral("NVL(P.KRAFLAG, 'N') <> 'Y'");
    case ClientKind::InActive: return QStringLiteral("P.ACSTATUS = 'Enabled' AND P.INTRODATE <= :T");
    case ClientKind::WithoutPan: return QStringLiteral("P.ITAXNO IS NULL");
    case ClientKind::WithoutEmail: return QStringLiteral("P.EMAILNO IS NULL");
    case ClientKind::Enabled: return kEnabled;
    case ClientKind::Disabled: return QStringLiteral("P.ACSTATUS = 'Disabled'");
    default: return {};
    }
}

bool flagSet(const QString& flags, int position) { return flags.mid(position - 1, 1) == QLatin1String("1"); }

}  // namespace

QStringList clientDetailHeadings()
{
    return {QStringLiteral("Trading Code"), QStringLiteral("BackOffice Code"), QStringLiteral("Client Name"),
            QStringLiteral("Address"),      QStringLiteral("DP ID"),           QStringLiteral("DP A/c No"),
            QStringLiteral("DP Name"),      QStringLiteral("Bank A/c"),        QStringLiteral("Bank Name"),
            QStringLiteral("Bank Address"), QStringLiteral("IFSCCODE"),        QStringLiteral("Pan No"),
            QStringLiteral("Branch"),       QStringLiteral("Mobile No"),       QStringLiteral("Email Id"),
            QStringLiteral("NSE"),          QStringLiteral("BSE"),             QStringLiteral("FO"),
            QStringLiteral("ACSTATUS"),     QStringLiteral("Contract_Type"),   QStringLiteral("Poa_Flag"),
            QStringLiteral("Online_Nse"),   QStringLiteral("Online_Bse"),      QStringLiteral("Online_Fo"),
            QStringLiteral("Introdate")};
}

std::vector<QStringList> clientDetailRows(Session& session, const ClientDetailOptions& o)
{
    TradedSets t;
    t.cash = session.table(QStringLiteral("TRNMAST"));
    t.fo = session.table(QStringLiteral("FOTRNMAST"));
    if (!o.currLink.isEmpty())
        t.currency = session.table(QStringLiteral("CUTRNMAST"), o.currLink,
                                   o.currOwner.isEmpty() ? QStringLiteral("SYSADM") : o.currOwner);

    QStringList where{QStringLiteral("P.GROUPCODE LIKE 'Sun%'")};
    const QString own = kindCondition(session, o.kind);
    if (!own.isEmpty()) where << own;
    if (segmentRuleApplies(o.kind)) where << segmentRule(o, t);
    if (o.filter == QLatin1String("Enabled")) where << kEnabled;
    else if (o.filter == QLatin1String("Disabled")) where << QStringLiteral("P.ACSTATUS = 'Disabled'");
    Binds binds{{"F", o.from}, {"T", o.to}};
    if (!o.branch.isEmpty()) {
        where << QStringLiteral("NVL(P.BRANCHIND, 'HO') = :BR");
        binds.push_back({"BR", o.branch});
    }
    const QString sql =
        QStringLiteral(
            "SELECT P.SHORTNM, P.PAR_CODE, P.PAR_NAME, P.PAR_ADD1, P.PAR_ADD2, P.PAR_ADD3, P.PAR_ADD4, P.DPCODE,"
            " P.DPACCOUNTNO, D.DPNAME, P.BANKACNO1, P.BANKNAME1, P.BANKADD11, P.BANKADD12, P.IFSCCODE, P.ITAXNO,"
            " P.BRANCHIND, P.MOBILENOS, P.PHNOS, P.EMAILNO, P.ACTIVEFLAG, P.ACSTATUS, P.CONTRACT_TYPE, P.POAFLAG,"
            " P.INTRODATE"
            " FROM %1 P LEFT JOIN (SELECT DPCODE, MAX(DPNAME) AS DPNAME FROM %2 GROUP BY DPCODE) D ON D.DPCODE = P.DPCODE"
            " WHERE %3 ORDER BY P.PAR_CODE")
            .arg(session.table(QStringLiteral("PARTYMST")), session.table(QStringLiteral("DPMASTER")),
                 where.join(QStringLiteral(" AND ")));

    // The columns in the order selected, read by position.
    enum {
        ShortName, Code, Name, Add1, Add2, Add3, Add4, DpCode, DpAccount, DpName, BankAccount, BankName, BankAdd1,
        BankAdd2, Ifsc, Pan, Branch, Mobile, Phone, Email, ActiveFlags, Status, ContractType, Poa, IntroDate
    };
    const bool all = o.kind == ClientKind::All;
    std::vector<QStringList> out;
    Result rs = session.db().query(sql, binds);
    while (rs.next()) {
        const Row& r = rs.row();
        const auto either = [&](int c, int otherwise) {
            QString x = r.text(c);
            return x.isEmpty() ? r.text(otherwise) : x;
        };
        const QString flags = r.text(ActiveFlags);
        const auto mark = [&](int pos, const char* text) {
            return flagSet(flags, pos) ? QString::fromLatin1(text) : QString();
        };
        QStringList row;
        row.reserve(25);
        const QString branch = r.text(Branch);
        row << either(ShortName, Code) << r.text(Code) << r.text(Name)
            << QStringList{r.text(Add1), r.text(Add2), r.text(Add3), r.text(Add4)}.join(QLatin1Char(' ')) << r.text(DpCode)
            << r.text(DpAccount) << r.text(DpName) << r.text(BankAccount) << r.text(BankName)
            << QStringList{r.text(BankAdd1), r.text(BankAdd2)}.join(QLatin1Char(' ')) << r.text(Ifsc) << r.text(Pan)
            << (branch.isEmpty() ? QStringLiteral("HO") : branch) << either(Mobile, Phone) << r.text(Email) << mark(1, "NSE")
            << mark(2, "BSE") << mark(3, "FO");
        if (all) {
            const QDate intro = r.date(IntroDate);
            row << r.text(Status) << r.text(ContractType) << r.text(Poa) << mark(5, "Y") << mark(6, "Y") << mark(7, "Y")
                << (intro.isValid() ? intro.toString(QStringLiteral("dd-MM-yyyy")) : QString());
        } else {
            for (int i = 0; i < 7; ++i) row << QString();
        }
        out.push_back(std::move(row));
    }
    return out;
}

}  // namespace tamvex::registers
