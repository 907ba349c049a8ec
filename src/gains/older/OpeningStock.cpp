#include "gains/older/OpeningStock.h"

#include <stdexcept>
#include <vector>

#include "core/rules/ReplaceRows.h"
#include "core/schema/work_tables/TempTable.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "gains/FifoTradeRow.h"
#include "platform/db/Names.h"
#include "platform/db/Sequences.h"
#include "platform/ui/Ui.h"

namespace tamvex::gains {

namespace {

// The clients of the other book and how far the run has come with each ("N" pending, "Y" done).
const TempTable kFifoClient{"FIFO_CLIENT", "TRN_CLIENTCD VARCHAR2(20), STATUS VARCHAR2(1)",
                            {{"FIFO_CLIENT_IX1", "TRN_CLIENTCD"}}};

// The serials of the opening rows come from the fixed owner's sequence.
const char* const kSerialOwner = "SYSADM";

QVariant openingDate(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

class OpeningStock {
public:
    OpeningStock(Session& session, const OpeningStockOptions& o, const QString& schema)
        : session_(session), db_(session.db()), o_(o), book_(qualified(schema, QStringLiteral("TRNMAST"))),
          stations_(qualified(schema, QStringLiteral("STNMAST"))), opening_(session.table(QStringLiteral("TRNMAST_OPN")))
    {
    }

    OpeningStockResult run()
    {
        OpeningStockResult result;
        Transaction tx(db_);
        RowReplace(session_, {QStringLiteral("the opening stock"), {}}).replace(opening_, {});
        emptyTempTable(db_, kFifoClient);
        result.clients = db_.exec(QStringLiteral("INSERT INTO FIFO_CLIENT (TRN_CLIENTCD, STATUS) SELECT DISTINCT T.TRN_CLIENTCD, 'N'"
                                                 " FROM %1 T WHERE T.TRN_CLIENTCD IS NOT NULL AND NOT EXISTS"
                                                 " (SELECT 1 FROM %2 S WHERE S.ACCODE = T.TRN_CLIENTCD)")
                                      .arg(book_, stations_));
        indexTempTable(db_, kFifoClient);

        qint64 previous = 0;
        for (;;) {
            const qint64 pending = db_.scalar(QStringLiteral("SELECT COUNT(*) FROM FIFO_CLIENT WHERE STATUS = 'N'")).toLongLong();
            if (pending == previous) break;
            previous = pending;
            ++result.passes;
            result.rows += pass();
        }
        tx.commit();
        result.done = true;
        return result;
    }

private:
    // One pass over the first pending clients by code; the opening rows written.
    qint64 pass()
    {
        const std::vector<Row> clients =
            db_.rows(QStringLiteral("SELECT TRN_CLIENTCD FROM FIFO_CLIENT WHERE STATUS = 'N' ORDER BY TRN_CLIENTCD LIMIT :N"),
                     {{QStringLiteral("N"), qint64(o_.passClients)}});
        if (clients.empty()) return 0;
        const Binds last = {{QStringLiteral("LAST"), clients.back().text(0)}};
        const QString pending = QStringLiteral("SELECT C.TRN_CLIENTCD FROM FIFO_CLIENT C WHERE C.STATUS = 'N'"
                                               " AND C.TRN_CLIENTCD <= :LAST");

        Binds binds = last;
        binds.push_back({QStringLiteral("DATEFROM"), o_.from});
        binds.push_back({QStringLiteral("DATETO"), o_.to});
        const QString rate = QString::fromLatin1(o_.rate == FifoRate::Net ? "T.TRN_NETRATE" : "T.TRN_MKTRATE");
        std::vector<FifoRow> trades;
        for (Result r = db_.query(QStringLiteral("SELECT T.TRN_CLIENTCD, T.TRN_SCRIP, T.TRN_SYMBOL, T.TRN_DATE, ROUND(T.TRN_QTY),"
                                                 " ROUND(%1, 4), T.TRANS_FLAG, T.TRN_SETTNO, T.TRN_SLNO FROM %2 T"
                                                 " WHERE T.TRN_CLIENTCD IN (%3) AND T.TRN_DATE >= :DATEFROM"
                                                 " AND T.TRN_DATE <= :DATETO AND COALESCE(T.TRN_BROKTYPE, 'DL') = 'DL'")
                                      .arg(rate, book_, pending),
                                  binds);
             r.next();) {
            const Row& row = r.row();
            FifoRow f = fifoTradeRow(row);
            f.transFlag = row.text(6);
            f.settNo = row.text(7);
            f.slNo = row.text(8);
            f.brokType = QStringLiteral("DL");
            trades.push_back(std::move(f));
        }

        std::vector<FifoRow> stock;
        for (FifoRow& f : matchFifo(std::move(trades)))
            if (f.transFlag == QLatin1String("D")) stock.push_back(std::move(f));
        const std::vector<qint64> serials =
            sequences::nextvals(db_, QString::fromLatin1(kSerialOwner), QStringLiteral("SYSDBSEQUENCE"), qint64(stock.size()));
        auto insert = db_.bulkInsert(opening_, {QStringLiteral("TRN_SCRIP"), QStringLiteral("TRN_DATE"), QStringLiteral("TRN_SETTNO"),
                                                QStringLiteral("TRN_CLIENTCD"), QStringLiteral("TRN_SLNO"), QStringLiteral("TRN_QTY"),
                                                QStringLiteral("TRN_MKTRATE"), QStringLiteral("TRN_NETRATE"), QStringLiteral("TRN_BALQTY"),
                                                QStringLiteral("TRN_DELVSETTNO"), QStringLiteral("TRN_TRNTYPE"),
                                                QStringLiteral("TRN_BROKTYPE"), QStringLiteral("APFLAG")});
        const QString open = QStringLiteral("NNOPEN");
        for (std::size_t i = 0; i < stock.size(); ++i) {
            const FifoRow& f = stock[i];
            const double rate = f.badlaRate.toDouble();
            insert->add({f.scrip, openingDate(f.sdate), open, f.client, serials[i], f.balQty, rate, rate, qint64(0), open,
                         QStringLiteral("N"), QStringLiteral("DL"), QStringLiteral("A")});
        }
        const qint64 written = insert->finish();
        db_.exec(QStringLiteral("UPDATE FIFO_CLIENT SET STATUS = 'Y' WHERE STATUS = 'N' AND TRN_CLIENTCD <= :LAST"), last);
        return written;
    }

    Session& session_;
    Db& db_;
    const OpeningStockOptions& o_;
    const QString book_;
    const QString stations_;
    const QString opening_;
};

}  // namespace

OpeningStockResult runOpeningStock(Session& session, const OpeningStockOptions& options)
{
    if (!options.from.isValid() || !options.to.isValid()) throw std::invalid_argument("The opening stock needs both dates");
    if (options.passClients < 1) throw std::invalid_argument("A pass takes at least one client");
    const QString setting = QString::fromLatin1(kOpeningStockSchemaSetting);
    const QString schema = session.settings().value(setting).trimmed();
    if (schema.isEmpty()) {
        session.ui().message(QStringLiteral("The schema of the other database is not set (%1)!").arg(setting),
                             QStringLiteral("Validate"), Icon::Information);
        return {};
    }
    // Asked before the transaction: on SQLite another connection's new owner file is attached then.
    if (!isIdent(schema) || !session.db().hasOwner(schema)) {
        session.ui().message(QStringLiteral("The schema %1 of the setting %2 is not in this data source!").arg(schema, setting),
                             QStringLiteral("Validate"), Icon::Information);
        return {};
    }
    return OpeningStock(session, options, schema).run();
}

}  // namespace tamvex::gains
