#include "daily_collateral/assembly/ReportLegs.h"

#include "core/session/Session.h"
#include "daily_collateral/assembly/StagedReport.h"
#include "daily_collateral/chain/CalcRun.h"
#include "daily_collateral/collectors/StagingTables.h"
#include "platform/db/Ddl.h"

namespace tamvex::daily::assembly {

namespace {

const QString kCmNonMtf = QStringLiteral("'NON MTF'");
const QString kCmMtf = QStringLiteral("'MTF'");
const QString kCmClientType = QStringLiteral("NVL(P.TM_STATUS, 'C')");
const QString kCmCredit = QStringLiteral("NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)");
const QString kCmPostingSegment = QStringLiteral("CASE WHEN T.SEGMENT = 'NFO' THEN 'FO' ELSE 'CM' END");

// What the legs of one run share.
class CmLegBuilder {
public:
    CmLegBuilder(CalcRun& run, const std::set<QString>& staged, bool commodity)
        : s_(run.session),
          staged_(staged),
          f65_(run.fields65() && !commodity),
          sep_(run.builder == Builder::Fin01Sep || run.builder == Builder::Com01Sep),
          commodity_(commodity),
          keyed_(!commodity),
          oneDay_(run.reportDate() == run.toDate()),
          clientType_(commodity ? QStringLiteral("'C'") : kCmClientType),
          stagedDate_(oneDay_ ? QStringLiteral(":D") : QStringLiteral("X.WDATE"))
    {
    }

    QString t(const char* name) const { return s_.table(QString::fromLatin1(name)); }
    bool has(const char* table) const { return staged_.count(QString::fromLatin1(table)) > 0; }

    // Group and (before 01SEP2023) account status of the client selections.
    QString clientFilter() const
    {
        QString f = QStringLiteral(" AND P.GROUPLEVEL1 LIKE 'Sun%'");
        if (!sep_) f += QStringLiteral(" AND NVL(P.ACSTATUS, 'Enable') <> 'Closed'");
        return f;
    }
    QStringList identity(const QStringList& codes, const QString& wdate, const QString& exch, const QString& actype,
                         const QString& a52) const
    {
        QStringList id = codes;
        id << wdate << exch << actype;
        if (f65_) id << a52;
        return id;
    }
    QStringList client(const QString& exch, const QString& actype, const QString& a52) const
    {
        const QString& wdate = stagedDate_;
        if (keyed_) return identity({QStringLiteral("P.PAR_CODE"), partyKind(QStringLiteral("P"))}, wdate, exch, actype, a52);
        return fullClient(exch, actype, a52, wdate);
    }
    // The identity of a selected party's row (keyed runs): P is a row of kSelectedParties.
    QStringList selectedClient(const QString& exch, const QString& actype, const QString& a52) const
    {
        return identity({QStringLiteral("P.PAR_CODE"), QStringLiteral("P.KIND")}, stagedDate_, exch,
                        actype == kCmClientType ? QStringLiteral("P.CTYPE") : actype, a52);
    }
    QStringList fullClient(const QString& exch, const QString& actype, const QString& a52, const QString& wdate) const
    {
        return identity({clientCode(), QStringLiteral("P.PAR_CODE"), QStringLiteral("P.PAR_NAME"), QStringLiteral("P.ITAXNO")},
                        wdate, exch, actype, a52);
    }
    // The client's code at the exchange: its short name (capital market) or its party code.
    QString clientCode() const { return commodity_ ? QStringLiteral("P.PAR_CODE") : QStringLiteral("NVL(P.SHORTNM, P.PAR_CODE)"); }
    QStringList grouped(const QString& a52) const
    {
        if (keyed_)
            return identity({QStringLiteral("G.PAR_CODE"), QStringLiteral("G.KIND")}, QStringLiteral("G.WDATE"), QStringLiteral("G.EXCH"),
                            QStringLiteral("'C'"), a52);
        return identity({QStringLiteral("G.UCC"), QStringLiteral("G.PAR_CODE"), QStringLiteral("G.PAR_NAME"), QStringLiteral("G.ITAXNO")},
                        QStringLiteral("G.WDATE"), QStringLiteral("G.EXCH"), QStringLiteral("'C'"), a52);
    }
    QStringList pro(const QString& code, const QString& exch = QStringLiteral("X.EXCH")) const
    {
        if (keyed_) return identity({code, QStringLiteral("'X'")}, stagedDate_, exch, QStringLiteral("'P'"), kCmNonMtf);
        return identity({code, code, QStringLiteral("NULL"), QStringLiteral("NULL")}, stagedDate_, exch,
                        QStringLiteral("'P'"), kCmNonMtf);
    }
    // The kind of a party's rows (capital market): "X" where its name, PAN and exchange code
    // are those of a broker's row of its code (code, code, empty, empty), whose rows it then
    // shares; else "P".
    static QString partyKind(const QString& p)
    {
        return QStringLiteral("CASE WHEN NVL(%1.SHORTNM, %1.PAR_CODE) = %1.PAR_CODE AND LTRIM(RTRIM(%1.PAR_NAME)) IS NULL"
                              " AND %1.ITAXNO IS NULL THEN 'X' ELSE 'P' END")
            .arg(p);
    }
    QString range(const QString& column = QStringLiteral("X.WDATE")) const
    {
        return QStringLiteral("%1 >= :D AND %1 <= :E").arg(column);
    }
    // The period's ledger rows of the accounts named by `link`: one day of the party's own
    // account as an equality, which SQLite reads through the ledger's date index (a range of
    // dates it reads through the index of the bill numbers instead: every delivery bill of every
    // date). Other links keep the range, read per account through the party index.
    QString ledgerDates(const QString& link) const
    {
        if (oneDay_ && link == QLatin1String("P.PAR_CODE")) return QStringLiteral("T.WDATE = :D");
        return range(QStringLiteral("T.WDATE"));
    }

    // A staging table read through the client link (or the link named).
    Leg clientStaged(const char* table, std::map<int, QString> fields, const QString& actype = QStringLiteral("'C'"),
                     const QString& a52 = kCmNonMtf, const QString& link = QStringLiteral("P.PAR_CODE"), const QString& joins = {},
                     const QString& where = {}) const
    {
        if (keyed_ && link == QLatin1String("P.PAR_CODE"))
            return {selectedClient(QStringLiteral("X.EXCH"), actype, a52), std::move(fields),
                    QStringLiteral("FROM %1 X JOIN %2 P ON P.PAR_CODE = X.CODE%3 WHERE %4%5")
                        .arg(t(table), QString::fromLatin1(kSelectedParties), joins, range(), where)};
        return {client(QStringLiteral("X.EXCH"), actype, a52), std::move(fields),
                QStringLiteral("FROM %1 X JOIN %2 P ON %3 = X.CODE%4 WHERE %5%6%7")
                    .arg(t(table), t("PARTYMST"), link, joins, range(), clientFilter(), where)};
    }
    // A securities table through the client link, each class into its field (0: not reported).
    Leg clientSecurities(const char* table, int cash, int nonCash, int notApproved, const QString& joins = {},
                         const QString& a52 = kCmNonMtf) const
    {
        return clientStaged(table, classFields(cash, nonCash, notApproved), QStringLiteral("X.ACTYPE"), a52, QStringLiteral("P.PAR_CODE"),
                            joins + approvedJoin(s_), securitiesWhere());
    }
    // The pro rows of EN_R_ZRV under both flags of their segment, into the fields given.
    Leg proSecurities(const std::map<int, QString>& fields) const
    {
        return {pro(QStringLiteral("X.CODE")), fields,
                QStringLiteral("FROM %1 X JOIN %2 S ON S.EXCHANGE = X.EXCH AND S.PROID = X.CODE%3%4 WHERE %5%6")
                    .arg(t("EN_R_ZRV"), t("SELFCC"), selfClearedEither(), approvedJoin(s_), range(), securitiesWhere())};
    }
    static std::map<int, QString> classFields(int cash, int nonCash, int notApproved)
    {
        std::map<int, QString> f{{cash, classValue(ApprovedClass::Cash, QStringLiteral("X.VALUE"))},
                                 {nonCash, classValue(ApprovedClass::NonCash, QStringLiteral("X.VALUE"))}};
        if (notApproved) f[notApproved] = classValue(ApprovedClass::NotApproved, QStringLiteral("X.VALUE"));
        return f;
    }
    static QString securitiesWhere() { return QStringLiteral(" AND X.EXCH IN ") + securitiesSegments(); }
    // Both flags of the segment's SELFCC row S in one read of the staging table.
    static QString selfClearedEither() { return QStringLiteral(" AND S.FLAG IN ('N', 'Y')"); }
    // The fields of a row read once for both flags: a field filled alike under both is taken as
    // it is, any other only under the flag whose selection fills it (empty under the other).
    static std::map<int, QString> byFlag(const std::map<int, QString>& notCleared, const std::map<int, QString>& cleared)
    {
        std::map<int, QString> out;
        for (const auto& [n, expr] : notCleared) {
            const auto y = cleared.find(n);
            if (y == cleared.end()) out[n] = QStringLiteral("CASE WHEN S.FLAG = 'N' THEN %1 END").arg(expr);
            else if (y->second == expr) out[n] = expr;
            else out[n] = QStringLiteral("CASE WHEN S.FLAG = 'N' THEN %1 ELSE %2 END").arg(expr, y->second);
        }
        for (const auto& [n, expr] : cleared)
            if (!notCleared.count(n)) out[n] = QStringLiteral("CASE WHEN S.FLAG = 'Y' THEN %1 END").arg(expr);
        return out;
    }

    // Ledger bills of the account named by `link`, summed per client, posting segment and
    // date; net debits only, as positive amounts.
    Leg ledgerDebits(const QString& link, const QString& bills, const QString& a52) const
    {
        return {grouped(a52), {{12, QStringLiteral("G.AMT")}},
                QStringLiteral("FROM (SELECT %9 AS UCC, P.PAR_CODE, P.PAR_NAME, P.ITAXNO, %10 AS KIND, T.WDATE, %1 AS EXCH,"
                               " ABS(SUM(%2)) AS AMT FROM %3 T JOIN %4 P ON %5 = T.PARTY_CD WHERE %6%7%8"
                               " GROUP BY P.SHORTNM, P.PAR_CODE, P.PAR_NAME, P.ITAXNO, T.WDATE, %1 HAVING SUM(%2) < 0) G")
                    .arg(kCmPostingSegment, kCmCredit, t("PARTYTRN"), t("PARTYMST"), link, ledgerDates(link), bills,
                         clientFilter(), clientCode(), partyKind(QStringLiteral("P")))};
    }
    // Bank vouchers of the account named by `link`, the absolute amount per client, `per` and
    // voucher date.
    Leg vouchers(const QString& voufile, const QString& link, const QString& where, const QString& exch, const QString& per,
                 int field, bool filtered) const
    {
        return {grouped(kCmNonMtf), {{field, QStringLiteral("G.AMT")}},
                QStringLiteral("FROM (SELECT %9 AS UCC, P.PAR_CODE, P.PAR_NAME, P.ITAXNO, %10 AS KIND, V.VOUDATE AS WDATE,"
                               " %1 AS EXCH, ABS(SUM(NVL(V.CREDIT, 0) - NVL(V.DEBIT, 0))) AS AMT FROM %2 V JOIN %3 P ON %4 = V.CLIENTCODE"
                               " WHERE %5 AND NVL(V.NARR1, 'A') NOT LIKE '%REVERS%'%6%7"
                               " GROUP BY P.SHORTNM, P.PAR_CODE, P.PAR_NAME, P.ITAXNO, %8, V.VOUDATE) G")
                    .arg(exch, voufile, t("PARTYMST"), link, range(QStringLiteral("V.VOUDATE")), where,
                         filtered ? clientFilter() : QString(), per, clientCode(), partyKind(QStringLiteral("P")))};
    }

    Session& s_;
    const std::set<QString>& staged_;
    const bool f65_;
    const bool sep_;
    const bool commodity_;
    const bool keyed_;  // identity by code and kind (capital market), else the full identity
    const bool oneDay_;  // the period is the report date alone
    const QString clientType_;
    // The date of a staged row X: the report date itself, bound, when the period is that day
    // alone (SQLite then groups a value it need not copy from each row).
    const QString stagedDate_;
};

void cmMtfLegs(const CmLegBuilder& b, std::vector<Leg>& legs)
{
    const bool corKavro = firmCorvel(b.s_) || firmKavro(b.s_);
    const QString value = QStringLiteral("X.VALUE"), cbal = QStringLiteral("X.CBAL");
    const QString funding = QStringLiteral("P.MGNCODE"), collateral = QStringLiteral("P.COLLCODE");
    if (b.has("EN_MTF_ZRV")) {
        if (!corKavro) {
            legs.push_back(b.clientStaged("EN_MTF_ZRV", {{10, value}, {11, value}}, kCmClientType, kCmMtf, funding));
        } else {
            std::map<int, QString> fundingFields{{10, value}};
            if (b.sep_) fundingFields[11] = value;
            legs.push_back(b.clientStaged("EN_MTF_ZRV", fundingFields, kCmClientType, kCmMtf, funding));
            legs.push_back(b.clientStaged("EN_MTF_ZRV", {{65, cbal}}, kCmClientType, b.sep_ ? kCmMtf : kCmNonMtf, collateral));
            if (b.sep_) legs.push_back(b.clientStaged("EN_MTF_ZRV", {{10, cbal}, {11, cbal}}, kCmClientType, kCmNonMtf, collateral));
        }
    }
    legs.push_back(b.ledgerDebits(funding, QStringLiteral(" AND T.BILLNO LIKE 'DLV%' AND SUBSTR(T.SETTNO, 1, 2) IN ") + settlementTypes(),
                                  kCmMtf));
    if (b.has("EN_STK_MTF")) legs.push_back(b.clientSecurities("EN_STK_MTF", 15, 16, 17));
    if (b.has("EN_P_R_MTF")) legs.push_back(b.clientSecurities("EN_P_R_MTF", 25, 26, 27));
}

void cmReceiptLegs(const CmLegBuilder& b, std::vector<Leg>& legs)
{
    // Uncleared receipts: no client filter.
    legs.push_back({b.grouped(kCmNonMtf), {{53, QStringLiteral("G.AMT")}},
                    QStringLiteral("FROM (SELECT NVL(P.SHORTNM, P.PAR_CODE) AS UCC, P.PAR_CODE, P.PAR_NAME, P.ITAXNO, %4 AS KIND, F.WDATE,"
                                   " 'CM' AS EXCH, SUM(NVL(F.BAL, 0)) AS AMT FROM %1 F JOIN %2 P ON P.PAR_CODE = F.CODE"
                                   " WHERE %3 AND F.TYPE = 'UNCL' GROUP BY P.SHORTNM, P.PAR_CODE, P.PAR_NAME, P.ITAXNO, F.WDATE) G")
                        .arg(b.t("FDRBG"), b.t("PARTYMST"), b.range(QStringLiteral("F.WDATE")), CmLegBuilder::partyKind(QStringLiteral("P")))});
    legs.push_back(b.vouchers(b.t("VOUFILE"), QStringLiteral("P.PAR_CODE"),
                              QStringLiteral(" AND V.VOUNO = 'UnPosted' AND V.STATUS IS NULL AND V.VOUTYPE LIKE 'BRV%'"),
                              QStringLiteral("V.EXCHANGE"), QStringLiteral("V.EXCHANGE"), 53, false));
}

}  // namespace

void selectParties(CalcRun& run)
{
    static const std::set<QString> none;
    const CmLegBuilder b(run, none, false);
    Db& db = run.session.db();
    const QString table = QString::fromLatin1(kSelectedParties);
    ddl::dropTempTable(db, table);
    ddl::createTempTableAs(db, table,
                           QStringLiteral("SELECT P.PAR_CODE, %1 AS KIND, %2 AS CTYPE FROM %3 P WHERE P.PAR_CODE IS NOT NULL%4")
                               .arg(CmLegBuilder::partyKind(QStringLiteral("P")), kCmClientType, b.t("PARTYMST"), b.clientFilter()));
    // Covering: a leg's lookup reads the kind and the type from the index alone.
    db.exec(QStringLiteral("CREATE INDEX %1_IX1 ON %1 (PAR_CODE, KIND, CTYPE)").arg(table));
    if (db.engine() == Engine::Postgres) db.exec(QStringLiteral("ANALYZE ") + table);
}

const QStringList& capitalMarketStagingTables()
{
    static const QStringList tables = tableNames({&kEnZrv, &kEnMrgZrv, &kEnMtmZrv, &kEnMtfZrv, &kEnFdrZrv, &kEnBgZrv, &kEnStkZrv, &kEnStkMtf,
                                                  &kEnCommZrv, &kEnAlloZrv, &kEnTZrv, &kEnEarlyZrv, &kEnPZrv, &kEnPRZrv, &kEnPRMtf, &kEnRZrv,
                                                  &kEnAlloPro});
    return tables;
}

namespace {

// The legs of both databases: the commodity run has no MTF, ledger, receipt, option MTM or
// firm legs and reports its bank payments under "MCX".
std::vector<Leg> reportLegs(CalcRun& run, SqlParams& p, const std::set<QString>& staged, bool commodity)
{
    const CmLegBuilder b(run, staged, commodity);
    Session& s = run.session;
    const QString value = QStringLiteral("X.VALUE");
    std::vector<Leg> legs;
    if (b.has("EN_ZRV")) legs.push_back(b.clientStaged("EN_ZRV", {{11, value}}, b.clientType_));
    if (b.has("EN_MRG_ZRV")) legs.push_back(b.clientStaged("EN_MRG_ZRV", {{10, value}}, b.clientType_));
    if (b.has("EN_MTM_ZRV")) legs.push_back(b.clientStaged("EN_MTM_ZRV", {{9, value}}, b.clientType_));
    if (b.f65_) cmMtfLegs(b, legs);

    const QString payments = QStringLiteral(" AND V.VOUTYPE = 'BPV'");
    const QString perSettlement = QStringLiteral("V.SETTNO");
    legs.push_back(b.vouchers(b.t("VOUFILE"), QStringLiteral("P.PAR_CODE"), payments,
                              commodity ? QStringLiteral("'MCX'") : QStringLiteral("'CM'"), perSettlement, 12, true));
    if (!commodity && !s.gComLink.isEmpty())
        legs.push_back(b.vouchers(s.table(QStringLiteral("VOUFILE"), s.gComLink, s.gComDbUser), QStringLiteral("P.PAR_CODE"), payments,
                                  QStringLiteral("V.EXCHANGE"), QStringLiteral("V.EXCHANGE"), 12, true));
    if (!commodity)
        legs.push_back(b.ledgerDebits(QStringLiteral("P.PAR_CODE"),
                                      QStringLiteral(" AND T.BILLNO LIKE 'DLV%' AND SUBSTR(T.SETTNO, 1, 2) IN ") + settlementTypes(),
                                      kCmNonMtf));
    if (b.f65_) cmReceiptLegs(b, legs);
    if (!commodity && firmQzc(s)) {
        legs.push_back(b.ledgerDebits(QStringLiteral("P.PAR_CODE"), QStringLiteral(" AND T.BILLNO LIKE 'RESP%' AND T.DEBIT > 0"), kCmNonMtf));
        legs.push_back(b.vouchers(b.t("VOUFILE"), QStringLiteral("P.MARGINACCOUNT"), payments, QStringLiteral("'CM'"), perSettlement, 12,
                                  true));
        legs.push_back(b.ledgerDebits(QStringLiteral("P.MARGINACCOUNT"), QStringLiteral(" AND T.BILLNO LIKE 'MRGRES%' AND T.DEBIT > 0"),
                                      kCmNonMtf));
    }
    if (b.has("EN_FDR_ZRV")) legs.push_back(b.clientStaged("EN_FDR_ZRV", {{14, value}}));
    if (b.has("EN_BG_ZRV")) legs.push_back(b.clientStaged("EN_BG_ZRV", {{13, value}}));
    if (b.has("EN_STK_ZRV")) legs.push_back(b.clientSecurities("EN_STK_ZRV", 15, 16, 17));

    const QString selfcc = QStringLiteral(" JOIN %1 S ON S.EXCHANGE = X.EXCH").arg(b.t("SELFCC"));
    if (b.has("EN_COMM_ZRV"))
        legs.push_back(b.clientStaged("EN_COMM_ZRV",
                                      {{18, value},
                                       {28, QStringLiteral("CASE WHEN S.FLAG = 'N' THEN X.VALUE ELSE 0 END")},
                                       {36, QStringLiteral("CASE WHEN S.FLAG = 'N' THEN X.VALUE ELSE 0 END")},
                                       {51, QStringLiteral("CASE WHEN S.FLAG = 'Y' THEN X.VALUE ELSE 0 END")}},
                                      QStringLiteral("X.ACTYPE"), kCmNonMtf, QStringLiteral("P.PAR_CODE"), selfcc));
    const QString cleared = QStringLiteral("NVL(X.CLEAR, 0) + NVL(X.BANK, 0)");
    // Staging tables split by the segment's flag are read once for both flags.
    const auto eitherFlag = selfcc + CmLegBuilder::selfClearedEither();
    if (b.has("EN_ALLO_ZRV"))
        legs.push_back(b.clientStaged("EN_ALLO_ZRV",
                                      CmLegBuilder::byFlag({{11, cleared}, {22, QStringLiteral("X.BANK")}, {30, QStringLiteral("X.CASH")},
                                                            {31, QStringLiteral("X.BG")}, {32, QStringLiteral("X.FD")}},
                                                           {{11, cleared}, {22, QStringLiteral("X.BANK")}, {46, QStringLiteral("X.CASH")},
                                                            {47, QStringLiteral("X.BG")}, {48, QStringLiteral("X.FD")}}),
                                      QStringLiteral("'C'"), kCmNonMtf, QStringLiteral("P.PAR_CODE"), eitherFlag));
    if (b.has("EN_T_ZRV")) legs.push_back(b.clientStaged("EN_T_ZRV", {{19, value}}));

    // The clients' option MTM on FO; the firm's own codes are the pro row's.
    const QString foSelfcc = QStringLiteral(" JOIN %1 S ON S.EXCHANGE = 'FO'").arg(b.t("SELFCC"));
    const QStringList proCodes = commodity ? QStringList() : run.proCodes();
    if (!commodity && b.has("EN_OPTMTM"))
        legs.push_back({b.selectedClient(QStringLiteral("'FO'"), QStringLiteral("'C'"), kCmNonMtf),
                    {{11, value},
                     {30, QStringLiteral("CASE WHEN S.FLAG = 'N' THEN X.VALUE ELSE 0 END")},
                     {46, QStringLiteral("CASE WHEN S.FLAG = 'N' THEN 0 ELSE X.VALUE END")}},
                    QStringLiteral("FROM %1 X JOIN %2 P ON P.PAR_CODE = X.CODE%3 WHERE %4%5")
                        .arg(b.t("EN_OPTMTM"), QString::fromLatin1(kSelectedParties), foSelfcc, b.range(),
                             p.notInList(QStringLiteral("X.CODE"), QStringLiteral("PRO"), proCodes))});
    if (b.has("EN_EARLY_ZRV")) legs.push_back(b.clientStaged("EN_EARLY_ZRV", {{20, value}}));
    if (b.has("EN_P_ZRV")) legs.push_back(b.clientStaged("EN_P_ZRV", {{21, value}}));
    if (b.has("EN_P_R_ZRV")) legs.push_back(b.clientSecurities("EN_P_R_ZRV", 25, 26, 27));
    const auto retained = CmLegBuilder::byFlag(CmLegBuilder::classFields(33, 34, 35), CmLegBuilder::classFields(49, 50, 0));
    if (b.has("EN_R_ZRV"))
        legs.push_back(b.clientStaged("EN_R_ZRV", retained, QStringLiteral("X.ACTYPE"), kCmNonMtf, QStringLiteral("P.PAR_CODE"),
                                      eitherFlag + approvedJoin(s), CmLegBuilder::securitiesWhere()));

    // The broker's own rows.
    if (b.has("EN_ALLO_PRO")) {
        const auto proAllocation = [&](int cash, int bg, int fd) -> std::map<int, QString> {
            return {{11, QStringLiteral("X.CASH")}, {13, QStringLiteral("X.BG")}, {14, QStringLiteral("X.FD")}, {22, QStringLiteral("X.BANK")},
                    {cash, QStringLiteral("X.CASH")}, {bg, QStringLiteral("X.BG")}, {fd, QStringLiteral("X.FD")}};
        };
        legs.push_back({b.pro(QStringLiteral("X.CODE")), CmLegBuilder::byFlag(proAllocation(30, 31, 32), proAllocation(46, 47, 48)),
                        QStringLiteral("FROM %1 X%2 WHERE %3").arg(b.t("EN_ALLO_PRO"), eitherFlag, b.range())});
    }
    if (!proCodes.isEmpty() && b.has("EN_OPTMTM"))
        legs.push_back({b.pro(QStringLiteral("S.PROID"), QStringLiteral("'FO'")),
                        {{11, value}, {30, value}},
                        QStringLiteral("FROM %1 X%2 AND S.FLAG = 'Y' WHERE %3%4")
                            .arg(b.t("EN_OPTMTM"), foSelfcc, b.range(), p.inList(QStringLiteral("X.CODE"), QStringLiteral("PROM"), proCodes))});
    if (b.has("EN_R_ZRV")) legs.push_back(b.proSecurities(retained));
    return legs;
}

}  // namespace

std::vector<Leg> capitalMarketLegs(CalcRun& run, SqlParams& p, const std::set<QString>& staged)
{
    return reportLegs(run, p, staged, false);
}

std::vector<Leg> commodityLegs(CalcRun& run, SqlParams& p, const std::set<QString>& staged)
{
    return reportLegs(run, p, staged, true);
}

}  // namespace tamvex::daily::assembly
