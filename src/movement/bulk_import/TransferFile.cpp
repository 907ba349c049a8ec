#include "movement/bulk_import/TransferFile.h"

#include <QFileInfo>

#include "core/import/ImportFields.h"
#include "platform/db/Db.h"
#include "platform/io/LineReader.h"

namespace tamvex::movement {

namespace {

constexpr int kLinesShown = 20;
constexpr int kFields = 4;

struct TransferFileLine {
    qint64 line = 0;
    QString client, isin, scrip;
    std::optional<double> stock;
};

// One line's fields by their columns; throws FieldRefusal.
TransferFileLine readTransferFileLine(const kit::FieldPlace& place, QStringView text)
{
    const kit::FieldLine f(place, kit::csvFields(place, text));
    if (f.count() > kFields) f.needLayout(kFields);  // further fields are ignored; "C1,INE001,X,1,000" is refused
    const auto field = [&](int n, const kit::FieldSpec& rule) { return n <= f.count() ? f.text(n, rule) : QString(); };
    TransferFileLine r;
    r.line = place.line;
    r.client = f.code(1, kit::codeField(QStringLiteral("Client Code"), 10).key());
    r.isin = f.code(2, kit::codeField(QStringLiteral("ISIN"), 12).key());
    r.scrip = field(3, kit::codeField(QStringLiteral("Scrip Code"), 10));
    if (f.count() >= 4) r.stock = f.number(4, kit::quantityField(QStringLiteral("Quantity"), 15, 3));
    return r;
}

}  // namespace

const TempTable kTransferFileTable{"STOCK_TEMP",
                                   "CCODE VARCHAR2(10), ISIN_CODE VARCHAR2(12), ORGSCRIP_CD VARCHAR2(10),"
                                   " SCRIP_CD VARCHAR2(10), STOCK NUMBER(15,3), LINENO NUMBER(10)",
                                   {{"STOCK_TEMP_IX1", "LINENO"}}};

QString importAborted(const QStringList& lines, qint64 total)
{
    QStringList text{QStringLiteral("import Aborted")};
    text << lines.mid(0, kLinesShown);
    if (total > kLinesShown) text << QStringLiteral("... %1 lines refused in all").arg(total);
    return text.join(QLatin1Char('\n'));
}

TransferFileLoad loadTransferFile(Db& db, const QString& path)
{
    emptyTempTable(db, kTransferFileTable);
    TransferFileLoad load;
    BulkLoadReport& report = load.report;
    std::vector<TransferFileLine> rows;
    QStringList refused;
    {
        LineReader reader(path, FileText::Windows1252);
        kit::FieldPlace place = kit::FieldPlace::ofLine(path, 0);
        while (reader.next()) {
            ++report.lines;
            if (reader.isEmpty()) {
                ++report.skipped;
                continue;
            }
            place.line = reader.number();
            try {
                if (!reader.fault().isEmpty()) throw kit::FieldRefusal(place, reader.fault());
                const QString text = reader.text();
                bool blank = true;  // a line of blanks and commas gives no row
                for (const QChar c : text)
                    if (!c.isSpace() && c != QLatin1Char(',')) blank = false;
                if (blank) {
                    ++report.discarded;
                    continue;
                }
                rows.push_back(readTransferFileLine(place, text));
            } catch (const kit::FieldRefusal& e) {
                ++report.rejected;
                if (refused.size() < kLinesShown) refused << e.text();
                if (report.rejections.size() < 1000) report.rejections.push_back({place.line, e.text(), {}});
            }
        }
    }
    if (report.rejected > 0) {
        report.aborted = true;
        load.refusal = importAborted(refused, report.rejected);
        return load;
    }
    try {
        const std::unique_ptr<BulkInsert> insert =
            db.bulkInsert(QString::fromLatin1(kTransferFileTable.name),
                          {QStringLiteral("CCODE"), QStringLiteral("ISIN_CODE"), QStringLiteral("ORGSCRIP_CD"),
                           QStringLiteral("STOCK"), QStringLiteral("LINENO")});
        for (const TransferFileLine& r : rows)
            insert->add({r.client, r.isin, r.scrip.isEmpty() ? QVariant() : QVariant(r.scrip),
                         r.stock ? QVariant(*r.stock) : QVariant(), r.line});
        report.loaded = insert->finish();
    } catch (const DbError& e) {  // the caller's transaction takes the rows back
        report.loaded = 0;
        load.refusal = QStringLiteral("import Aborted\n%1: %2").arg(QFileInfo(path).fileName(), kit::storeFailedReason(e));
        return load;
    }
    indexTempTable(db, kTransferFileTable);
    return load;
}

}  // namespace tamvex::movement
