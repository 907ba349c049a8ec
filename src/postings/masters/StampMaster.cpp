#include "postings/masters/StampMaster.h"


#include "core/rules/ReplaceRows.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/db/Catalog.h"
#include "platform/db/numbers/NumberText.h"

namespace tamvex::masters {

namespace {

QString numberCell(const Row& r, int i) { return r.isNull(i) ? QString() : plainNumberText(r.num(i)); }

}  // namespace

const SetTable kStampSlabSets{"STAMP_MASTER", false, "01-01-2000-31-12-2999", "31-12-2999"};

const OwnTable kStampMaster{"STAMP_MASTER",
                            "DATEFR DATE, DATETO DATE, TURNFR NUMBER(20,2), TURNTO NUMBER(20,2), PER NUMBER(14,9),"
                            " STAMP_TYPE VARCHAR2(1)"};

bool prepareStampMaster(Session& session)
{
    Db& db = session.db();
    if (Catalog(db).tableExists(session.USER, QString::fromLatin1(kStampMaster.name))) return false;
    Transaction tx(db);
    ensureTable(session, kStampMaster);
    const QString insert = QStringLiteral("INSERT INTO %1 (DATEFR, DATETO, TURNFR, TURNTO, PER, STAMP_TYPE) VALUES (:F, :T, :A, :B, :P, :K)")
                               .arg(session.table(QString::fromLatin1(kStampMaster.name)));
    const struct {
        double from, to, per;
        const char* kind;
    } defaults[] = {{0, 10000, 0.006, "F"}, {10001, 1700000, 0.000006, "P"}, {1700001, 999999999, 10, "F"}};
    for (const auto& d : defaults)
        db.exec(insert, {{QStringLiteral("F"), QDate(2000, 4, 1)}, {QStringLiteral("T"), QDate(2999, 12, 31)},
                         {QStringLiteral("A"), d.from}, {QStringLiteral("B"), d.to}, {QStringLiteral("P"), d.per},
                         {QStringLiteral("K"), QString::fromLatin1(d.kind)}});
    tx.commit();
    return true;
}

std::vector<QStringList> loadStampSlabs(Session& session, const SetRange& range)
{
    std::vector<QStringList> out;
    for (const Row& r : session.db().rows(QStringLiteral("SELECT TURNFR, TURNTO, PER, STAMP_TYPE FROM %1 WHERE %2 ORDER BY TURNFR, TURNTO")
                                              .arg(session.table(QString::fromLatin1(kStampMaster.name)), setWhere(kStampSlabSets)),
                                          {{QStringLiteral("F"), range.from}, {QStringLiteral("T"), range.to}}))
        out.push_back({numberCell(r, 0), numberCell(r, 1), numberCell(r, 2), r.text(3)});
    return out;
}

int saveStampSlabs(Session& session, const StampSave& save)
{
    const SaveTarget target = checkSave(save.label, save.newStart, save.newEnd);
    struct Slab {
        double from = 0, to = 0, per = 0;
        QString kind;
    };
    std::vector<Slab> slabs;
    for (size_t i = 0; i < save.rows.size(); ++i) {
        const QStringList& cells = save.rows[i];
        Slab s;
        s.kind = cells.value(3).trimmed();
        if (s.kind.isEmpty()) continue;
        const QString row = QString::number(i + 1);
        if (s.kind.size() > 1)
            throw kit::Refusal(QStringLiteral("Row %1: the kind \"%2\" is longer than one character. Nothing was saved.").arg(row, s.kind));
        double* targets[] = {&s.from, &s.to, &s.per};
        const char* names[] = {"TURNFR", "TURNTO", "PER"};
        for (int c = 0; c < 3; ++c)
            if (!readPlainNumber(cells.value(c).trimmed(), *targets[c]))
                throw kit::Refusal(QStringLiteral("Row %1: %2 \"%3\" is not a number. Nothing was saved.")
                                        .arg(row, QString::fromLatin1(names[c]), cells.value(c).trimmed()));
        slabs.push_back(s);
    }

    Db& db = session.db();
    const QString table = session.table(QString::fromLatin1(kStampMaster.name));
    Transaction tx(db);
    RowReplace replace(session, {QStringLiteral("Save"), QStringLiteral("STAMP MASTER")});
    lockSet(replace, session, kStampSlabSets, {}, target.shown);
    if (target.fresh) closeSet(session, kStampSlabSets, {}, target);
    else db.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, setWhere(kStampSlabSets)),
                 {{QStringLiteral("F"), target.shown.from}, {QStringLiteral("T"), target.shown.to}});
    const SetRange into = target.fresh ? *target.fresh : target.shown;
    auto out = db.bulkInsert(table, {QStringLiteral("DATEFR"), QStringLiteral("DATETO"), QStringLiteral("TURNFR"), QStringLiteral("TURNTO"),
                                     QStringLiteral("PER"), QStringLiteral("STAMP_TYPE")});
    for (const Slab& s : slabs) out->add({into.from, into.to, s.from, s.to, s.per, s.kind});
    out->finish();
    tx.commit();
    return int(slabs.size());
}

}  // namespace tamvex::masters
