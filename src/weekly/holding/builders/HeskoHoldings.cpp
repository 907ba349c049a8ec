#include "weekly/holding/builders/HeskoHoldings.h"

#include <QSet>
#include <array>

#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "weekly/holding/builders/HoldingLines.h"
#include "weekly/holding/builders/HoldingMasters.h"

namespace tamvex::holding {

namespace hesko {

enum Stream : qint32 { Ledger = 1, Pool = 2, Deposit = 3 };
constexpr int kRefs = int(std::size(kHeskoDepositRefs));

// A work-table row: a ledger code's quantities in one scrip.
struct Work {
    double holding = 0;
    std::array<double, kRefs> deposits{};  // by reference, in kHeskoDepositRefs order
    double nPool = 0, bPool = 0, cdslBene = 0;
};

QString setting(Session& session, const char* key)
{
    return session.settings().value(QStringLiteral("Firms/Hesko") + QString::fromLatin1(key));
}

class Builder final : public HoldingSource {
public:
    Builder(Session& session, const HoldingRunOptions& o) : session_(session), o_(o), filters_(o)
    {
        ownCode_ = setting(session, "OwnCode");
        excluded_ = setting(session, "ExcludedCode");
        for (int i = 0; i < kRefs; ++i)
            deposit_[size_t(i)] = setting(session, (QByteArray("Deposit") + kHeskoDepositRefs[i]).constData());
        accounts_ = {setting(session, "MarginAccount"), setting(session, "CollateralAccount"), setting(session, "OwnAccount"),
                     setting(session, "BeneAccount"), setting(session, "NsePoolAccount"), setting(session, "BsePoolAccount"),
                     setting(session, "CdslBeneAccount")};
    }

    void prepare(const QDate& from, const QDate& to) override
    {
        Db& db = session_.db();
        checkSharedCodes(db);
        masters_.load(db, t("PARTYMST"), t("SHAREMST"), t("NODFILE"), filters_);
        for (const Row& r : db.rows(QStringLiteral("SELECT DISTINCT CLIENTCD FROM %1 WHERE ACCOUNT_TYPE LIKE '%B%'").arg(t("SUBCLIENT"))))
            leftOut_.insert(r.text(0));
        // Collateral ("F-") and margin ("M-") codes belong to the client that carries them.
        for (const Row& r : db.rows(QStringLiteral("SELECT PAR_CODE, COLLCODE, MGNCODE FROM %1 WHERE COLLCODE LIKE 'F-%' OR MGNCODE LIKE 'M-%'")
                                        .arg(t("PARTYMST")))) {
            if (r.text(1).startsWith(QLatin1String("F-"))) owner_.insert(r.text(1), r.text(0));
            if (r.text(2).startsWith(QLatin1String("M-"))) owner_.insert(r.text(2), r.text(0));
        }
        addStreams();
        readOutsideTables(db);
        positions_.load(db, from, to);
    }

    std::vector<HoldingLine> linesOn(const QDate& day) override
    {
        positions_.advanceTo(day);
        QHash<PositionKey, Work> work = outside_;
        QHash<PositionKey, std::pair<double, double>> pools;
        for (auto it = positions_.positions().cbegin(); it != positions_.positions().cend(); ++it) {
            const PositionKey& k = it.key();
            const PositionKey row{0, k.account, 0, 0, k.scrip, 0};
            const double q = it->qty;
            if (k.part == Ledger) {
                if (q > 5e-7) work[row].holding += q;  // only where credits exceed debits
            } else if (k.part == Pool) {
                auto& p = pools[row];
                (k.type == 1 ? p.first : p.second) += q;
            } else if (!isZero(q)) {
                work[row].deposits[size_t(k.type)] += q;
            }
        }
        for (auto it = pools.cbegin(); it != pools.cend(); ++it)
            if (!isZero(it->first + it->second)) {
                work[it.key()].nPool += it->first;
                work[it.key()].bPool += it->second;
            }
        for (auto it = work.cbegin(); it != work.cend(); ++it) addLines(it.key(), *it);
        return lines_.take(false, LineGroups::Order::ByCode);
    }

private:
    QString t(const char* name) const { return session_.table(QString::fromLatin1(name)); }
    int text(const QString& s) { return lines_.texts.id(s); }

    // A collateral or margin code that several clients carry would give its holdings to
    // each of them: refused before the run.
    void checkSharedCodes(Db& db)
    {
        for (const char* column : {"COLLCODE", "MGNCODE"}) {
            const QString c = QString::fromLatin1(column);
            const QString prefix = c == QLatin1String("COLLCODE") ? QStringLiteral("F-%") : QStringLiteral("M-%");
            const auto shared = db.first(QStringLiteral("SELECT %1 FROM %2 WHERE %1 LIKE :P GROUP BY %1 HAVING COUNT(*) > 1 ORDER BY %1")
                                             .arg(c, t("PARTYMST")),
                                         {{QStringLiteral("P"), prefix}});
            if (shared)
                throw HoldingRefusal(QStringLiteral("The code %1 is the %2 of several clients.").arg(shared->text(0), c));
        }
    }

    // A ledger code and scrip of the work table: the code must be a client code (not the
    // excluded one), the scrip in the scrip master.
    PositionKey rowKey(Stream stream, const QString& code, const QString& scrip, int type = 0)
    {
        if (code == excluded_ || masters_.clientIndex(code) < 0) return PositionKey{-1};
        const int s = masters_.scripIndex(scrip);
        if (s < 0) return PositionKey{-1};
        return PositionKey{stream, text(code), type, 0, s, 0};
    }

    void addStreams()
    {
        PositionStream ledger;
        ledger.select = QStringLiteral("SELECT CLIENTCD AS K0, SCRIPCD AS K1, COALESCE(CREDIT, 0) - COALESCE(DEBIT, 0) AS Q, DDATE AS S"
                                       " FROM %1 WHERE TRXTYPE = 'C'")
                            .arg(t("DEMATLGR"));
        ledger.keyColumns = {"K0", "K1"};
        ledger.key = [this](const Fields& r) {
            return leftOut_.contains(r.text(0)) ? PositionKey{-1} : rowKey(Ledger, r.text(0), r.text(1));
        };
        positions_.add(std::move(ledger));

        PositionStream pool;
        pool.select = QStringLiteral("SELECT L.CLIENTCD AS K0, L.SCRIPCD AS K1, SUBSTR(L.SETTNO, 1, 1) AS K2,"
                                     " COALESCE(L.CREDIT, 0) - COALESCE(L.DEBIT, 0) AS Q, L.DDATE AS S, F.PAYOUTDATE AS E"
                                     " FROM %1 L JOIN %2 F ON F.SETTNO = L.SETTNO WHERE L.TRXTYPE = 'C'")
                          .arg(t("DEMATLGR"), t("SETTFILE"));
        pool.keyColumns = {"K0", "K1", "K2"};
        pool.ends = true;
        pool.key = [this](const Fields& r) {
            return leftOut_.contains(r.text(0)) ? PositionKey{-1}
                                                : rowKey(Pool, r.text(0), r.text(1), r.text(2) == QLatin1String("N") ? 1 : 0);
        };
        positions_.add(std::move(pool));

        PositionStream deposit;
        QStringList refs;
        for (const char* ref : kHeskoDepositRefs) refs << QStringLiteral("'%1'").arg(QLatin1String(ref));
        deposit.select = QStringLiteral("SELECT CLIENTCD AS K0, SCRIPCD AS K1, REFNO AS K2,"
                                        " COALESCE(DQTYCREDIT, 0) - COALESCE(DQTYDEBIT, 0) AS Q, TRXDATE AS S FROM %1"
                                        " WHERE REFNO IN (%2)")
                             .arg(t("SECURITYDEPOSIT"), refs.join(QStringLiteral(", ")));
        deposit.keyColumns = {"K0", "K1", "K2"};
        deposit.key = [this](const Fields& r) {
            int ref = 0;
            while (ref < kRefs && r.text(2) != QLatin1String(kHeskoDepositRefs[ref])) ++ref;
            return rowKey(Deposit, r.text(0), r.text(1), ref);
        };
        positions_.add(std::move(deposit));
    }

    // The firm's own tables, read whole: quantities taken off the holding, pool stock by
    // settlement, and the CDSL beneficiary account's stock.
    void readOutsideTables(Db& db)
    {
        auto read = [&](const QString& sql, const std::function<void(Work&, const Row&)>& put) {
            Result r = db.query(sql);
            while (r.next()) {
                const PositionKey k = rowKey(Ledger, r.row().text(0), r.row().text(1));
                if (k.part < 0) continue;
                put(outside_[PositionKey{0, k.account, 0, 0, k.scrip, 0}], r.row());
            }
        };
        read(QStringLiteral("SELECT CLIENTCD, SCRIPCD, SUM(ABS(QTY)) FROM %1 GROUP BY CLIENTCD, SCRIPCD").arg(t("TMP_JAN05")),
             [](Work& w, const Row& r) { w.holding -= r.num(2); });
        read(QStringLiteral("SELECT CLIENTCD, SCRIPCD, SUM(CASE WHEN SETT LIKE 'N%' THEN ABS(QTY) ELSE 0 END),"
                            " SUM(CASE WHEN SETT LIKE 'N%' THEN 0 ELSE ABS(QTY) END) FROM %1 GROUP BY CLIENTCD, SCRIPCD")
                 .arg(t("TMP_POOL")),
             [](Work& w, const Row& r) {
                 w.nPool += r.num(2);
                 w.bPool += r.num(3);
             });
        read(QStringLiteral("SELECT CLIENTCD, SCRIPCD, SUM(ABS(QTY)) FROM %1 GROUP BY CLIENTCD, SCRIPCD").arg(t("CDSL_BENE")),
             [](Work& w, const Row& r) { w.cdslBene += r.num(2); });
    }

    // The account of a ledger code's own holding.
    QString accountOf(const QString& code) const
    {
        if (code.startsWith(QLatin1String("M-"))) return accounts_[0];
        if (code.startsWith(QLatin1String("F-"))) return accounts_[1];
        if (code == ownCode_) return accounts_[2];
        return accounts_[3];
    }

    void addLines(const PositionKey& row, const Work& w)
    {
        const QString& code = lines_.texts.text(row.account);
        // The client the row belongs to: a collateral or margin code's client (none when no
        // client carries it), else the code itself.
        QString actCode = code;
        if (code.startsWith(QLatin1String("F-")) || code.startsWith(QLatin1String("M-"))) actCode = owner_.value(code);
        const int master = masters_.clientIndex(actCode.isEmpty() ? code : actCode);
        if (master < 0 || !masters_.client(master).passes) return;
        const ClientMaster& c = masters_.client(master);
        const int client = lines_.clients.id(c.exchCode == ownCode_ ? QStringLiteral("OWN") : c.exchCode, c.name, c.pan);
        const ScripMaster& s = masters_.scrip(row.scrip);
        const int scrip = lines_.scrips.id(s.isin, s.symbol.isEmpty() && s.inNodfile ? s.code : s.symbol, code + QLatin1Char('|') + s.code);
        double deposited = 0;
        for (const double d : w.deposits) deposited += d;
        const double net = w.holding - (deposited + w.nPool + w.bPool + w.cdslBene);
        auto add = [&](double qty, const QString& account, const char* type, bool pledged) {
            if (isZero(qty)) return;
            lines_.add(LineKey{text(account), text(QString::fromLatin1(type)), client, scrip}, pledged ? qty : 0, pledged ? 0 : qty);
        };
        add(net, accountOf(code), code == ownCode_ && !ownCode_.isEmpty() ? "OWN" : "CLNTBENE", false);
        add(w.deposits[0], accountOf(code), "TM COLL", true);  // RIDED
        for (int i = 1; i < kRefs; ++i) {
            // Deposits lie with the clearing member, but "MARGIN" with the member itself.
            const bool margin = qstrcmp(kHeskoDepositRefs[i], "MARGIN") == 0;
            add(w.deposits[size_t(i)], deposit_[size_t(i)], margin ? "TM COLL" : "CM COLL", !margin);
        }
        add(w.nPool, accounts_[4], "POOL", false);
        add(w.bPool, accounts_[5], "POOL", false);
        add(w.cdslBene, accounts_[6], "CLNTBENE", false);
    }

    Session& session_;
    HoldingRunOptions o_;
    ClientFilters filters_;
    QString ownCode_, excluded_;
    // Margin, collateral, own, client beneficiary, NSE pool, BSE pool, CDSL beneficiary.
    std::array<QString, 7> accounts_;
    std::array<QString, kRefs> deposit_;  // the account of each deposit reference
    QSet<QString> leftOut_;
    QHash<QString, QString> owner_;
    HoldingMasters masters_;
    LineGroups lines_;
    DatedPositions positions_;
    QHash<PositionKey, Work> outside_;
};

}  // namespace hesko

std::unique_ptr<HoldingSource> makeHeskoHoldings(Session& session, const HoldingRunOptions& o)
{
    return std::make_unique<hesko::Builder>(session, o);
}

}  // namespace tamvex::holding
