// The settlement debit and credit report: for one exchange and a date, or a settlement number,
// the clients' bills set against the firm's own accounts. Summary and SETTNO give account lines
// (code, name, debit, credit); Detail and SETTNO-Detail one line per client and date.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::qze::vallan {

enum class View { Summary, Detail, Settno, SettnoDetail };

// The query that builds a view.
enum class Builder { Nse, Fo, Curr, Settno, Phy, FoDetail, NseDetail, BseDetail, SettnoDetail };

// The builder Show runs for a view and an exchange text (compared exactly, case included);
// nullopt for Detail with an exchange that has no per-client query.
std::optional<Builder> builderFor(View view, const QString& exchange);

// Whether the view's text is a date (Summary, Detail) or a settlement number.
bool datedView(View view);

struct VallanOptions {
    View view = View::Summary;
    QString exchange = QStringLiteral("NSE");
    QDate date;       // dated views
    QString settNo;   // settlement views, as typed
};

struct VallanQuery {
    QString sql;
    Binds binds;
    int debitCol = 3;  // grid columns of the debit and credit (column 0 being the fixed one)
    int creditCol = 4;
};

// The view's query; nullopt as builderFor.
std::optional<VallanQuery> vallanQuery(const VallanOptions& options);

}  // namespace tamvex::qze::vallan
