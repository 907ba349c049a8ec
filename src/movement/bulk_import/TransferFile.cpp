#include "movement/bulk_import/TransferFile.h"

#include "platform/db/Db.h"

namespace tamvex::movement {

namespace {

constexpr int kLinesShown = 20;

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
    BulkLoadOptions o;
    o.table = QString::fromLatin1(kTransferFileTable.name);
    o.fields = {LoadField(QStringLiteral("CCODE")), LoadField(QStringLiteral("ISIN_CODE")),
                LoadField(QStringLiteral("ORGSCRIP_CD")), LoadField(QStringLiteral("STOCK"))};
    o.separator = ',';
    o.enclosure = '"';
    o.trailingNullCols = true;
    o.moreFieldsRejected = true;  // "C1,INE001,X,1,000" would lose its tail
    o.trimAll = true;
    o.skipEmptyLines = true;
    o.encoding = FileText::Windows1252;
    o.recordNumberColumn = QStringLiteral("LINENO");
    o.abortOnReject = true;
    TransferFileLoad load;
    load.report = BulkLoader(db, o).load(path);
    if (load.report.aborted || load.report.rejected > 0) {
        QStringList lines;
        for (const BulkLoadRejection& r : load.report.rejections) {
            if (lines.size() == kLinesShown) break;
            lines << QStringLiteral("Line %1: %2").arg(r.line).arg(r.reason);
        }
        load.refusal = importAborted(lines, load.report.rejected);
        return load;
    }
    indexTempTable(db, kTransferFileTable);
    return load;
}

}  // namespace tamvex::movement
