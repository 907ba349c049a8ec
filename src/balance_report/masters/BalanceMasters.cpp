#include "balance_report/masters/BalanceMasters.h"

#include <cmath>

#include "balance_report/screens/ScreenSupport.h"
#include "balance_report/tables/BalanceTables.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Ui.h"

namespace tamvex::balance {

namespace {


std::vector<QStringList> listOf(Session& s, const QString& sql, const Binds& binds = {})
{
    std::vector<QStringList> out;
    for (const Row& r : s.db().rows(sql, binds)) {
        QStringList cells;
        for (int i = 0; i < r.size(); ++i) cells << r.text(i);
        out.push_back(cells);
    }
    return out;
}

QString amountText(const Row& r, int i) { return r.isNull(i) ? QString() : tamvex::amountText(r.num(i)); }

// The grid's values, checked; nullopt after telling the user why not.
std::optional<std::vector<std::pair<QString, double>>> checkedRatios(Session& s, const RatioGrid& grid)
{
    std::vector<std::pair<QString, double>> out;
    double total = 0;
    for (size_t i = 0; i < grid.size(); ++i) {
        const auto& [exc, pct] = grid[i];
        bool ok = true;
        const double v = pct.trimmed().isEmpty() ? 0 : pct.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v)) {
            s.ui().message(QStringLiteral("Row %1: \"%2\" is no percentage.").arg(i + 1).arg(pct), validateTitle(), Icon::Information);
            return std::nullopt;
        }
        // The calculations have cash columns for the nine segments only.
        if (!isBalanceSegment(exc)) {
            s.ui().message(QStringLiteral("Row %1: \"%2\" is not one of the segments %3.")
                               .arg(i + 1)
                               .arg(exc, chargeSegments().join(QStringLiteral(", "))),
                           validateTitle(), Icon::Information);
            return std::nullopt;
        }
        total += v;
        out.emplace_back(exc, v);
    }
    const double shortest = QString::number(total, 'g', 15).toDouble();
    if (shortest != 100 && shortest != 0) {
        s.ui().message(QStringLiteral("Invalid Perc %"), validateTitle(), Icon::Information);
        return std::nullopt;
    }
    return out;
}

}  // namespace

void ensureMasterTables(Session& session)
{
    for (const OwnTable* t : {&kEnBalMst, &kEnBalRatio, &kEnBalRatioCl}) ensureTable(session, *t);
}

std::vector<QStringList> chargeRows(Session& session)
{
    std::vector<QStringList> out;
    for (const Row& r : session.db().rows(
             QStringLiteral("SELECT EXCH, CODE, CHRG FROM %1 ORDER BY CODE, EXCH").arg(session.table(kEnBalMst.name))))
        out.push_back({r.text(0), r.text(1), amountText(r, 2)});
    return out;
}

std::vector<QStringList> segmentRatioRows(Session& session)
{
    return listOf(session, QStringLiteral("SELECT EXC, BAL_RATIO FROM %1").arg(session.table(kEnBalRatio.name)));
}

std::vector<QStringList> clientRatioRows(Session& session)
{
    return listOf(session, QStringLiteral("SELECT CL, EXC, BAL_RATIO FROM %1 WHERE BAL_RATIO <> 0 ORDER BY CL, EXC")
                               .arg(session.table(kEnBalRatioCl.name)));
}

std::vector<QStringList> clientRatios(Session& session, const QString& client)
{
    return listOf(session, QStringLiteral("SELECT EXC, BAL_RATIO FROM %1 WHERE CL = :C").arg(session.table(kEnBalRatioCl.name)),
                  {{QStringLiteral("C"), client}});
}

std::optional<QStringList> firstCharge(Session& session, const QString& exch, const QString& code)
{
    Binds b{{QStringLiteral("E"), exch}};
    QString where = QStringLiteral("EXCH = :E");
    if (!code.isEmpty()) {
        where += QStringLiteral(" AND CODE = :C");
        b.push_back({QStringLiteral("C"), code});
    }
    const auto r = session.db().first(
        QStringLiteral("SELECT EXCH, CODE, CHRG FROM %1 WHERE %2 ORDER BY CODE LIMIT 1").arg(session.table(kEnBalMst.name), where), b);
    if (!r) return std::nullopt;
    return QStringList{r->text(0), r->text(1), amountText(*r, 2)};
}

bool saveCharge(Session& session, const QString& exch, const QString& code, const QString& amount)
{
    Ui& ui = session.ui();
    if (code.isEmpty()) {
        ui.message(QStringLiteral("Code is Mising"), validateTitle(), Icon::Critical);
        return false;
    }
    if (amount.isEmpty()) {
        ui.message(QStringLiteral("Chrg is Mising"), validateTitle(), Icon::Critical);
        return false;
    }
    bool ok = false;
    const double chrg = amount.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(chrg) || std::abs(chrg) >= 1e12) {
        ui.message(QStringLiteral("\"%1\" is no amount.").arg(amount), validateTitle(), Icon::Critical);
        return false;
    }
    if (const auto wide = overWide(kEnBalMst, {{QStringLiteral("EXCH"), exch}, {QStringLiteral("CODE"), code}})) {
        ui.message(QStringLiteral("%1 is too long.").arg(*wide), validateTitle(), Icon::Critical);
        return false;
    }
    ensureMasterTables(session);
    Db& db = session.db();
    const QString table = session.table(kEnBalMst.name);
    const Binds key{{QStringLiteral("E"), exch}, {QStringLiteral("C"), code}};
    Transaction tx(db);
    replaceRows(session, {QStringLiteral("Save"), code}, table, exch + QLatin1Char('|') + code,
                QStringLiteral("EXCH = :E AND CODE = :C"), key);
    db.exec(QStringLiteral("INSERT INTO %1 (EXCH, CODE, CHRG) VALUES (:E, :C, ROUND(:A, 2))").arg(table),
            {{QStringLiteral("E"), exch}, {QStringLiteral("C"), code}, {QStringLiteral("A"), chrg}});
    tx.commit();
    ui.message(QStringLiteral("Successfully Updated"), messageTitle(), Icon::Information);
    return true;
}

bool saveSegmentRatios(Session& session, const RatioGrid& grid)
{
    const auto rows = checkedRatios(session, grid);
    if (!rows) return false;
    ensureMasterTables(session);
    Db& db = session.db();
    const QString table = session.table(kEnBalRatio.name);
    Transaction tx(db);
    replaceRows(session, {QStringLiteral("Save"), QStringLiteral("Exch %")}, table, {});
    for (const auto& [exc, v] : *rows)
        db.exec(QStringLiteral("INSERT INTO %1 (EXC, BAL_RATIO) VALUES (:E, ROUND(:R, 2))").arg(table),
                {{QStringLiteral("E"), exc}, {QStringLiteral("R"), v}});
    tx.commit();
    session.ui().message(QStringLiteral("Successfully SAved"), messageTitle(), Icon::Information);
    return true;
}

bool saveClientRatios(Session& session, const QString& client, const RatioGrid& grid)
{
    if (client.isEmpty()) return false;
    if (const auto wide = overWide(kEnBalRatioCl, {{QStringLiteral("CL"), client}})) {
        session.ui().message(QStringLiteral("%1 is too long.").arg(*wide), validateTitle(), Icon::Information);
        return false;
    }
    const auto rows = checkedRatios(session, grid);
    if (!rows) return false;
    ensureMasterTables(session);
    Db& db = session.db();
    const QString table = session.table(kEnBalRatioCl.name);
    Transaction tx(db);
    replaceRows(session, {QStringLiteral("Save"), client}, table, client, QStringLiteral("CL = :C"), {{QStringLiteral("C"), client}});
    for (const auto& [exc, v] : *rows)
        db.exec(QStringLiteral("INSERT INTO %1 (CL, EXC, BAL_RATIO) VALUES (:C, :E, ROUND(:R, 2))").arg(table),
                {{QStringLiteral("C"), client}, {QStringLiteral("E"), exc}, {QStringLiteral("R"), v}});
    tx.commit();
    session.ui().message(QStringLiteral("SuccessFully SAved"), messageTitle(), Icon::Information);
    return true;
}

}  // namespace tamvex::balance
