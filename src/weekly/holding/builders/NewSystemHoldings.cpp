#include "weekly/holding/builders/NewSystemHoldings.h"

#include <QSet>

#include "core/session/Session.h"
#include "platform/db/Dialect.h"
#include "weekly/holding/builders/HoldingLines.h"
#include "weekly/holding/builders/HoldingMasters.h"
#include "weekly/shared/BoxLists.h"

namespace tamvex::holding {

namespace new_system {

// Parts of the union, as position keys carry them.
enum Part : qint32 {
    AccountFree = 1,
    AccountPledged = 2,
    PoolBooked = 3,     // 3 and 4: booked on or before the date, paid out after it
    PoolPaidOut = 5,    // 5 and 6: paid out on or before the date, booked after it
    Deposit = 10,       // free under the CM collateral account
    DepositCm = 11,     // Torvan: "CM" pledged under the CM collateral account
    DepositNsecm = 12,  // Torvan: "NSECM" free under the NSECM account
    DepositOther = 13,  // Torvan: the rest free under the collateral account
    SorlenPledged = 14,
    SorlenTakeOff = 15,
    TakeOff = 16,
};

class Builder final : public HoldingSource {
public:
    Builder(Session& session, const HoldingRunOptions& o, bool holdNew)
        : session_(session), o_(o), holdNew_(holdNew), filters_(o), pro_(weekly::boxCodes(o.params.proCode))
    {
        hesko_ = holdNew && session.companyLike(QStringLiteral("HESK"));
        torvan_ = holdNew && session.companyLike(QStringLiteral("TORVAN"));
        sorlen_ = holdNew && session.companyLike(QStringLiteral("SORLEN"));
        brenik_ = holdNew && session.companyLike(QStringLiteral("BRE"));
    }

    void prepare(const QDate& from, const QDate& to) override
    {
        Db& db = session_.db();
        masters_.load(db, t("PARTYMST"), t("SHAREMST"), t("NODFILE"), filters_);
        clientIds_.clear();
        scripIds_.clear();
        addAccountStream();
        addPoolStream(true);
        addPoolStream(false);
        if (o_.params.securityDeposit) {
            addDepositStream();
            if (sorlen_) addSubClientDepositStream(SorlenTakeOff);
            if (o_.params.benMinusPlg) addSubClientDepositStream(TakeOff);
        }
        positions_.load(db, from, to);
    }

    std::vector<HoldingLine> linesOn(const QDate& day) override
    {
        startLinesOn(day);
        std::vector<HoldingLine> lines;
        lines_.lines(0, lines_.ordered(), lines);
        keepHolding(lines);
        return lines;
    }

    bool sameLinesOn(const QDate& day) const override { return !positions_.changesBy(day); }

    // After prepare() the positions and texts are all in memory.
    bool takesLinesAside() const override { return true; }

    void startLinesOn(const QDate& day) override
    {
        positions_.advanceTo(day);
        QHash<LineKey, double> pools;  // with "POOL": pool parts netted first
        for (auto it = positions_.positions().cbegin(); it != positions_.positions().cend(); ++it) {
            const PositionKey& k = it.key();
            const double q = it->qty;
            const LineKey line{k.account, k.type, finalClient(k.client), k.scrip};
            if (k.part >= PoolBooked && k.part <= PoolPaidOut + 1) {
                // HOLD keeps a pool group that sums to 0, HOLD_NEW drops it.
                if (holdNew_ && isZero(q)) continue;
                if (holdNew_ && o_.pool) pools[line] += q;
                else lines_.add(line, 0, q);
                continue;
            }
            if (isZero(q)) continue;
            const bool pledged = k.part == AccountPledged || k.part == DepositCm || k.part == SorlenPledged;
            // The take-off parts give the deposit with its sign turned.
            const double v = k.part == TakeOff || k.part == SorlenTakeOff ? -q : q;
            lines_.add(line, pledged ? v : 0, pledged ? 0 : v);
        }
        for (auto it = pools.cbegin(); it != pools.cend(); ++it)
            if (!isZero(*it)) lines_.add(it.key(), 0, *it);
        lines_.order(holdNew_, LineGroups::Order::ByCode);
        given_ = 0;
    }

    // The pieces' texts are views of the source's own.
    bool nextLines(std::vector<HoldingLine>& piece) override
    {
        while (given_ < lines_.ordered()) {
            lines_.views(given_, kLinePiece, piece);
            given_ += piece.size();
            keepHolding(piece);
            if (!piece.empty()) return true;
        }
        piece.clear();
        return false;
    }

    void againLines() override { given_ = 0; }

private:
    QString t(const char* name) const { return session_.table(QString::fromLatin1(name)); }

    // "Ignore -ve Holding": only lines that hold something.
    void keepHolding(std::vector<HoldingLine>& lines) const
    {
        if (o_.params.ignNegHold) std::erase_if(lines, [](const HoldingLine& l) { return l.total <= 0 || isZero(l.total); });
    }

    // The client of a ledger code, when it has a client master within the filters: the
    // number of its (exchange code, name, PAN); -1 otherwise.
    int clientOf(const QString& ledgerCode, bool heskoCodes, int* masterIndex = nullptr)
    {
        const int i = masters_.clientIndex(clientOfLedgerCode(ledgerCode, heskoCodes));
        if (i < 0 || !masters_.client(i).passes) return -1;
        if (masterIndex) *masterIndex = i;
        if (clientIds_.empty()) clientIds_.assign(size_t(masters_.clientCount()), -1);
        int& id = clientIds_[size_t(i)];
        if (id < 0) {
            const ClientMaster& c = masters_.client(i);
            id = lines_.clients.id(c.exchCode, c.name, c.pan);
        }
        return id;
    }

    int scripOf(const QString& code)
    {
        const int i = masters_.scripIndex(code);
        if (i < 0) return -1;
        if (scripIds_.empty()) scripIds_.assign(size_t(masters_.scripCount()), -1);
        int& id = scripIds_[size_t(i)];
        if (id < 0) {
            const ScripMaster& s = masters_.scrip(i);
            // HOLD gives the scrip's name, HOLD_NEW its symbol; NODFILE's symbol when it is empty.
            const QString& own = holdNew_ ? s.symbol : s.name;
            id = lines_.scrips.id(s.isin, own.isEmpty() ? s.nodSymbol : own, QString());
        }
        return id;
    }

    // The client with "OWN" for a pro code.
    int finalClient(int client)
    {
        if (size_t(client) < own_.size() && own_[size_t(client)] >= 0) return own_[size_t(client)];
        const std::array<QString, 3> c = lines_.clients.at(client);
        const int f = pro_.contains(c[0]) ? lines_.clients.id(QStringLiteral("OWN"), c[1], c[2]) : client;
        if (own_.size() < size_t(lines_.clients.size())) own_.resize(size_t(lines_.clients.size()), -1);
        own_[size_t(client)] = f;
        return f;
    }

    int text(const QString& s) { return lines_.texts.id(s); }

    // The member's demat accounts of each ledger code (SUBCLIENT), joined here to the ledger's
    // rows, which are then summed on their own narrow key rather than on the accounts' texts too.
    struct Account {
        qint32 account, type;
        bool pledge;  // BENTYPE "PLEDGE"
    };
    void loadAccounts()
    {
        accounts_.clear();
        ledgerCodes_.clear();
        heldKnown_ = false;
        scripCodes_.clear();
        Result r = session_.db().query(QStringLiteral("SELECT CLIENTCD, DPCODE, DPACNO, TYPE, BENTYPE FROM %1 WHERE CLIENTCD IS NOT NULL")
                                           .arg(t("SUBCLIENT")));
        while (r.next()) {
            const Row& row = r.row();
            accounts_[row.text(0)].push_back(
                {text(row.text(1) + row.text(2)), text(row.text(3)), row.text(4) == QLatin1String("PLEDGE")});
        }
    }

    // What the account stream needs of a ledger code, worked out once per code.
    struct LedgerCode {
        const std::vector<Account>* accounts = nullptr;  // its demat accounts, when it has any
        qint32 text = 0, client = -1;                    // the code as a text; its client (clientOf)
    };
    // The stream's codes come as the row's UTF-8 bytes: looked up without a copy, kept once met.
    LedgerCode ledgerCode(QByteArrayView bytes)
    {
        const auto known = ledgerCodes_.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
        if (known != ledgerCodes_.cend()) return *known;
        const QString code = QString::fromUtf8(bytes);
        LedgerCode c;
        const auto held = accounts_.constFind(code);
        if (held != accounts_.cend()) c.accounts = &*held;
        c.text = text(code);
        c.client = clientOf(code, hesko_);
        ledgerCodes_.insert(bytes.toByteArray(), c);
        return c;
    }
    // ledgerCode() of the account stream's holding code, which comes in runs of the same code.
    LedgerCode heldCode(QByteArrayView code)
    {
        if (!heldKnown_ || QByteArrayView(heldText_) != code) {
            held_ = ledgerCode(code);
            heldText_ = code.toByteArray();
            heldKnown_ = true;
        }
        return held_;
    }
    int scripOfCode(QByteArrayView bytes)
    {
        const auto known = scripCodes_.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
        if (known != scripCodes_.cend()) return *known;
        const int id = scripOf(QString::fromUtf8(bytes));
        scripCodes_.insert(bytes.toByteArray(), id);
        return id;
    }

    void addAccountStream()
    {
        loadAccounts();
        // HOLD_NEW reads only "B" rows: their type is no key.
        const QString select = QStringLiteral("SELECT L.CLIENTCD AS K0, L.CLIENTTO AS K1, L.SCRIPCD AS K2%1,"
                                              " COALESCE(L.DEBIT, 0) - COALESCE(L.CREDIT, 0) AS Q, L.DDATE AS S"
                                              " FROM %2 L%3 WHERE L.TRXTYPE %4 AND L.CLIENTCD IS NOT NULL");
        const QString type = holdNew_ ? QString() : QStringLiteral(", L.TRXTYPE AS K3");
        const QString types = holdNew_ ? QStringLiteral("= 'B'") : QStringLiteral("IN ('B', 'L')");
        PositionStream s;
        s.select = select.arg(type, t("DEMATLGR"), QString(), types);
        // The first day sums most of the ledger: read whole, not through an index's order.
        s.firstDaySelect = select.arg(type, t("DEMATLGR"), dialect::fullScan(session_.db().engine()), types);
        s.keyColumns = {"K0", "K1", "K2"};
        if (!holdNew_) s.keyColumns << QStringLiteral("K3");
        s.smallGroups = true;
        s.keys = [this](const Fields& r, std::vector<PositionKey>& keys) {
            const LedgerCode held = heldCode(r.utf8(0));
            if (!held.accounts) return;
            PositionKey k;
            k.client = ledgerCode(r.utf8(1)).client;
            k.scrip = scripOfCode(r.utf8(2));
            if (k.client < 0 || k.scrip < 0) return;
            const bool lent = !holdNew_ && r.utf8(3) == QByteArrayView("L");
            k.extra = held.text;
            for (const Account& a : *held.accounts) {
                k.part = (holdNew_ ? a.pledge : lent) ? AccountPledged : AccountFree;
                k.account = a.account;
                k.type = a.type;
                keys.push_back(k);
            }
        };
        positions_.add(std::move(s));
    }

    // Pool movements: booked on or before the date of settlements paid out after it, or
    // paid out on or before the date and booked after it.
    void addPoolStream(bool booked)
    {
        const QString quantity = holdNew_ ? (booked ? QStringLiteral("COALESCE(L.CREDIT, 0) - COALESCE(L.DEBIT, 0)")
                                                    : QStringLiteral("COALESCE(L.DEBIT, 0) - COALESCE(L.CREDIT, 0)"))
                                          : (booked ? QStringLiteral("COALESCE(L.CREDIT, 0)") : QStringLiteral("COALESCE(L.DEBIT, 0)"));
        QString where;
        if (holdNew_) where += QStringLiteral(" AND COALESCE(L.FLAG, 'A') <> 'CC'");
        if (brenik_) where += QStringLiteral(" AND COALESCE(L.PURPOSE, 'A') <> 'VANDU'");
        const QString select =
            QStringLiteral("SELECT L.TRXTYPE AS K0, CASE WHEN L.TRXTYPE = 'B' THEN L.CLIENTTO ELSE L.CLIENTCD END AS K1,"
                           " L.SCRIPCD AS K2, SUBSTR(L.DPCODE, 1, 1) AS K3, SUBSTR(L.SETTNO, 1, 1) AS K4,"
                           " %1 AS K5, %2 AS Q, %3 AS S, %4 AS E"
                           " FROM %5 WHERE F.SETTNO = L.SETTNO"
                           " AND L.TRXTYPE IN ('B', 'C') AND L.SCROLLNO IS NOT NULL AND L.SETTNO NOT LIKE 'SR%'"
                           " AND COALESCE(L.MKTTO, 'A') <> 'CC'"
                           " AND SUBSTR(L.SETTNO, 1, 1) IN (SELECT STN_CODE FROM %6 WHERE STN_CODE IS NOT NULL)%7")
                .arg(holdNew_ ? QStringLiteral("L.EARLY_PAYIN") : QStringLiteral("'N'"), quantity,
                     booked ? QStringLiteral("L.DDATE") : QStringLiteral("F.PAYOUTDATE"),
                     booked ? QStringLiteral("F.PAYOUTDATE") : QStringLiteral("L.DDATE"), QStringLiteral("%1"), t("STNMAST"), where);
        PositionStream s;
        s.select = select.arg(QStringLiteral("%1 L, %2 F").arg(t("DEMATLGR"), t("SETTFILE")));
        // Every row the period keeps ends after its first day: the settlements paid out after it
        // (booked rows), the rows booked after it (paid out), found first; PostgreSQL would
        // otherwise walk every settlement's rows.
        const QString endsLater = booked ? QStringLiteral(" AND L.SETTNO IN (SELECT SETTNO FROM %1 WHERE PAYOUTDATE > :POS_F)").arg(t("SETTFILE"))
                                         : QStringLiteral(" AND L.DDATE > :POS_F");
        s.select += endsLater;
        // On the first day the rows paid out by then and booked after it are the ledger's
        // latest: read from the ledger's date index first (SQLite keeps the tables in the
        // order a CROSS JOIN names them), not from every settlement paid out by then.
        if (!booked) s.firstDaySelect = select.arg(QStringLiteral("%1 L CROSS JOIN %2 F").arg(t("DEMATLGR"), t("SETTFILE"))) + endsLater;
        s.keyColumns = {"K0", "K1", "K2", "K3", "K4", "K5"};
        s.ends = true;
        s.key = [this, booked](const Fields& r) {
            const bool movement = r.text(0) == QLatin1String("B");
            PositionKey k;
            k.client = clientOf(r.text(1), hesko_);
            k.scrip = scripOf(r.text(2));
            if (k.client < 0 || k.scrip < 0) return PositionKey{-1};
            k.part = (booked ? PoolBooked : PoolPaidOut) + (movement ? 0 : 1);
            const QString sett = r.text(4);
            const bool cdsl = r.text(3) == QLatin1String("0");
            const exports::HoldingParameters& p = o_.params;
            QString account = sett == QLatin1String("N")   ? (cdsl ? p.nCpool : p.nNpool)
                              : sett == QLatin1String("M") ? (cdsl ? p.mCpool : p.mNpool)
                                                           : (cdsl ? p.bCpool : p.bNpool);
            const bool epi = holdNew_ && r.text(5) == QLatin1String("E");
            if (epi && !p.epi.isEmpty()) account = p.epi;
            k.account = text(account);
            k.type = text(epi ? QStringLiteral("EPI") : QStringLiteral("POOL"));
            k.extra = text(r.text(3) + QLatin1Char('|') + sett + QLatin1Char('|') + r.text(5));
            return k;
        };
        positions_.add(std::move(s));
    }

    QString depositQuantity() const
    {
        return QStringLiteral("COALESCE(D.DQTYCREDIT, 0) - COALESCE(D.DQTYDEBIT, 0) AS Q, D.TRXDATE AS S");
    }

    void addDepositStream()
    {
        PositionStream s;
        s.select = QStringLiteral("SELECT D.CLIENTCD AS K0, D.SCRIPCD AS K1, D.REFNO AS K2, %1 FROM %2 D")
                       .arg(depositQuantity(), t("SECURITYDEPOSIT"));
        s.keyColumns = {"K0", "K1", "K2"};
        s.key = [this](const Fields& r) {
            PositionKey k;
            k.client = clientOf(r.text(0), false);
            k.scrip = scripOf(r.text(1));
            if (k.client < 0 || k.scrip < 0) return PositionKey{-1};
            const QString ref = r.text(2);
            const exports::HoldingParameters& p = o_.params;
            k.extra = text(r.text(0));
            if (sorlen_) {
                k.part = SorlenPledged;
                k.account = text(ref);
                k.type = text(QStringLiteral("CLNTBENE"));
            } else if (torvan_) {
                k.part = ref == QLatin1String("CM") ? DepositCm : ref == QLatin1String("NSECM") ? DepositNsecm : DepositOther;
                k.account = text(k.part == DepositCm ? p.cmColl : k.part == DepositNsecm ? p.nsecm : p.coll);
                k.type = text(k.part == DepositCm ? QStringLiteral("CM COLL") : QStringLiteral("TM COLL"));
            } else {
                k.part = Deposit;
                k.account = text(p.cmColl);
                k.type = text(QStringLiteral("CM COLL"));
            }
            return k;
        };
        positions_.add(std::move(s));
    }

    // Deposits taken off the client's own account (and Sorlen's second part), through the
    // client's demat accounts.
    void addSubClientDepositStream(Part part)
    {
        PositionStream s;
        s.select = QStringLiteral("SELECT D.CLIENTCD AS K0, D.SCRIPCD AS K1, D.REFNO AS K2, C.DPCODE AS K3, C.DPACNO AS K4,"
                                  " C.TYPE AS K5, C.BENTYPE AS K6, %1 FROM %2 D JOIN %3 C ON C.CLIENTCD = D.CLIENTCD")
                       .arg(depositQuantity(), t("SECURITYDEPOSIT"), t("SUBCLIENT"));
        s.keyColumns = {"K0", "K1", "K2", "K3", "K4", "K5", "K6"};
        s.key = [this, part](const Fields& r) {
            PositionKey k;
            int master = -1;
            k.client = clientOf(r.text(0), false, &master);
            k.scrip = scripOf(r.text(1));
            if (k.client < 0 || k.scrip < 0) return PositionKey{-1};
            const QString dpAcNo = r.text(4), type = r.text(5);
            const bool clientsAccount = dpAcNo == masters_.client(master).dpAccountNo && !dpAcNo.isEmpty();
            k.part = part;
            k.extra = text(r.text(0));
            if (part == SorlenTakeOff) {
                if (!clientsAccount) return PositionKey{-1};
                k.account = text(r.text(2));
                k.type = text(QStringLiteral("CLNTBENE"));
                k.extra = text(r.text(0) + QLatin1Char('|') + type);
                return k;
            }
            const bool takes = holdNew_ ? r.text(6) != QLatin1String("PLEDGE") && clientsAccount
                                        : !type.isEmpty() && type != QLatin1String("TM COLL");
            if (!takes) return PositionKey{-1};
            k.account = text(r.text(3) + dpAcNo);
            k.type = text(type);
            return k;
        };
        positions_.add(std::move(s));
    }

    Session& session_;
    HoldingRunOptions o_;
    bool holdNew_;
    bool hesko_ = false, torvan_ = false, sorlen_ = false, brenik_ = false;
    ClientFilters filters_;
    QStringList pro_;
    HoldingMasters masters_;
    LineGroups lines_;
    size_t given_ = 0;  // lines of the date's order given so far
    DatedPositions positions_;
    std::vector<int> own_;
    QHash<QString, std::vector<Account>> accounts_;
    std::vector<int> clientIds_, scripIds_;  // of each master, once met
    QHash<QByteArray, LedgerCode> ledgerCodes_;  // by the code's UTF-8 bytes
    QByteArray heldText_;  // the last holding code met, with its heldCode()
    LedgerCode held_;
    bool heldKnown_ = false;
    QHash<QByteArray, int> scripCodes_;
};

}  // namespace new_system

std::unique_ptr<HoldingSource> makeNewSystemHoldings(Session& session, const HoldingRunOptions& o, bool holdNew)
{
    return std::make_unique<new_system::Builder>(session, o, holdNew);
}

}  // namespace tamvex::holding
