#include "weekly/holding/HoldingTables.h"

#include <array>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "weekly/exports/ExportReportsTables.h"

namespace tamvex::holding {

const OwnTable kHoldExp{"HOLD_EXP", exports::kHoldingRowLayout, {}, "Holding Statement"};
const OwnTable kHoldTm{"HOLD_TM", exports::kHoldingRowLayout, {}, "Holding Statement"};

namespace {

BulkField real(double v)
{
    BulkField f;
    f.kind = BulkField::Real;
    f.real = v;
    return f;
}

}  // namespace

HoldingRows::HoldingRows(Db& db, const QString& table, const QString& memberPan, const QDate& day)
    : rows_(db.bulkInsert(table, {"MEM_PAN", "TDATE", "MEMBERACNO", "TYPE", "SHORTNM", "PAR_NAME", "ITAXNO", "ISINCODE", "SEC_TYPE",
                                  "PLEDGE", "FREEBAL", "TOTAL"})),
      date_(day.toString(Qt::ISODate).toLatin1())
{
    fields_[0] = field(memberPan, 0);
    fields_[1].kind = BulkField::Plain;
    fields_[1].data = date_.constData();
    fields_[1].size = date_.size();
}

HoldingRows::~HoldingRows() = default;

BulkField HoldingRows::field(const QString& text, int slot)
{
    if (text.isEmpty()) return {};
    QByteArray& out = buffers_[size_t(slot)];
    const qsizetype n = text.size();
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());  // utf16() would copy a view
    out.resize(n);
    char* p = out.data();
    qsizetype i = 0;
    for (; i < n && s[i] < 0x80; ++i) p[i] = char(s[i]);
    if (i < n) out = text.toUtf8();
    BulkField f;
    f.kind = BulkField::Text;
    f.data = out.constData();
    f.size = out.size();
    return f;
}

void HoldingRows::add(const std::vector<HoldingLine>& lines)
{
    std::array<BulkField, 12>& f = fields_;
    for (const HoldingLine& l : lines) {
        f[2] = field(l.memberAcNo, 1);
        f[3] = field(l.type, 2);
        f[4] = field(l.shortNm, 3);
        f[5] = field(l.parName, 4);
        f[6] = field(l.itaxNo, 5);
        f[7] = field(l.isin, 6);
        f[8] = field(l.secType, 7);
        f[9] = real(l.pledge);
        f[10] = real(l.free);
        f[11] = real(l.total);
        rows_->addFields(f.data(), int(f.size()));
    }
}

void HoldingRows::finish() { rows_->finish(); }

void insertHoldingRows(Db& db, const QString& table, const QString& memberPan, const QDate& day,
                       const std::vector<HoldingLine>& lines)
{
    HoldingRows rows(db, table, memberPan, day);
    rows.add(lines);
    rows.finish();
}

void replaceDayTable(Session& session, const OwnTable& table, const QString& memberPan, const QDate& day,
                     const std::vector<HoldingLine>& lines)
{
    Db& db = session.db();
    const QString name = session.table(QLatin1String(table.name));
    Transaction tx(db);
    replaceRows(session, RunName{QStringLiteral("the holding statement"), {}}, name, {});
    insertHoldingRows(db, name, memberPan, day, lines);
    tx.commit();
}

void copyDayTable(Session& session, const OwnTable& table, const QString& from, const QDate& day)
{
    Db& db = session.db();
    const QString name = session.table(QLatin1String(table.name));
    const QString columns = QStringLiteral("MEM_PAN, TDATE, MEMBERACNO, TYPE, SHORTNM, PAR_NAME, ITAXNO, ISINCODE, SEC_TYPE, PLEDGE, FREEBAL, TOTAL");
    Transaction tx(db);
    replaceRows(session, RunName{QStringLiteral("the holding statement"), {}}, name, {});
    db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE TDATE = :D").arg(name, columns, from), {{QStringLiteral("D"), day}});
    tx.commit();
}

}  // namespace tamvex::holding
