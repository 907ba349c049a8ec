// bench_brokerage: times the brokerage run of one settlement (reset, slab terms into the
// connection's work table, the two pricing updates, the repairs, the zeroing and the summary
// rebuilt) on the demo firm, against a hand-written UPDATE ... FROM that prices the same
// trades from the default slab plus the summary's DELETE and INSERT ... SELECT GROUP BY
// (target ratio 2). The settlement's institutional trades are made for the run: --trades
// over the first --trade-clients clients, with own slabs, a slab group and kind "P" clients;
// the firm's slabs, kinds and clients' slab groups are put back at the end.
//
//   bench_brokerage (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                   [--clients 200000] [--ledger-rows 20000000] [--trades 1000000]
//                   [--trade-clients 50000] [--repeat 3] [--max-ratio R]
#include "DemoSource.h"
#include "KeptRows.h"
#include "core/schema/BackOfficeSchema.h"
#include "turnover/brokerage/BrokerageRun.h"
#include "turnover/brokerage/BrokerageSetup.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

const QString kBenchSett = QStringLiteral("NN2099001");

// The settlement's trades, summary and settlement row; a later settlement number than the
// demo's, kept, would be the "latest" of the as-on day for every reader after the bench.
void removeSettlement(Db& db)
{
    db.exec(QStringLiteral("DELETE FROM SYSADM.TRNMAST WHERE TRN_SETTNO = :S"), {{QStringLiteral("S"), kBenchSett}});
    db.exec(QStringLiteral("DELETE FROM SYSADM.TRNMAST_SUMM WHERE TRN_SETTNO = :S"), {{QStringLiteral("S"), kBenchSett}});
    db.exec(QStringLiteral("DELETE FROM SYSADM.SETTFILE WHERE SETTNO = :S"), {{QStringLiteral("S"), kBenchSett}});
}

// Every client's slab group, which the bench clears but for its own group; copied aside and put
// back at the end, as KeptRows does for whole rows.
class KeptSlabGroups {
public:
    explicit KeptSlabGroups(Db& db) : db_(db)
    {
        if (!Catalog(db_).tableExists(QStringLiteral("SYSADM"), QStringLiteral("KEEP_BROKSLABID")))
            ddl::createTableAs(db_, QStringLiteral("SYSADM"), QStringLiteral("KEEP_BROKSLABID"),
                               QStringLiteral("SELECT PAR_CODE, BROKSLABID FROM SYSADM.PARTYMST WHERE BROKSLABID IS NOT NULL"));
        copied_ = true;
    }

private:
    void putBack()
    {
        if (!copied_) return;
        Transaction tx(db_);
        db_.exec(QStringLiteral("UPDATE SYSADM.PARTYMST SET BROKSLABID = (SELECT K.BROKSLABID FROM SYSADM.KEEP_BROKSLABID K"
                                " WHERE K.PAR_CODE = SYSADM.PARTYMST.PAR_CODE)"
                                " WHERE BROKSLABID IS NOT NULL OR PAR_CODE IN (SELECT PAR_CODE FROM SYSADM.KEEP_BROKSLABID)"));
        ddl::dropTable(db_, QStringLiteral("SYSADM"), QStringLiteral("KEEP_BROKSLABID"));
        tx.commit();
    }

    Db& db_;
    bool copied_ = false;
    AtEnd back_{[this] { putBack(); }};
};

// The settlement's trades, slabs and kinds, made anew.
void makeTrades(Db& db, const QDate& day, qint64 trades, int clients)
{
    Transaction tx(db);
    removeSettlement(db);
    db.exec(QStringLiteral("DELETE FROM SYSADM.SLABMAST WHERE SLB_STN = 'NN'"));
    db.exec(QStringLiteral("DELETE FROM SYSADM.STAXFILE WHERE STATION = 'N'"));
    db.exec(QStringLiteral("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM, PERIODTO) VALUES (:S, :D, :D)"),
            {{QStringLiteral("S"), kBenchSett}, {QStringLiteral("D"), day}});
    QStringList codes, scrips;
    for (const Row& r : db.rows(QStringLiteral("SELECT PAR_CODE FROM SYSADM.PARTYMST ORDER BY PAR_CODE LIMIT :N"),
                                {{QStringLiteral("N"), clients}}))
        codes << r.text(0);
    for (const Row& r : db.rows(QStringLiteral("SELECT SH_CODE FROM SYSADM.SHAREMST ORDER BY SH_CODE LIMIT 500"))) scrips << r.text(0);
    if (codes.isEmpty() || scrips.isEmpty()) throw DbError(QStringLiteral("the demo firm has no clients or scrips"));
    const QDate from(day.year() - 1, 1, 1), to(day.year() + 1, 12, 31);
    auto slabs = db.bulkInsert(QStringLiteral("SYSADM.SLABMAST"), {"SLB_CLIENTCD", "SLB_STN", "SLB_BROKTYPE", "SLB_FIXEDBRK",
                                                                   "SLB_MINBROK", "FIXBROK_NEW", "FIXMIN_NEW", "SHARERATE", "DATEFR", "DATETO"});
    slabs->add({QStringLiteral("ZZZZZZ"), "NN", "DL", 0.5, 0.05, 1, 0.02, 10, from, to});
    slabs->add({QStringLiteral("BGROUP"), "NN", "DL", 0.3, 0.03, QVariant(), QVariant(), QVariant(), from, to});
    auto kinds = db.bulkInsert(QStringLiteral("SYSADM.STAXFILE"), {"CLIENTCD", "STATION", "BROKERAGE"});
    for (int i = 0; i < codes.size(); ++i) {
        if (i % 10 == 0) slabs->add({codes[i], "NN", "DL", 0.4, QVariant(), QVariant(), QVariant(), QVariant(), from, to});
        kinds->add({codes[i], "N", i % 5 == 0 ? "P" : "C"});
    }
    slabs->finish();
    kinds->finish();
    db.exec(QStringLiteral("UPDATE SYSADM.PARTYMST SET BROKSLABID = NULL WHERE BROKSLABID IS NOT NULL"));
    for (int i = 3; i < codes.size(); i += 7)
        db.exec(QStringLiteral("UPDATE SYSADM.PARTYMST SET BROKSLABID = 'BGROUP' WHERE PAR_CODE = :C"), {{QStringLiteral("C"), codes[i]}});
    BenchNumbers n;
    auto b = db.bulkInsert(QStringLiteral("SYSADM.TRNMAST"),
                           {"TRN_CLIENTCD", "TRN_SCRIP", "TRN_SYMBOL", "TRN_SERIES", "TRN_DATE", "TRN_SETTNO", "TRN_DELVSETTNO",
                            "TRN_QTY", "TRN_BALQTY", "TRN_MKTRATE", "TRN_NETRATE", "TRN_BROK", "TRN_BROKTYPE", "TRN_CENTRE",
                            "TRN_TRNTYPE", "TRN_USERID"});
    for (qint64 i = 0; i < trades; ++i) {
        const QString& client = codes[int(n.next() % quint64(codes.size()))];
        const QString& scrip = scrips[int(n.next() % quint64(scrips.size()))];
        const double qty = double(1 + n.next() % 500) * (n.chance(45) ? -1 : 1);
        const double rate = 1 + n.rupees(3000);
        b->add({client, scrip, scrip, "EQ", day, kBenchSett, kBenchSett, qty, qty, rate, rate, 0, "NN", "I",
                qty > 0 ? "B" : "S", "U1"});
    }
    b->finish();
    tx.commit();
    if (db.engine() == Engine::Postgres)
        for (const char* t : {"TRNMAST", "TRNMAST_SUMM", "SLABMAST", "STAXFILE", "PARTYMST"})
            db.exec(QStringLiteral("ANALYZE SYSADM.%1").arg(QLatin1String(t)));
}

// The yardstick: the default slab's terms priced by one UPDATE ... FROM, then the summary.
void handWritten(Db& db)
{
    Transaction tx(db);
    const Binds s{{QStringLiteral("S"), kBenchSett}};
    const QString u = QStringLiteral("(CASE WHEN TRN_MKTRATE - Z.SHARERATE > 0 THEN GREATEST(ROUND(TRN_MKTRATE * Z.SLB_FIXEDBRK / 100.0, 2),"
                                     " Z.SLB_MINBROK) ELSE GREATEST(ROUND(TRN_MKTRATE * Z.FIXBROK_NEW / 100.0, 2), Z.FIXMIN_NEW) END)");
    db.exec(QStringLiteral("UPDATE SYSADM.TRNMAST SET BROKROUND = %1, TRN_NETRATE = ROUND(TRN_MKTRATE + %1, 4),"
                           " TRN_BROK = ABS(ROUND(TRN_QTY * %1, 2)), BROKRECAL = 'Y', TRN_BROKTYPE = 'DL' FROM SYSADM.SLABMAST Z"
                           " WHERE Z.SLB_CLIENTCD = 'ZZZZZZ' AND Z.SLB_STN = 'NN' AND TRNMAST.TRN_SETTNO = :S")
                .arg(u),
            s);
    db.exec(QStringLiteral("DELETE FROM SYSADM.TRNMAST_SUMM WHERE TRN_SETTNO = :S"), s);
    // The same summary rows the run writes: every key and sum of the summary table.
    const QString keys = QStringLiteral("TRN_SCRIP, TRN_SYMBOL, TRN_DATE, TRN_SETTNO, TRN_CLIENTCD, TRN_DELVSETTNO, TRN_BRANCH, TRN_USERID,"
                                        " TRN_BROKTYPE, TRN_CENTRE, TRN_ORGCLIENTID, TRN_CTCLID, TRN_TRNTYPE, TRN_SERIES, REMARKPRO,"
                                        " INTRO_BY, BRCODE, RM_CODE, FUND_FLAG, TYPE");
    const QString sums = QStringLiteral("TRN_BROK, TRN_NSETAX, TRN_STAMP, TRN_STAX_NSETAX, TRN_STAX_STAMP, TRN_OTHCHRG, TRN_STAX_OTH,"
                                        " TRN_STAX_BROK, TRN_TAX1, TRN_STAX_TAX1, TRN_TAX2, TRN_STAX_TAX2, TRN_TAX3, TRN_STAX_TAX3, TRN_BALQTY");
    QStringList summed;
    for (const QString& c : sums.split(QLatin1Char(','))) summed << QStringLiteral("SUM(%1)").arg(c.trimmed());
    db.exec(QStringLiteral("INSERT INTO SYSADM.TRNMAST_SUMM (%1, TRN_QTY, TRN_MKTRATE, TRN_NETRATE, %2, TRN_SLNO)"
                           " SELECT %1, SUM(TRN_QTY), ROUND(SUM(TRN_MKTRATE * TRN_QTY) * 1.0 / NULLIF(SUM(TRN_QTY), 0), 9),"
                           " ROUND(SUM(TRN_NETRATE * TRN_QTY) * 1.0 / NULLIF(SUM(TRN_QTY), 0), 9), %3, 1 FROM SYSADM.TRNMAST"
                           " WHERE TRN_SETTNO = :S GROUP BY %1, SIGN(TRN_QTY)")
                .arg(keys, sums, summed.join(QStringLiteral(", "))),
            s);
    tx.commit();
}

}  // namespace

int main(int argc, char** argv)
{
    const QCommandLineOption tradesOpt{QStringLiteral("trades"), QStringLiteral("Trades of the settlement."), QStringLiteral("N"),
                                       QStringLiteral("1000000")};
    const QCommandLineOption clientsOpt{QStringLiteral("trade-clients"), QStringLiteral("Clients who trade in it."),
                                        QStringLiteral("N"), QStringLiteral("50000")};
    return runDemoBench(
        argc, argv, QStringLiteral("The brokerage run of a settlement against UPDATE ... FROM plus the summary's INSERT ... SELECT."),
        {tradesOpt, clientsOpt}, [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
            auto made = openDemo(ci, p, o.demo);
            const QDate day = demoAsOn(*made, p, o.demo);
            createBackOfficeSchema(*made, QStringLiteral("SYSADM"));  // the run's columns on an older data source
            DemoSession bench(ci);
            Session& s = bench.session;
            s.gUserId = QStringLiteral("BENCH");
            brokerage::ensureBrokerageColumns(s);
            const qint64 trades = p.value(tradesOpt).toLongLong();
            const KeptRows slabs(s.db(), QStringLiteral("SLABMAST"), QStringLiteral("SLB_STN = 'NN'"));
            const KeptRows kinds(s.db(), QStringLiteral("STAXFILE"), QStringLiteral("STATION = 'N'"));
            const KeptSlabGroups groups(s.db());
            const AtEnd removed{[&] {
                Transaction tx(s.db());
                removeSettlement(s.db());
                tx.commit();
            }};
            const double made_s = seconds([&] { makeTrades(s.db(), day, trades, p.value(clientsOpt).toInt()); });
            out(QStringLiteral("%1: settlement %2 of %3 trades made in %4 s")
                    .arg(engineName(ci.engine), kBenchSett)
                    .arg(trades)
                    .arg(made_s, 0, 'f', 1));
            brokerage::SettlementOptions so;
            so.settNo = kBenchSett;
            so.slabDate = day;
            so.type = brokerage::BrokerageType::Delivery;
            out(QStringLiteral("  yardstick: one UPDATE ... FROM pricing the same trades from the default slab, plus the"
                               " summary's DELETE and INSERT ... SELECT GROUP BY"));
            const bool ok = compareToYardstick(
                "brokerage run of a settlement", 2, o.runs(p),
                [&] {
                    if (brokerage::bROK_DATARANGE(s, so).outcome != brokerage::SettlementOutcome::Calculated)
                        throw DbError(QStringLiteral("the settlement was not calculated"));
                },
                [] {}, [&] { handWritten(s.db()); });
            out(QStringLiteral("summary rows: %1")
                    .arg(s.db().scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.TRNMAST_SUMM WHERE TRN_SETTNO = :S"),
                                       {{QStringLiteral("S"), kBenchSett}})
                             .toLongLong()));
            return !ok && o.limit(p) > 0 ? 1 : 0;
        });
}
