#include "postings/masters/ChargeSlabs.h"


#include "core/rules/ReplaceRows.h"
#include "core/schema/OwnTable.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/db/Catalog.h"
#include "platform/db/numbers/NumberText.h"

namespace tamvex::masters {

namespace {

const QString kSlab = QStringLiteral("MASTSLAB");

// The charge table made for the back office (read by nothing here). Its column LIMIT is a
// reserved word on both engines and is kept as LIMIT_C.
const OwnTable kPledgeCharges{
    "PLEDGECHARGES",
    "FIRMNUMBER VARCHAR2(10), TRDATE VARCHAR2(10), OOWNCODE VARCHAR2(10), PER NUMBER(15,4), FLAT_C NUMBER(15,4),"
    " MIN_C NUMBER(15,4), MAX_C NUMBER(15,4), LIMIT_C NUMBER(15,4), PNAME VARCHAR2(50), DTOFTRAN DATE,"
    " RPT_DTIME VARCHAR2(100), PC_IP VARCHAR2(100), PC_HOST VARCHAR2(100), FIXPERMONTH NUMBER(15,4)"};
const OwnColumns kUpperCap{"MASTSLAB", "UPPER_CAP NUMBER"};

RowLocator slabLocator(Session& session) { return RowLocator(session.db(), session.USER, kSlab, kChargeSlabColumns); }

// The line's values bound as their columns take them: an empty cell as NULL, a number column's
// text as a number.
Binds lineValues(const std::vector<CatalogColumn>& kinds, const ChargeSlabLine& line, int row)
{
    Binds out;
    for (int i = 0; i < kChargeSlabColumns.size(); ++i) {
        const QString& column = kChargeSlabColumns[i];
        const QString text = line.cells.value(i < 10 ? i : 11).trimmed();
        const auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const CatalogColumn& c) { return c.name == column; });
        QVariant v;
        if (text.isEmpty()) {
            v = QVariant(QMetaType(QMetaType::QString));
        } else if (kind != kinds.end() && kind->kind == CatalogColumn::Kind::Number) {
            double d = 0;
            if (!readPlainNumber(text, d))
                throw kit::Refusal(QStringLiteral("Row %1: %2 \"%3\" is not a number. Nothing was saved.").arg(row).arg(column, text));
            v = d;
        } else {
            if (kind != kinds.end() && kind->length > 0 && text.size() > kind->length)
                throw kit::Refusal(QStringLiteral("Row %1: %2 \"%3\" is longer than %4 characters. Nothing was saved.")
                                        .arg(row)
                                        .arg(column, text)
                                        .arg(kind->length));
            v = text;
        }
        out.push_back({column, v});
    }
    return out;
}

}  // namespace

const SetTable kChargeSlabSets{"MASTSLAB", true, "01-01-2000-31-12-2050", "31-12-2050"};

const QStringList kChargeSlabColumns{QStringLiteral("REFCODE"),    QStringLiteral("MKTTYPE"),     QStringLiteral("INCENTIVE"),
                                     QStringLiteral("INCPER"),     QStringLiteral("INCPERDELV"),  QStringLiteral("MINJOBBING"),
                                     QStringLiteral("MINDELIVERY"), QStringLiteral("FUTLOT"),     QStringLiteral("OPTLOT"),
                                     QStringLiteral("STP"),        QStringLiteral("UPPER_CAP")};

void prepareChargeSlabs(Session& session)
{
    ensureTable(session, kPledgeCharges);
    ensureColumns(session, kUpperCap);
}

QString franchiseName(Session& session, const QString& code)
{
    const auto r = session.db().first(QStringLiteral("SELECT NAME FROM %1 WHERE CODE = :C").arg(session.table(QStringLiteral("FRANMASTER"))),
                                      {{QStringLiteral("C"), code}});
    return r ? r->text(0) : QString();
}

std::vector<LocatedRow> loadChargeSlabs(Session& session, const QString& code, const SetRange& range)
{
    return slabLocator(session).load(setWhere(kChargeSlabSets),
                                     {{QStringLiteral("C"), code}, {QStringLiteral("F"), range.from}, {QStringLiteral("T"), range.to}});
}

QString locatorText(const LocatedRow& row) { return row.locator.toString(); }

QStringList chargeSlabCells(const LocatedRow& row)
{
    QStringList cells;
    for (int i = 0; i < 10; ++i) cells << row.row.text(i);
    cells << locatorText(row) << row.row.text(10);
    return cells;
}

int saveChargeSlabs(Session& session, const ChargeSlabSave& save)
{
    const SaveTarget target = checkSave(save.label, save.newStart, save.newEnd);
    const std::vector<CatalogColumn> kinds = Catalog(session.db()).columns(session.USER, kSlab);
    // Every value is read before anything is written.
    std::vector<std::pair<const ChargeSlabLine*, Binds>> lines;
    for (size_t i = 0; i < save.lines.size(); ++i) {
        const ChargeSlabLine& line = save.lines[i];
        if (line.cells.value(0).trimmed().isEmpty()) continue;
        lines.emplace_back(&line, lineValues(kinds, line, int(i) + 1));
    }
    if (target.fresh && lines.empty()) return 0;  // nothing to copy: the set shown stays open

    Db& db = session.db();
    Transaction tx(db);
    RowReplace replace(session, {QStringLiteral("Save/Update"), save.code});
    lockSet(replace, session, kChargeSlabSets, save.code, target.shown);
    if (target.fresh) closeSet(session, kChargeSlabSets, save.code, target);
    const SetRange into = target.fresh ? *target.fresh : target.shown;
    const RowLocator locator = slabLocator(session);
    const QString insert = QStringLiteral("INSERT INTO %1 (CODE, DATEFR, DATETO, %2) VALUES (:CODE, :DATEFR, :DATETO, :%3)")
                               .arg(session.table(kSlab), kChargeSlabColumns.join(QStringLiteral(", ")),
                                    kChargeSlabColumns.join(QStringLiteral(", :")));
    int written = 0;
    for (auto& [line, values] : lines) {
        const QString at = line->cells.value(10).trimmed();
        const auto stored = save.stored.find(at);
        if (!target.fresh && !at.isEmpty()) {
            if (stored == save.stored.end()) throw kit::Refusal(QStringLiteral("A row of the grid is not one of the set shown. Nothing was saved."));
            if (line->deleteMark) locator.remove(stored->second);
            else locator.update(stored->second, values);
        } else if (target.fresh || !line->deleteMark) {
            Binds b = values;
            b.push_back({QStringLiteral("CODE"), save.code});
            b.push_back({QStringLiteral("DATEFR"), into.from});
            b.push_back({QStringLiteral("DATETO"), into.to});
            db.exec(insert, b);
        } else {
            continue;  // a marked row never stored
        }
        ++written;
    }
    tx.commit();
    return written;
}

}  // namespace tamvex::masters
