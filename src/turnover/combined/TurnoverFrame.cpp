#include "turnover/combined/TurnoverFrame.h"

#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/db/Catalog.h"
#include "platform/db/Names.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::turnover {

QString TurnoverRowSet::cell(size_t row, int col) const
{
    return row < lines.size() ? lines[row].section(QLatin1Char('\t'), col, col) : QString();
}

const QStringList& turnoverReportTypes()
{
    static const QStringList types = {"Client Wise", "Client Date Wise", "Branch Wise", "Branch Date Wise", "Date Wise",
                                      "RM Wise",     "Region Wise",      "Region Branch Wise", "Branch/RM Wise",
                                      "Branch/RM/Client Wise"};
    return types;
}

QStringList turnoverSegments(bool combine)
{
    QStringList s = {"All", "Cash+FO", "Currency"};
    if (combine) s << "Cash" << "FO";
    return s;
}

int turnoverLabelColumns(const QString& reportType)
{
    if (reportType == QLatin1String("Date Wise") || reportType == QLatin1String("RM Wise") ||
        reportType == QLatin1String("Region Wise"))
        return 1;
    if (reportType == QLatin1String("Client Wise") || reportType == QLatin1String("Branch Wise") ||
        reportType == QLatin1String("Region Branch Wise"))
        return 2;
    if (reportType == QLatin1String("Branch/RM/Client Wise")) return 5;
    return 3;
}

std::map<QString, SeparateDatabase> loadTurnoverDatabases(Session& session)
{
    std::map<QString, SeparateDatabase> out;
    Db& db = session.db();
    if (!Catalog(db).tableExists(QStringLiteral("SYSTEM"), QStringLiteral("DBMAST"))) return out;
    Result rs = db.query(QStringLiteral("SELECT EXCHANGE, DBNAME, DBUSER FROM SYSTEM.DBMAST"
                                        " WHERE EXCHANGE IN ('NSE', 'BSE', 'FO', 'NCUR', 'COM', 'NCOM', 'BCOM')"
                                        " AND SEP_DB = 'Y'"));
    while (rs.next()) {
        const Row& r = rs.row();
        SeparateDatabase d{r.text(1).trimmed(), r.text(2).trimmed()};
        if (d.owner.isEmpty()) d.owner = QStringLiteral("SYSADM");
        for (const QString& name : {d.link, d.owner})
            if (!name.isEmpty() && !isIdent(name))
                throw kit::Refusal(QStringLiteral("Invalid database name \"%1\" for %2 in SYSTEM.DBMAST").arg(name, r.text(0)));
        out[r.text(0)] = d;
    }
    return out;
}

QString currencyTable(Session& session, const TurnoverOptions& o, const QString& table)
{
    const auto it = o.databases.find(QStringLiteral("NCUR"));
    if (it == o.databases.end() || it->second.link.isEmpty())
        throw kit::Refusal(QStringLiteral("The currency database is not linked: SYSTEM.DBMAST has no \"NCUR\" row"
                                           " with SEP_DB \"Y\" and a DBNAME."));
    return session.table(table, it->second.link, it->second.owner);
}

QStringList turnoverTitles(const TurnoverOptions& o)
{
    return {o.companyName, QStringLiteral("Combined Turnover Brokerage Report"),
            QStringLiteral("From ") + o.fromText + QStringLiteral(" To  ") + o.toText};
}

TurnoverRowSet readTurnoverRows(Session& session, const QString& sql, const Binds& binds, QStringList headings,
                                std::vector<TurnoverColumn> kinds)
{
    TurnoverRowSet set;
    set.headings = std::move(headings);
    set.kinds = std::move(kinds);
    const int n = int(set.kinds.size());
    Result rs = session.db().query(sql, binds);
    QString line;
    while (rs.next()) {
        const Row& r = rs.row();
        line.clear();
        for (int i = 0; i < n; ++i) {
            if (i) line += QLatin1Char('\t');
            if (r.isNull(i)) continue;
            switch (set.kinds[size_t(i)]) {
            case TurnoverColumn::Date: {
                const auto d = dateOf(r.value(i));
                line += d ? d->toString(QStringLiteral("dd-MM-yyyy")) : r.text(i);
                break;
            }
            case TurnoverColumn::Number:
            case TurnoverColumn::Text:
                line += r.text(i);
                break;
            }
        }
        set.lines.push_back(line);
    }
    return set;
}

}  // namespace tamvex::turnover
