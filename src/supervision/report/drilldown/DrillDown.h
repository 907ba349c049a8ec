// The drill-down of a statement row: the client-wise or account-wise rows behind an item,
// with a total ("Net :", or subtotals per account group and " TOT :" for account lines).
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "platform/db/Db.h"

namespace tamvex {

class Session;

namespace supv {

// What the drill-down copies from the statement screen.
struct DrillInputs {
    QDate asOnDate;        // Text1
    QDate marginDate;      // Text3 (invalid: the As On Date)
    QDate currMarginDate;  // Text4 (invalid: the As On Date)
    QDate comMarginDate;   // Text7 (invalid: the As On Date)
    QString proClient;     // Text2
    QString marginFileType = QStringLiteral("MG13");  // Combo6
    QString marginType = QStringLiteral("MG13");      // Combo1 ("BOTH": no type filter)
    QString curLink;       // CUR_LINK
    QString curUser;       // CUR_USER
    QString foLink;        // FO_LINK
    QString nseLink;       // NSE_LINK
    QString clientPostingDate = QStringLiteral("Y");  // CLIENT_POSTINGDATE
    bool enhNewFormat = false;  // gEnhNewFormat: "New Format 01-06-2020" ticked at the drill-down
};

enum class DrillKind { Accounts = 1, Balances = 2, Margin = 3, Pro = 4, SecCc = 5, SecCm = 6 };

// What a statement row opens: a list (kind and detail) and/or the collateral deposit lines.
struct DrillTarget {
    std::optional<DrillKind> kind;
    QString detail;
    bool collateral = false;
};
DrillTarget drillTargetForRow(int row);

// A list's query: CODE, BAL, FIN, CASH, BAL_POST (and GR for account lines).
struct DrillQuery {
    QString sql;
    Binds binds;
};
DrillQuery drillQuery(Session& session, const DrillInputs& in, DrillKind kind, const QString& detail);
// The two margin lists (kinds Margin and Pro).
DrillQuery marginDrillQuery(Session& session, const DrillInputs& in, DrillKind kind);

// One grid row of a list: a code row, or a bold total row.
struct DrillLine {
    QString code;
    double bal = 0;
    double fin = 0;
    double cash = 0;
    double balPost = 0;
    bool total = false;
};

// Runs the list and lays it out with its totals: account lines with a subtotal row per
// group ("<group> : ") and " TOT :", every other kind with "Net :".
std::vector<DrillLine> drillLines(Session& session, const DrillInputs& in, DrillKind kind, const QString& detail);

// Whether the "Fin bal", "Cash Bal" and "Tot Bal(Posting)" columns are shown for the kind.
bool drillShowsSplit(DrillKind kind);
bool drillShowsPosting(DrillKind kind, const DrillInputs& in);

// The proprietary codes of a box: each comma-separated entry exactly, empty entries left out.
QStringList proCodes(const QString& box);

}  // namespace supv
}  // namespace tamvex
