#include "weekly/holding/builders/OldSystemHoldings.h"

#include <QSet>

#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "weekly/holding/builders/HoldingLines.h"
#include "weekly/holding/builders/HoldingMasters.h"
#include "weekly/shared/BoxLists.h"

namespace tamvex::holding {

namespace old_system {

enum Stream : qint32 { Ledger = 1, Pool = 2, Deposit = 3 };

// A date's quantities of one client code and security (the staging table's row).
struct Staged {
    double client = 0, pro = 0, pool = 0, coll = 0, collCm = 0;
    double nsePool = 0, bsePool = 0, nseCpool = 0, bseCpool = 0;
};

// Where a staged row is: the client code (as text number) and the security (ISIN, symbol).
struct StageKey {
    qint32 code = 0, scrip = 0;
    bool operator==(const StageKey&) const = default;
};
size_t qHash(const StageKey& k, size_t seed = 0) noexcept { return qHash(PositionKey{0, k.code, 0, 0, k.scrip, 0}, seed); }

class Builder final : public HoldingSource {
public:
    Builder(Session& session, const HoldingRunOptions& o, const HoldingContext& context)
        : session_(session), o_(o), context_(context), filters_(o), pro_(weekly::boxCodes(o.params.proCode))
    {
        helvo_ = session.companyLike(QStringLiteral("HELV"));
    }

    void prepare(const QDate& from, const QDate& to) override
    {
        Db& db = session_.db();
        if (helvo_) {
            const QString link = session_.settings().value(QStringLiteral("Firms/HelvoOldSystemLink"));
            masters_.load(db, t("PARTYMST"), linked("SHAREMST", link), linked("NODFILE", link), filters_);
            addLedgerStream(linked("DEMATLGR", link));
        } else {
            masters_.load(db, t("PARTYMST"), t("SHAREMST"), t("NODFILE"), filters_);
            for (const Row& r : db.rows(QStringLiteral("SELECT DISTINCT CLIENTCD FROM %1 WHERE CLIENTCD IS NOT NULL"
                                                       " AND COALESCE(ACCOUNT_TYPE, 'A') NOT LIKE 'B%'")
                                            .arg(t("SUBCLIENT"))))
                withAccount_.insert(r.text(0));
            addLedgerStream(t("DEMATLGR"));
            addPoolStream();
            addDepositStream();
            if (o_.params.holdingMst) readDepositoryHoldings(db);
        }
        positions_.load(db, from, to);
    }

    std::vector<HoldingLine> linesOn(const QDate& day) override
    {
        positions_.advanceTo(day);
        if (helvo_) return helvoLines();
        return stagedLines(stage());
    }

private:
    QString t(const char* name) const { return session_.table(QString::fromLatin1(name)); }
    QString linked(const char* name, const QString& link) const { return session_.table(QString::fromLatin1(name), link, session_.USER); }
    int text(const QString& s) { return lines_.texts.id(s); }

    // The client master of a code within the filters (-1 otherwise), and the scrip.
    int clientIndex(const QString& code) const
    {
        const int i = masters_.clientIndex(code);
        return i >= 0 && masters_.client(i).passes ? i : -1;
    }
    // The staged symbol: SH_SYMBOL, NODFILE's symbol when it is empty.
    int scripOf(int i, const QString& code = {})
    {
        const ScripMaster& s = masters_.scrip(i);
        return lines_.scrips.id(s.isin, s.symbol.isEmpty() ? s.nodSymbol : s.symbol, code);
    }

    void addLedgerStream(const QString& ledger)
    {
        PositionStream s;
        s.select = QStringLiteral("SELECT CLIENTCD AS K0, SCRIPCD AS K1, %1 AS K2, COALESCE(CREDIT, 0) - COALESCE(DEBIT, 0) AS Q,"
                                  " DDATE AS S FROM %2 WHERE TRXTYPE = 'C'")
                       .arg(helvo_ ? QStringLiteral("EXCHANGE") : QStringLiteral("'NS'"), ledger);
        s.keyColumns = {"K0", "K1", "K2"};
        s.key = [this](const Fields& r) {
            // Helvo's ledger rows need a client within the filters; the staging joins the
            // client master alone.
            const QString code = r.text(0);
            const int client = helvo_ ? clientIndex(code) : masters_.clientIndex(code);
            const int scrip = masters_.scripIndex(r.text(1));
            if (client < 0 || scrip < 0) return PositionKey{-1};
            const QString exchange = r.isNull(2) ? QStringLiteral("NS") : r.text(2);
            return PositionKey{Ledger, text(code), text(exchange), client, scrip, 0};
        };
        positions_.add(std::move(s));
    }

    void addPoolStream()
    {
        PositionStream s;
        s.select = QStringLiteral("SELECT L.CLIENTCD AS K0, L.SCRIPCD AS K1, SUBSTR(L.SETTNO, 1, 1) AS K2, SUBSTR(L.DPCODE, 1, 1) AS K3,"
                                  " COALESCE(L.CREDIT, 0) - COALESCE(L.DEBIT, 0) AS Q, L.DDATE AS S, F.PAYOUTDATE AS E"
                                  " FROM %1 L JOIN %2 F ON F.SETTNO = L.SETTNO WHERE L.TRXTYPE = 'C' AND L.SCROLLNO IS NOT NULL")
                       .arg(t("DEMATLGR"), t("SETTFILE"));
        s.keyColumns = {"K0", "K1", "K2", "K3"};
        s.ends = true;
        s.key = [this](const Fields& r) {
            const int client = masters_.clientIndex(r.text(0));
            const int scrip = masters_.scripIndex(r.text(1));
            if (client < 0 || scrip < 0) return PositionKey{-1};
            // 1: an NSE settlement; 2: in NSDL (a DP code beginning "1").
            const int where = (r.text(2) == QLatin1String("N") ? 1 : 0) + (r.text(3) == QLatin1String("1") ? 2 : 0);
            return PositionKey{Pool, text(r.text(0)), where, client, scrip, 0};
        };
        positions_.add(std::move(s));
    }

    void addDepositStream()
    {
        PositionStream s;
        s.select = QStringLiteral("SELECT CLIENTCD AS K0, SCRIPCD AS K1, CASE WHEN REFNO = 'CM' THEN 1 ELSE 0 END AS K2,"
                                  " COALESCE(DQTYCREDIT, 0) - COALESCE(DQTYDEBIT, 0) AS Q, TRXDATE AS S FROM %1")
                       .arg(t("SECURITYDEPOSIT"));
        s.keyColumns = {"K0", "K1", "K2"};
        s.key = [this](const Fields& r) {
            const int client = masters_.clientIndex(r.text(0));
            const int scrip = masters_.scripIndex(r.text(1));
            if (client < 0 || scrip < 0) return PositionKey{-1};
            return PositionKey{Deposit, text(r.text(0)), int(r.i64(2)), client, scrip, 0};
        };
        positions_.add(std::move(s));
    }

    // The member's own holdings as the depositories' holding masters hold them now.
    void readDepositoryHoldings(Db& db)
    {
        const QStringList ids = weekly::boxCodes(o_.params.clientId);
        if (ids.isEmpty()) return;
        const std::pair<QString, QString> depositories[] = {{session_.gDpLink, session_.gDpDbUser},
                                                            {session_.gDpcLink, session_.gDpcDbUser}};
        for (const auto& [link, owner] : depositories) {
            if (link.isEmpty()) continue;
            const QString dpOwner = owner.isEmpty() ? QStringLiteral("SYSADM") : owner;
            Binds binds;
            const QString list = weekly::bindCodes(ids, QStringLiteral("ID"), binds);
            Result r = db.query(QStringLiteral("SELECT P.MAINDPID, H.CLIENTID, H.ISINCODE, H.HOLDING, S.SH_SYMBOL FROM %1 H"
                                               " JOIN %2 S ON S.ISINCODE = H.ISINCODE CROSS JOIN %3 P WHERE H.CLIENTID IN (%4)")
                                    .arg(session_.table(QStringLiteral("HOLDINGMST"), link, dpOwner), t("SHAREMST"),
                                         session_.table(QStringLiteral("PARA"), link, dpOwner), list),
                                binds);
            while (r.next()) {
                const Row& row = r.row();
                const StageKey k{text(row.text(0) + row.text(1)), lines_.scrips.id(row.text(2), row.text(4), QString())};
                depository_.push_back({k, row.num(3)});
            }
        }
    }

    QHash<StageKey, Staged> stage()
    {
        QHash<StageKey, Staged> staged;
        QHash<StageKey, double> clientSums, ownSums;
        QHash<StageKey, std::pair<double, double>> deposits;
        const bool ownFromLedger = !o_.params.holdingMst;
        const int member = text(context_.memberId);
        for (auto it = positions_.positions().cbegin(); it != positions_.positions().cend(); ++it) {
            const PositionKey& k = it.key();
            const StageKey key{k.account, scripOf(k.scrip)};
            const double q = it->qty;
            const QString& code = lines_.texts.text(k.account);
            if (k.part == Ledger) {
                const bool pro = pro_.contains(code);
                if (!pro && withAccount_.contains(code)) clientSums[key] += q;
                if (ownFromLedger && (pro || pro_.isEmpty())) ownSums[StageKey{member, key.scrip}] += q;
            } else if (k.part == Pool) {
                Staged& s = staged[key];
                s.pool += q;
                const bool nse = k.type & 1, nsdl = k.type & 2;
                (nsdl ? (nse ? s.nsePool : s.bsePool) : (nse ? s.nseCpool : s.bseCpool)) += q;
            } else {
                auto& d = deposits[key];
                (k.type == 1 ? d.second : d.first) += q;
            }
        }
        for (auto it = clientSums.cbegin(); it != clientSums.cend(); ++it)
            if (!isZero(*it)) staged[it.key()].client += *it;
        for (auto it = ownSums.cbegin(); it != ownSums.cend(); ++it)
            if (!isZero(*it)) staged[it.key()].pro += *it;
        for (auto it = deposits.cbegin(); it != deposits.cend(); ++it)
            if (!isZero(it->first + it->second)) {
                staged[it.key()].coll += it->first;
                staged[it.key()].collCm += it->second;
            }
        for (const auto& [key, qty] : depository_) staged[key].pro += qty;
        return staged;
    }

    std::vector<HoldingLine> stagedLines(const QHash<StageKey, Staged>& staged)
    {
        const exports::HoldingParameters& p = o_.params;
        const int cbene = text(QStringLiteral("CLNTBENE")), pool = text(QStringLiteral("POOL")),
                  tmColl = text(QStringLiteral("TM COLL")), cmColl = text(QStringLiteral("CM COLL")), own = text(QStringLiteral("OWN"));
        for (auto it = staged.cbegin(); it != staged.cend(); ++it) {
            const Staged& s = *it;
            const QString& code = lines_.texts.text(it.key().code);
            const double stock = s.client - s.pool;
            const double q = p.benMinusPlg ? stock - s.coll - s.collCm : stock;
            struct Part {
                int type;
                QString account;
                double free, pledged, measure;
            };
            const Part parts[] = {
                {cbene, p.nBene, q, 0, q},
                {pool, p.nNpool, s.nsePool, 0, s.nsePool},
                {pool, p.bNpool, s.bsePool, 0, s.bsePool},
                {pool, p.nCpool, s.nseCpool, 0, s.nseCpool},
                {pool, p.bCpool, s.bseCpool, 0, s.bseCpool},
                {tmColl, p.coll, s.coll, 0, s.coll},
                {cmColl, p.cmColl, 0, s.collCm, s.collCm},
            };
            for (const Part& part : parts) addStaged(code, part.type, part.account, it.key().scrip, part.free, part.pledged, part.measure);
            // The own part: with the holding masters the depository account is the account
            // and the member id the client.
            if (p.holdingMst)
                addStaged(context_.memberId, own, code, it.key().scrip, s.pro, 0, s.pro);
            else
                addStaged(code, own, p.pro, it.key().scrip, s.pro, 0, s.pro);
        }
        return lines_.take(false, LineGroups::Order::ByCode);
    }

    void addStaged(const QString& code, int type, const QString& account, int scrip, double free, double pledged, double measure)
    {
        if (isZero(measure) || (o_.params.ignNegHold && measure < 0)) return;
        const int master = masters_.clientIndex(code);
        if (filters_.any() && (master < 0 || !masters_.client(master).passes)) return;
        int client = 0;
        if (master >= 0) {
            const ClientMaster& c = masters_.client(master);
            client = lines_.clients.id(c.exchCode, c.name, c.pan);
        } else {
            client = lines_.clients.id(QString(), QString(), QString());
        }
        // The client code keeps lines of different codes apart, as the staging does.
        const auto& s = lines_.scrips.at(scrip);
        const int line = lines_.scrips.id(s[0], s[1], code);
        lines_.add(LineKey{text(account), type, client, line}, pledged, free);
    }

    // Helvo: client beneficiary (by exchange), own, TM and CM collateral parts, each
    // summed per client and security and dropped at 0, then under their accounts.
    std::vector<HoldingLine> helvoLines()
    {
        enum HelvoPart { Bene = 1, Own = 2, TmColl = 3, CmColl = 4 };
        const exports::HoldingParameters& p = o_.params;
        const int member = masters_.clientIndex(context_.memberId);
        QHash<PositionKey, double> groups;
        for (auto it = positions_.positions().cbegin(); it != positions_.positions().cend(); ++it) {
            const PositionKey& k = it.key();
            const QString& exchange = lines_.texts.text(k.type);
            const ScripMaster& sm = masters_.scrip(k.scrip);
            const int scrip = lines_.scrips.id(sm.isin, sm.symbol.isEmpty() ? sm.nodSymbol : sm.symbol, sm.code);
            PositionKey g{Bene, 0, 0, k.client, scrip, 0};
            if (exchange == QLatin1String("PR")) {
                g.part = TmColl;
            } else if (exchange == QLatin1String("FO")) {
                g.part = CmColl;
            } else if (!pro_.isEmpty() && pro_.contains(masters_.client(k.client).code)) {
                // Own rows stand under the member id, which must be a client code.
                if (member < 0) continue;
                g.part = Own;
                g.client = member;
            } else {
                g.type = exchange.startsWith(QLatin1Char('B')) ? 1 : 0;
            }
            groups[g] += it->qty;
        }
        for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
            if (isZero(*it)) continue;
            const PositionKey& g = it.key();
            const ClientMaster& m = masters_.client(g.client);
            const QString account = g.part == TmColl ? p.coll : g.part == CmColl ? p.cmColl : g.part == Own ? p.pro
                                    : g.type == 1    ? p.bBene
                                                     : p.nBene;
            const char* type = g.part == TmColl ? "TM COLL" : g.part == CmColl ? "CM COLL" : g.part == Own ? "OWN" : "CLNTBENE";
            const bool pledged = g.part == CmColl;
            lines_.add(LineKey{text(account), text(QString::fromLatin1(type)), lines_.clients.id(m.exchCode, m.name, m.pan), g.scrip},
                       pledged ? *it : 0, pledged ? 0 : *it);
        }
        return lines_.take(false, LineGroups::Order::ByName);
    }

    Session& session_;
    HoldingRunOptions o_;
    HoldingContext context_;
    bool helvo_ = false;
    ClientFilters filters_;
    QStringList pro_;
    QSet<QString> withAccount_;  // clients with a demat account that is not a "B" account
    HoldingMasters masters_;
    LineGroups lines_;
    DatedPositions positions_;
    std::vector<std::pair<StageKey, double>> depository_;
};

}  // namespace old_system

std::unique_ptr<HoldingSource> makeOldSystemHoldings(Session& session, const HoldingRunOptions& o, const HoldingContext& context)
{
    return std::make_unique<old_system::Builder>(session, o, context);
}

}  // namespace tamvex::holding
