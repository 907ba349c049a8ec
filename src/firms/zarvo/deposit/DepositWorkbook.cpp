#include "firms/zarvo/deposit/DepositWorkbook.h"

#include <QFileInfo>

#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/WorkbookTemplate.h"
#include "platform/ui/Ui.h"

namespace tamvex::zarvo::deposit {

std::optional<QString> writeDepositWorkbook(Session& session, const DepositWorkbook& book)
{
    const QString templatePath = session.programTemplate(QStringLiteral("Deposit.xlsx"));
    if (!QFileInfo(templatePath).isFile()) {
        session.ui().message(QStringLiteral("Missing File ! - ") + templatePath, QStringLiteral("Validate"), Icon::Information);
        return std::nullopt;
    }
    // The client's name when the Code box names one client.
    QString name;
    if (!book.codeText.isEmpty())
        name = session.db()
                   .scalar(QStringLiteral("SELECT PAR_NAME FROM %1 WHERE PAR_CODE = :C").arg(session.table(QStringLiteral("PARTYMST"))),
                           {{QStringLiteral("C"), book.codeText}})
                   .toString();
    const QString path = safeFilePath(session.programFolder(), book.dateText + QStringLiteral("_Deposit.xlsx"));
    WorkbookTemplate wb(templatePath);
    TemplateSheet& sheet = wb.sheet(QStringLiteral("Deposit"));
    sheet.unprotect();
    std::vector<QVariantList> block;
    block.reserve(book.rows.size());
    for (const DepositRow& r : book.rows)
        block.push_back({r.code, r.name, r.cash, r.cashCollateral, r.nonCashCollateral, r.totalStock, r.deposit});
    const int n = int(block.size());
    if (n > 0) sheet.writeRange(5, 1, n, 7, std::move(block));
    sheet.setValue(QStringLiteral("A1"), session.gCompanyName);
    sheet.merge(QStringLiteral("A1:I1"));
    sheet.setValue(QStringLiteral("A2"), QStringLiteral("Date From - ") + book.dateText + QStringLiteral(" To ") + book.nextDateText);
    sheet.merge(QStringLiteral("A2:I2"));
    sheet.setValue(QStringLiteral("A3"), QStringLiteral("Client Code - ") + book.codeText + QStringLiteral(" - Name - ") + name);
    sheet.merge(QStringLiteral("A3:I3"));
    sheet.writeRow(4, 1, {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Cash"), QStringLiteral("Cash_Collateral"),
                          QStringLiteral("Non_Cash_Collateral"), QStringLiteral("TOTAL_STOCK"), QStringLiteral("DEPOSIT")});
    sheet.protect();
    wb.saveAs(path);
    return path;
}

}  // namespace tamvex::zarvo::deposit
