#include "weekly/exports/BankBook.h"

#include "core/Session.h"
#include "platform/db/Db.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"
#include "weekly/exports/ExportText.h"

namespace tamvex::exports {

namespace bank_book {

const char* const kColumns =
    "Date,Value_date,Account Name,Bank Account No.,Unique Client Code(UCC),Back Office Client Code,Client PAN,"
    "Narration,Voucher No.,Settlment No.,Reference No.,Payment(Rs),Receipt(Rs),Balnace(Rs),Purpose";

}  // namespace bank_book

QString bankBookPurpose(const QString& voucherNo, const QString& groupLevel3, const QString& groupCode)
{
    const bool payment = voucherNo.startsWith(QLatin1String("BPV"));
    const bool receipt = voucherNo.startsWith(QLatin1String("BRV"));
    const bool client = groupCode.startsWith(QLatin1String("Sun"));
    if (voucherNo.startsWith(QLatin1String("OP"))) return QStringLiteral("Opening-Balance");
    if (groupLevel3 == QLatin1String("SETTLEMENT")) return QStringLiteral("Settlement-Payment");
    if (groupLevel3 == QLatin1String("CLIENT")) return QStringLiteral("Inter-Client-Bank");
    if (groupLevel3 == QLatin1String("BUSINESS")) return QStringLiteral("Own-A/c");
    if (payment && groupLevel3 == QLatin1String("FDR")) return QStringLiteral("FDR-Created");
    if (receipt && groupLevel3 == QLatin1String("FDR")) return QStringLiteral("FDR-Released");
    if (payment && client) return QStringLiteral("Payment-Client");
    if (receipt && client) return QStringLiteral("Receipt-Client");
    return QStringLiteral("Others");
}

QString bankBookFileName(const QString& bankCode) { return QStringLiteral("Bank_Book_") + bankCode + QStringLiteral(".txt"); }

QStringList bankBookAccounts(Session& session, const QString& chosenCode)
{
    QString sql = QStringLiteral("SELECT PAR_CODE FROM %1 WHERE GROUPLEVEL1 = 'Bank Accounts' AND PAR_CODE IS NOT NULL")
                      .arg(session.table(QStringLiteral("PARTYMST")));
    Binds binds;
    if (!chosenCode.isEmpty()) {
        sql += QStringLiteral(" AND PAR_CODE = :C");
        binds.push_back({QStringLiteral("C"), chosenCode});
    }
    QStringList codes;
    for (const Row& r : session.db().rows(sql + QStringLiteral(" ORDER BY PAR_CODE"), binds)) codes << r.text(0);
    return codes;
}

QString writeBankBook(Session& session, const QString& bankCode, const BankBookOptions& o, const QString& folder)
{
    Db& db = session.db();
    const QString ledger = session.table(QStringLiteral("PARTYTRN"));
    const QString master = session.table(QStringLiteral("PARTYMST"));
    // The client firm Kavro dates entries by their value date, the others by realisation.
    const QString valueDate = session.companyLike(QStringLiteral("KAVR")) ? QStringLiteral("b.VALUE_DATE") : QStringLiteral("b.REALDATE");
    const QString bank = QStringLiteral("JOIN %1 m ON m.PAR_CODE = b.PARTY_CD AND m.GROUPLEVEL1 = 'Bank Accounts'").arg(master);
    const QString sql =
        QStringLiteral(
            "SELECT 0 AS K, :F AS WDATE, :F AS VDATE, NULL AS PAR_NAME, NULL AS BANKACNO1, NULL AS UCC, NULL AS CLIENT,"
            " NULL AS ITAXNO, 'Opening' AS NARR, 'OP' AS BILLNO, 'N' AS SETTNO, NULL AS CHQNO,"
            " ROUND(SUM(NVL(b.CREDIT, 0) - NVL(b.DEBIT, 0)), 2) AS NET, NULL AS GROUPLEVEL3, NULL AS GROUPCODE"
            " FROM %1 b %2 WHERE b.PARTY_CD = :B AND b.WDATE < :F GROUP BY b.PARTY_CD"
            " UNION ALL"
            " SELECT 1, b.WDATE, %3, c.PAR_NAME, c.BANKACNO1, NVL(c.SHORTNM, c.PAR_CODE), b.ETAX_CLIENT, c.ITAXNO,"
            " b.NARR, b.BILLNO, b.SETTNO, b.CHQNO, NVL(b.CREDIT, 0) - NVL(b.DEBIT, 0), c.GROUPLEVEL3, c.GROUPCODE"
            " FROM %1 b %2 LEFT JOIN %4 c ON c.PAR_CODE = b.ETAX_CLIENT WHERE b.PARTY_CD = :B AND b.WDATE BETWEEN :F AND :T"
            " ORDER BY 1, 2, 7 NULLS LAST, 10 NULLS LAST, 12 NULLS LAST, 9 NULLS LAST, 13")
            .arg(ledger, bank, valueDate, master);
    const Binds binds = {{QStringLiteral("B"), bankCode}, {QStringLiteral("F"), o.from}, {QStringLiteral("T"), o.to}};
    // The account's own name and number for the heading, read before the rows stream.
    const auto account = db.first(QStringLiteral("SELECT PAR_NAME, BANKACNO1 FROM %1 WHERE PAR_CODE = :B LIMIT 1").arg(master),
                                  {{QStringLiteral("B"), bankCode}});
    const QString name = account ? account->text(0) : QString();
    const QString acNo = account ? account->text(1) : QString();
    Result rs = db.query(sql, binds);

    const QString path = safeFilePath(folder, bankBookFileName(bankCode));
    TextFile file(path, Encoding::Utf16LE, LineEnd::CrLf);
    double balance = 0;
    bool first = true;
    while (rs.next()) {
        const Row& r = rs.row();
        if (first) {
            first = false;
            const QString period = compactDate(o.from) + QStringLiteral(" to ") + compactDate(o.to);
            if (o.reportingHeading) {
                file.writeLine(QStringLiteral("MemberName :") + session.gCompanyName);
                file.writeLine(QStringLiteral("Period :") + period);
                file.writeLine(QStringLiteral("Account Name and Number :") + name + QLatin1Char('-') + acNo);
                file.writeLine(QStringLiteral("Account Type and Exchange : Client - NSE"));
                file.writeLine(QStringLiteral("Segment Type : Client CM"));
                file.writeLine(QString::fromLatin1(bank_book::kColumns));
            } else {
                file.writeLine(commasToBlanks(session.gCompanyName) + QLatin1Char(',') + period + QLatin1Char(',') +
                               commasToBlanks(name) + QLatin1Char('-') + acNo + QStringLiteral(",Client CM"));
            }
        }
        const double net = r.num(12);
        const double payment = net > 0 ? net : 0;
        const double receipt = net < 0 ? -net : 0;
        balance += receipt - payment;
        const QString billNo = r.text(9);
        const QStringList fields = {
            dateField(r.value(1)),
            dateField(r.value(2)),
            commasToBlanks(r.text(3)),
            r.text(4),
            r.text(5),
            r.text(6),
            r.text(7),
            commasToBlanks(r.text(8)),
            billNo,
            r.text(10),
            r.text(11),
            plainNumber(payment, 2),
            plainNumber(receipt, 2),
            plainNumber(balance, 2),
            bankBookPurpose(billNo, r.text(13), r.text(14)),
        };
        file.writeLine(fields.join(QLatin1Char(',')));
    }
    file.commit();
    return path;
}

BankBooksResult writeBankBooks(Session& session, const QStringList& accounts, const BankBookOptions& options,
                               const QString& folder)
{
    BankBooksResult result;
    for (const QString& code : accounts) {
        try {
            result.written << writeBankBook(session, code, options, folder);
        } catch (const std::exception& e) {
            const auto* dbError = dynamic_cast<const DbError*>(&e);
            result.failures << code + QStringLiteral(": ") + (dbError ? dbError->text() : QString::fromUtf8(e.what()));
        }
    }
    return result;
}

}  // namespace tamvex::exports
