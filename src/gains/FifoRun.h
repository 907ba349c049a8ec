// The FIFO flagging run: the funded trades of a period and the funded positions carried in
// are read in one query, matched first in, first out per client and scrip in memory, and
// written to this connection's work table LONGTERMTEMP_M, whose rows are then copied to the
// owner's LONGTERMTEMP_MTF. One transaction: a run that fails leaves both tables as they were.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {
class Session;
}

namespace tamvex::gains {

// The rate a trade is taken at.
enum class FifoRate {
    Market,  // TRN_MKTRATE
    Net,     // TRN_NETRATE
};

struct FifoRunOptions {
    QDate from;  // first trade date, inclusive
    QDate to;    // last trade date, inclusive; carried-in positions up to it, however old
    FifoRate rate = FifoRate::Market;  // carried-in positions keep their TRN_MKTRATE
    // The default run reads TRNMAST_SUMM for every client with funded trades, whatever the
    // client box says. The one-client variant reads the trade book TRNMAST and only `client`'s
    // trades and carried-in positions.
    bool oneClientFromTradeBook = false;
    QString client;
};

struct FifoRunResult {
    qint64 rows = 0;  // rows written to each table
};

// "Flag Upd"'s rate basis: the net rate when "Net Rate basis" is ticked, except for the firms
// whose company name begins "PELKO" or "VANDU", which always take the market rate.
FifoRate flagUpdRate(const Session& session, bool netRateTicked);

// The run. Rows loaded: funded (FUND_FLAG "Y") trades of the period whose delivery settlement
// type (its second character) is not N, R, A, P, I, Q, C, G, of any brokerage type; "DL" trades
// of N, R, P, G; "DL" sales of I, A, C, Q; purchases of A, I, Q, C dated to the PERIODFROM of
// their settlement (settlementCandidates: the first candidate when SETTFILE has it, else the
// second; not loaded without either); one jobbing row per client, scrip, day and flag from
// the "NN" trades (jobbingRows); and the carried-in positions of TRNMAST_MTF_OPN. Quantities
// are rounded to whole numbers as they load; rates keep their stored precision (to 8 decimals)
// until an amount is made of them. std::invalid_argument for
// a missing date; DbError (LockTimeout) with nothing changed.
FifoRunResult runFifo(Session& session, const FifoRunOptions& options);

}  // namespace tamvex::gains
