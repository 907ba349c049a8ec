#include "registers/dispatch/DispatchRegister.h"

#include <QDir>
#include <QFile>

#include "core/screen/ReportFileChecks.h"
#include "core/screen/ReportOutput.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/io/NewFiles.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportLayout.h"
#include "platform/ui/ReportText.h"

namespace tamvex::registers {

namespace {

// The accounts of the register (codes, repeats allowed) under the options' filters.
QString accountSet(Session& session, const DispatchOptions& o)
{
    QString filters;
    if (o.emailCheck) filters += QStringLiteral(" AND P.EMAILNO IS NOT NULL");
    if (o.sundryOnly) filters += QStringLiteral(" AND P.GROUPCODE = 'Sundry Debtors/Creditors'");
    const QString party = session.table(QStringLiteral("PARTYMST"));
    if (o.demat)
        return QStringLiteral("SELECT D.CLIENTCD FROM %1 D JOIN %2 P ON D.CLIENTCD = P.PAR_CODE"
                              " WHERE D.DDATE >= :DFROM AND D.DDATE <= :DTO%3 AND D.CLIENTCD NOT IN"
                              " (SELECT S.CLIENTCD FROM %4 S WHERE S.ACCOUNT_TYPE LIKE '%Ben%' AND S.CLIENTCD IS NOT NULL)")
            .arg(session.table(QStringLiteral("DEMATLGR")), party, filters, session.table(QStringLiteral("SUBCLIENT")));
    const QString balance = session.table(QStringLiteral("BALANCEFILE"));
    const QString moved = QStringLiteral("SELECT B.PARTY_CODE FROM %1 B JOIN %2 P ON B.PARTY_CODE = P.PAR_CODE"
                                         " WHERE B.BDATE >= :DFROM AND B.BDATE <= :DTO%3 GROUP BY B.PARTY_CODE")
                              .arg(balance, party, filters);
    if (!o.allAccounts) return moved;
    return QStringLiteral("SELECT B.PARTY_CODE FROM %1 B JOIN %2 P ON B.PARTY_CODE = P.PAR_CODE WHERE B.BDATE < :DFROM%3"
                          " GROUP BY B.PARTY_CODE HAVING ROUND(SUM(NVL(B.CREDIT, 0) - NVL(B.DEBIT, 0)), 2) <> 0"
                          " UNION ALL %4")
        .arg(balance, party, filters, moved);
}

}  // namespace

Report dispatchRegister(Session& session, const DispatchOptions& o)
{
    QString address;
    if (o.address == DispatchOptions::Address::Only) address = QStringLiteral(" AND P.PAR_ADD1 IS NOT NULL");
    if (o.address == DispatchOptions::Address::None) address = QStringLiteral(" AND P.PAR_ADD1 IS NULL");
    const QString order = o.byName ? QStringLiteral("P.PAR_NAME, P.PAR_CODE") : QStringLiteral("P.PAR_CODE, P.PAR_NAME");
    const QString sql =
        QStringLiteral("SELECT :REPTYPE AS REPTYPE, A.COMPANY, A.ADD1, A.ADD2, A.ADD3, A.ADD4, A.PHNOS,"
                       " :DFROM AS DATEFR, :DTO AS DATETO, P.PAR_CODE AS PARTY_CODE, P.PAR_NAME, TRIM(P.PAR_ADD1) AS ADDR,"
                       " TRIM(P.PAR_ADD2) AS ADDR1, CONCAT(TRIM(P.PAR_ADD3), ' ', TRIM(P.PAR_ADD4), ' ', P.PINCODE) AS ADDR2,"
                       " P.EMAILNO FROM %1 P LEFT JOIN (SELECT COMPANY, ADD1, ADD2, ADD3, ADD4, PHNOS FROM %2 LIMIT 1) A ON 1 = 1"
                       " WHERE P.PAR_CODE IN (%3)%4 ORDER BY %5")
            .arg(session.table(QStringLiteral("PARTYMST")), session.table(QStringLiteral("PARA")), accountSet(session, o),
                 address, order);
    Result rs = session.con1->query(sql, {{"REPTYPE", o.demat ? QStringLiteral("DEMAT") : QStringLiteral("FINLGR")},
                                          {"DFROM", kit::boxDate(o.fromText)},
                                          {"DTO", kit::boxDate(o.toText)}});
    Report r;
    r.setData(rs);
    r.title = o.demat ? QStringLiteral("Dispatch Register - Demat Ledger") : QStringLiteral("Dispatch Register - Financial Ledger");
    if (r.rowCount() > 0) {
        const QVariantList first = r.row(0);
        const auto text = [&](const char* field) { return first.value(r.fieldIndex(QString::fromLatin1(field))).toString(); };
        QStringList lines{text("ADD1"), text("ADD2"), text("ADD3"), text("ADD4")};
        lines.removeAll(QString());
        r.headerLines = {text("COMPANY"), lines.join(QStringLiteral(", ")), QStringLiteral("Phone : %1").arg(text("PHNOS"))};
    }
    r.headerLines << QStringLiteral("Period : %1 To %2").arg(o.fromText, o.toText);
    r.printerName = kit::reportPrinter(session, QStringLiteral("dispatchreg"));
    r.paper.sizeMm = QSizeF(297.0, 420.0);  // A3
    r.paper.landscape = true;
    r.columns = {
        {.field = QStringLiteral("PARTY_CODE"), .caption = QStringLiteral("Code"), .width = 10},
        {.field = QStringLiteral("PAR_NAME"), .caption = QStringLiteral("Name"), .width = 28},
        {.field = QStringLiteral("ADDR"), .caption = QStringLiteral("Address"), .width = 28},
        {.field = QStringLiteral("ADDR1"), .caption = QString(), .width = 28},
        {.field = QStringLiteral("ADDR2"), .caption = QString(), .width = 30},
        {.field = QStringLiteral("EMAILNO"), .caption = QStringLiteral("Email"), .width = 30},
    };
    return r;
}

QString dispatchRegisterPath(Session& session, const DispatchOptions& o)
{
    return safeFilePath(session.programFolder(), QStringLiteral("finled(%1%2).txt").arg(o.fromText, o.toText));
}

QString dispatchCopyPath(Session& session) { return QDir(session.programFolder()).filePath(QStringLiteral("dispatch.txt")); }

std::optional<DispatchFiles> exportDispatchRegister(Session& session, const DispatchOptions& o)
{
    const Report r = dispatchRegister(session, o);
    DispatchFiles files{dispatchRegisterPath(session, o), dispatchCopyPath(session)};
    if (!kit::reportHasRows(session, r)) return std::nullopt;
    TextPageSetup page = kit::reportTextPage(12);
    page.linesPerPage = 6;
    writeReportText(r, page, files.registerFile);
    removeDispatchCopy(session);
    if (!QFile::copy(files.registerFile, files.printCopy))
        throw ReportError(QStringLiteral("Could not copy %1 to %2.").arg(files.registerFile, files.printCopy));
    QFile::setPermissions(files.printCopy, newFilePermissions());  // a new file, whatever the register's mode
    return files;
}

void removeDispatchCopy(Session& session)
{
    const QString path = dispatchCopyPath(session);
    if (!QFile::exists(path)) return;
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    QFile::remove(path);
}

}  // namespace tamvex::registers
