#include "firms/zarvo/collateral/PledgeFile.h"

#include <QFileInfo>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/import_tables/PledgeStatementTables.h"
#include "core/session/Session.h"
#include "platform/db/BulkLoader.h"
#include "platform/io/LineReader.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/Ui.h"

namespace tamvex::zarvo::collateral {

namespace {

QStringList pledgeColumns()
{
    QStringList c;
    for (char a = 'A'; a <= 'Z'; ++a) c << QString(QLatin1Char(a));
    for (char a = 'A'; a <= 'S'; ++a) c << QStringLiteral("A") + QLatin1Char(a);
    c.last() = QStringLiteral("AS1");
    return c;
}

QByteArray pledgeLayout()
{
    QStringList parts;
    for (const QString& c : pledgeColumns()) parts << c + QStringLiteral(" VARCHAR2(100)");
    return parts.join(QStringLiteral(", ")).toLatin1();
}

const QByteArray kPledgeLayout = pledgeLayout();

}  // namespace

const OwnTable kPledgeTemp{"PLEDGE_TEMP", kPledgeLayout.constData(), {}, "Pledge File Import"};

bool loadPledgeFile(Session& session, const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        session.ui().message(QStringLiteral("File Name is  Missing or Invalid!"), QStringLiteral("Validate"), Icon::Information);
        return false;
    }
    // The first line is the heading: a file without a line after it is refused before the
    // table is emptied.
    {
        LineReader lines(path, FileText::Utf8Else1252);
        int filled = 0;
        while (filled < 2 && lines.next())
            if (!lines.fault().isEmpty() || !lines.text().trimmed().isEmpty()) ++filled;
        if (filled < 2) {
            session.ui().message(kit::noDataLinesText(path), QStringLiteral("Validate"), Icon::Information);
            return false;
        }
    }
    ensureTable(session, kPledgeTemp);
    Db& db = session.db();
    BulkLoadOptions o;
    o.owner = session.USER;
    o.table = QString::fromLatin1(kPledgeTemp.name);
    for (const QString& c : pledgeColumns()) o.fields.emplace_back(c);
    o.separator = ',';
    o.enclosure = '"';
    o.trailingNullCols = true;
    o.truncate = true;
    o.skipEmptyLines = true;
    o.abortOnReject = true;
    BulkLoadReport report;
    {
        BusyCursor busy(session.ui());
        Transaction tx(db);
        RowReplace(session, {QStringLiteral("the pledge file load"), QFileInfo(path).fileName()})
            .lock(session.table(QString::fromLatin1(kPledgeTemp.name)), QString());
        report = BulkLoader(db, o).load(path);
        if (!report.aborted) tx.commit();
    }
    if (report.aborted) {
        QString why = QStringLiteral("import Aborted");
        if (!report.rejections.empty())
            why += QStringLiteral("\n%1: %2")
                       .arg(kit::FieldPlace::ofLine(path, report.rejections.front().line).text(), report.rejections.front().reason);
        session.ui().message(why, QString(), Icon::Information);
        return false;
    }
    const qint64 read = report.lines - report.skipped;
    session.ui().message(QStringLiteral("Trade Imported Successfully") + kit::storedCountText(read, report.loaded),
                         QStringLiteral("Information"), Icon::Information);
    return true;
}

Result pledgeDetail(Session& session, const QString& exchange, const QDate& date)
{
    const OwnTable& own = exchange == QLatin1String("FO") ? kSecPledge : kCSecPledge;
    ensureTable(session, own);
    return session.db().query(
        QStringLiteral("SELECT S.TDATE AS TDATE, S.CPUCC AS CLIENTCODE, S.ISINCD AS ISINCODE,"
                       " SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0)) AS PLG_HOLDING, S.QTY AS PLG_IN_EXCH, S.PRICE AS PRICE,"
                       " S.GROSS_VAL AS VALUE, S.HAIRCUT AS HAIRCUT, S.NET_VAL AS NET_VALUE,"
                       " S.OVERALL_PERM_QTY_ALL_SEG AS OVERALL_QTY, S.MEMBER_PERM_QTY AS MEMBER_QTY,"
                       " S.NET_QTY_AFTR_LIMITS AS EFFECTIVE_PLG_QTY, S.EXCESS_QTY AS EXCESS_PLG_QTY"
                       " FROM %1 S JOIN %2 D ON D.TRADING_CODE = S.CPUCC AND D.ISINCODE = S.ISINCD AND D.TRXTYPE = 'M'"
                       " WHERE S.TDATE = :D"
                       " GROUP BY S.TDATE, S.CPUCC, S.ISINCD, S.QTY, S.PRICE, S.GROSS_VAL, S.HAIRCUT, S.NET_VAL,"
                       " S.OVERALL_PERM_QTY_ALL_SEG, S.MEMBER_PERM_QTY, S.NET_QTY_AFTR_LIMITS, S.EXCESS_QTY"
                       " ORDER BY S.CPUCC, S.ISINCD")
            .arg(session.table(QString::fromLatin1(own.name)), session.table(QStringLiteral("DEMATLGR"))),
        {{QStringLiteral("D"), date}});
}

QString pledgeDetailFileName(const QString& dateText)
{
    return safeFileName(QStringLiteral("PLG_Details_") + QString(dateText).remove(QLatin1Char('-')) + QStringLiteral(".xlsx"));
}

}  // namespace tamvex::zarvo::collateral
