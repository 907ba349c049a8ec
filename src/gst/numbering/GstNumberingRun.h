// What every numbering procedure works with: the session's tables, the currency link, the
// bound range, and the work tables SCH_GST and SCH_GST1, which are this connection's own
// temporary tables (two workstations numbering at once never see each other's rows).
#pragma once

#include <QString>

#include "gst/numbering/GstNumberingOptions.h"
#include "platform/db/Db.h"

namespace tamvex {
class RowReplace;
class Session;
}

namespace tamvex::gst {

inline constexpr const char* kSchGst = "SCH_GST";
inline constexpr const char* kSchGst1 = "SCH_GST1";

// The GST tax accounts of the ledger.
inline constexpr const char* kGstTaxAccountRows = "SUBSTR(%1.PARTY_CD, 1, 3) IN ('IGS', 'CGS', 'SGS', 'UTT')";
// The tax sum of a bill.
inline constexpr const char* kGstBillTaxSum = "(NVL(%1.CGST, 0) + NVL(%1.SGST, 0) + NVL(%1.IGST, 0) + NVL(%1.UTT, 0))";

struct GstIssued;

// The columns a work table of bills holds besides its keys: what issueGstNumbers reads
// (ITEMREF, ITEMNO, OLDNO, OLDSR; the fill gives them after the keys, in this order) and
// writes (FINYEAR, NEWNO, GSTBILLNO, GSTNO).
inline constexpr const char* kBillColumns = "ITEMREF, ITEMNO, OLDNO, OLDSR";

struct NumberingRun {
    Session& session;
    Db& db;
    const GstNumberingOptions& o;
    RowReplace& locks;   // the run's locks (taken until it commits)
    GstIssued& issued;   // what the run numbered and kept

    // The range, bound as :F and :T.
    Binds range() const;
    QString own(const char* table) const;
    // A table of the currency database, through its link.
    QString curr(const char* table) const;
    bool currency() const { return !o.currLink.isEmpty(); }
    bool capital() const;
    // An owner's table that this data source may lack (the bill tables of the other mode).
    bool ownHas(const char* table) const;

    // Creates a work table of bills (CODE and TDATE indexed) and fills it from `select`, whose
    // columns are `keys` (with DEALING_STATECD among them) and then those of kBillColumns.
    void fill(const char* work, const QString& keys, const QString& select, const Binds& binds) const;
};

// The work tables, where this connection has them.
void dropGstWorkTables(Db& db);

// A work-table row's values for an UPDATE ... SET (a, b) = (...): the row that `match`
// selects; of several, the one `prefer` puts first, then the smallest serial.
QString workValues(const char* work, const QString& columns, const QString& match, const QString& prefer = {});

// The row has a work-table row that `match` selects. A run writes numbers only onto such rows:
// a row without one keeps the number it carries, for a number once given is never taken away
// (the year's series of a state would have a gap).
QString hasWorkRow(const char* work, const QString& match);

// Prefers the work-table row of the written row's own dealing state.
QString sameState(const QString& rowAlias);

// A number looked up by client and date (and `keyColumns` more) can find two work-table rows
// when the client has items in two dealing states; the row's own state then decides. Refuses
// the run (supv::Refusal, naming the clients and dates) when a row of `rows` in `table` (alias
// `alias`) finds two by `match` and neither is of its own state; `shown` are the client and
// date expressions the message names; `binds` those of `rows`.
void refuseTwoStates(const NumberingRun& run, const char* work, const QString& keyColumns, const QString& table,
                     const QString& alias, const QString& match, const QString& rows, const QString& shown,
                     const Binds& binds);

}  // namespace tamvex::gst
