#include "registers/clients/ClientDetailList.h"

#include "core/session/Session.h"
#include "platform/db/Db.h"

namespace tamvex::registers {

namespace {

// The traded sets: the distinct client codes with a trade of the kind in the period.
struct TradedSets {
    QString cash, fo, currency;  // table names
    QString nseCash() const { return cashSet(QStringLiteral(" AND TRN_DELVSETTNO LIKE 'N%'")); }
    QString bseCash() const { return cashSet(QStringLiteral(" AND TRN_DELVSETTNO LIKE 'B%'")); }
    QString allCash() const { return cashSet({}); }
    QString nseFo() const { return foSet(QStringLiteral(" AND NVL(EXCHANGE, 'NFO') = 'NFO'")); }
    QString bseFo() const { return foSet(QStringLiteral(" AND EXCHANGE = 'BFO'")); }
    QString allFo() const { return foSet({}); }
    QString cashSet(const QString& more) const
    {
        return QStringLiteral("SELECT TRN_CLIENTCD FROM %1 WHERE TRN_DATE BETWEEN :F AND :T AND TRN_CLIENTCD IS NOT NULL%2")
            .arg(cash, more);
    }
    QString foSet(const QString& more) const
    {
        return QStringLiteral("SELECT CLIENTCODE FROM %1 WHERE TRADE_DATE BETWEEN :F AND :T AND CLIENTCODE IS NOT NULL%2")
            .arg(fo, more);
    }
    QString currencySet() const
    {
        return QStringLiteral("SELECT CLIENTCODE FROM %1 WHERE TRADE_DATE BETWEEN :F AND :T AND CLIENTCODE IS NOT NULL")
            .arg(currency);
    }
};

QString unionOf(const QStringList& sets) { return sets.join(QStringLiteral(" UNION ")); }

const QString kKraNotUploaded = QStringLiteral("NVL(P.KRAFLAG, 'N') = 'N'");
const QString kKraUploaded = QStringLiteral("P.KRAFLAG = 'Y'");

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
    const auto in = [](const QString& set) { return QStringLiteral("P.PAR_CODE IN (%1)").arg(set); };
    const auto inOrNot = [&](const QString& set, bool inSet) {
        return (inSet ? QString() : QStringLiteral("NOT ")) + in(set);
    };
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
        QStringList sets{t.allFo(), t.allCash()};
        if (!t.currency.isEmpty()) sets << t.currencySet();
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
    case ClientKind::Enabled: return QStringLiteral("NVL(P.ACSTATUS, 'Enabled') = 'Enabled'");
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
    if (o.filter == QLatin1String("Enabled")) where << QStringLiteral("NVL(P.ACSTATUS, 'Enabled') = 'Enabled'");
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

    const bool all = o.kind == ClientKind::All;
    std::vector<QStringList> out;
    Result rs = session.db().query(sql, binds);
    while (rs.next()) {
        const Row& r = rs.row();
        const auto v = [&](const char* c) { return r.text(QLatin1String(c)); };
        const auto either = [&](const char* c, const QString& otherwise) {
            const QString x = v(c);
            return x.isEmpty() ? otherwise : x;
        };
        const QString flags = v("ACTIVEFLAG");
        const auto mark = [&](int pos, const char* text) {
            return flagSet(flags, pos) ? QString::fromLatin1(text) : QString();
        };
        QStringList row{either("SHORTNM", v("PAR_CODE")),
                        v("PAR_CODE"),
                        v("PAR_NAME"),
                        QStringList{v("PAR_ADD1"), v("PAR_ADD2"), v("PAR_ADD3"), v("PAR_ADD4")}.join(QLatin1Char(' ')),
                        v("DPCODE"),
                        v("DPACCOUNTNO"),
                        v("DPNAME"),
                        v("BANKACNO1"),
                        v("BANKNAME1"),
                        QStringList{v("BANKADD11"), v("BANKADD12")}.join(QLatin1Char(' ')),
                        v("IFSCCODE"),
                        v("ITAXNO"),
                        either("BRANCHIND", QStringLiteral("HO")),
                        either("MOBILENOS", v("PHNOS")),
                        v("EMAILNO"),
                        mark(1, "NSE"),
                        mark(2, "BSE"),
                        mark(3, "FO")};
        if (all) {
            const QDate intro = r.date(QStringLiteral("INTRODATE"));
            row << v("ACSTATUS") << v("CONTRACT_TYPE") << v("POAFLAG") << mark(5, "Y") << mark(6, "Y") << mark(7, "Y")
                << (intro.isValid() ? intro.toString(QStringLiteral("dd-MM-yyyy")) : QString());
        } else {
            for (int i = 0; i < 7; ++i) row << QString();
        }
        out.push_back(std::move(row));
    }
    return out;
}

}  // namespace tamvex::registers
