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

// A row's texts as the loader takes them: UTF-8 in buffers kept from row to row, an empty
// text as NULL (as a bound value is).
class RowTexts {
public:
    BulkField field(const QString& text, int slot)
    {
        if (text.isEmpty()) return {};
        QByteArray& out = buffers_[size_t(slot)];
        const qsizetype n = text.size();
        const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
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

private:
    std::array<QByteArray, 8> buffers_;
};

BulkField real(double v)
{
    BulkField f;
    f.kind = BulkField::Real;
    f.real = v;
    return f;
}

}  // namespace

void insertHoldingRows(Db& db, const QString& table, const QString& memberPan, const QDate& day,
                       const std::vector<HoldingLine>& lines)
{
    auto rows = db.bulkInsert(table, {"MEM_PAN", "TDATE", "MEMBERACNO", "TYPE", "SHORTNM", "PAR_NAME", "ITAXNO", "ISINCODE",
                                      "SEC_TYPE", "PLEDGE", "FREEBAL", "TOTAL"});
    RowTexts texts;
    const QByteArray date = day.toString(Qt::ISODate).toLatin1();
    BulkField dateField;
    dateField.kind = BulkField::Plain;
    dateField.data = date.constData();
    dateField.size = date.size();
    std::array<BulkField, 12> f;
    f[0] = texts.field(memberPan, 0);
    f[1] = dateField;
    for (const HoldingLine& l : lines) {
        f[2] = texts.field(l.memberAcNo, 1);
        f[3] = texts.field(l.type, 2);
        f[4] = texts.field(l.shortNm, 3);
        f[5] = texts.field(l.parName, 4);
        f[6] = texts.field(l.itaxNo, 5);
        f[7] = texts.field(l.isin, 6);
        f[8] = texts.field(l.secType, 7);
        f[9] = real(l.pledge);
        f[10] = real(l.free);
        f[11] = real(l.total);
        rows->addFields(f.data(), int(f.size()));
    }
    rows->finish();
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
