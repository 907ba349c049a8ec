#include "weekly/exports/BankBook.h"

#include <algorithm>
#include <memory>

#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"
#include "weekly/exports/ExportText.h"
#include "weekly/shared/BoxLists.h"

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

namespace bank_book {

// One account's file while the rows stream: its heading comes with its first row.
struct Book {
    QString code, name, acNo;
    std::unique_ptr<TextFile> file;
    double balance = 0;
    bool headed = false;
};

void writeHeading(Session& session, Book& b, const BankBookOptions& o)
{
    const QString period = compactDate(o.from) + QStringLiteral(" to ") + compactDate(o.to);
    if (o.reportingHeading) {
        b.file->writeLine(QStringLiteral("MemberName :") + session.gCompanyName);
        b.file->writeLine(QStringLiteral("Period :") + period);
        b.file->writeLine(QStringLiteral("Account Name and Number :") + b.name + QLatin1Char('-') + b.acNo);
        b.file->writeLine(QStringLiteral("Account Type and Exchange : Client - NSE"));
        b.file->writeLine(QStringLiteral("Segment Type : Client CM"));
        b.file->writeLine(QString::fromLatin1(kColumns));
    } else {
        b.file->writeLine(commasToBlanks(session.gCompanyName) + QLatin1Char(',') + period + QLatin1Char(',') +
                          commasToBlanks(b.name) + QLatin1Char('-') + b.acNo + QStringLiteral(",Client CM"));
    }
    b.headed = true;
}

QString errorText(const std::exception& e)
{
    const auto* dbError = dynamic_cast<const DbError*>(&e);
    return dbError ? dbError->text() : QString::fromUtf8(e.what());
}

}  // namespace bank_book

QString writeBankBook(Session& session, const QString& bankCode, const BankBookOptions& o, const QString& folder)
{
    const BankBooksResult result = writeBankBooks(session, {bankCode}, o, folder);
    if (!result.failures.isEmpty()) throw std::runtime_error(result.failures.first().toStdString());
    return result.written.value(0);
}

BankBooksResult writeBankBooks(Session& session, const QStringList& accounts, const BankBookOptions& o, const QString& folder)
{
    using namespace bank_book;
    BankBooksResult result;
    QStringList codes = accounts;
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    if (codes.isEmpty()) return result;

    Db& db = session.db();
    const QString ledger = session.table(QStringLiteral("PARTYTRN"));
    const QString master = session.table(QStringLiteral("PARTYMST"));
    Binds binds = {{QStringLiteral("F"), o.from}, {QStringLiteral("T"), o.to}};
    const QString list = weekly::bindCodes(codes, QStringLiteral("BNK"), binds);
    std::vector<Book> books(size_t(codes.size()));
    for (qsizetype i = 0; i < codes.size(); ++i) books[size_t(i)].code = codes[i];
    // The accounts' own names and numbers for the headings, read before the rows stream.
    for (const Row& r : db.rows(QStringLiteral("SELECT PAR_CODE, PAR_NAME, BANKACNO1 FROM %1 WHERE PAR_CODE IN (%2)").arg(master, list), binds))
        for (Book& b : books)
            if (b.code == r.text(0) && b.name.isEmpty() && b.acNo.isEmpty()) {
                b.name = r.text(1);
                b.acNo = r.text(2);
            }

    // The client firm Kavro dates entries by their value date, the others by realisation.
    const QString valueDate = session.companyLike(QStringLiteral("KAVR")) ? QStringLiteral("b.VALUE_DATE") : QStringLiteral("b.REALDATE");
    const QString bank = QStringLiteral("JOIN %1 m ON m.PAR_CODE = b.PARTY_CD AND m.GROUPLEVEL1 = 'Bank Accounts'").arg(master);
    const QString sql =
        QStringLiteral(
            "SELECT b.PARTY_CD AS BANK, 0 AS K, :F AS WDATE, :F AS VDATE, NULL AS PAR_NAME, NULL AS BANKACNO1, NULL AS UCC,"
            " NULL AS CLIENT, NULL AS ITAXNO, 'Opening' AS NARR, 'OP' AS BILLNO, 'N' AS SETTNO, NULL AS CHQNO,"
            " ROUND(NVL(SUM(b.CREDIT), 0) - NVL(SUM(b.DEBIT), 0), 2) AS NET, NULL AS GROUPLEVEL3, NULL AS GROUPCODE"
            " FROM %1 b %2 WHERE b.PARTY_CD IN (%5) AND b.WDATE < :F GROUP BY b.PARTY_CD"
            " UNION ALL"
            " SELECT b.PARTY_CD, 1, b.WDATE, %3, c.PAR_NAME, c.BANKACNO1,"
            " CASE WHEN c.SHORTNM IS NULL THEN c.PAR_CODE ELSE c.SHORTNM END, b.ETAX_CLIENT, c.ITAXNO, b.NARR, b.BILLNO,"
            " b.SETTNO, b.CHQNO, CASE WHEN b.CREDIT IS NULL THEN 0 ELSE b.CREDIT END"
            " - CASE WHEN b.DEBIT IS NULL THEN 0 ELSE b.DEBIT END, c.GROUPLEVEL3, c.GROUPCODE"
            " FROM %1 b %2 LEFT JOIN %4 c ON c.PAR_CODE = b.ETAX_CLIENT WHERE b.PARTY_CD IN (%5) AND b.WDATE BETWEEN :F AND :T"
            " ORDER BY 1, 2, 3, 8 NULLS LAST, 11 NULLS LAST, 13 NULLS LAST, 10 NULLS LAST, 14")
            .arg(ledger, bank, valueDate, master, list);

    size_t at = 0;  // the account whose rows come now
    auto open = [&](Book& b) {
        try {
            b.file = std::make_unique<TextFile>(safeFilePath(folder, bankBookFileName(b.code)), Encoding::Utf16LE, LineEnd::CrLf);
        } catch (const std::exception& e) {
            result.failures << b.code + QStringLiteral(": ") + errorText(e);
        }
    };
    auto close = [&](Book& b) {
        if (!b.file) return;
        if (!b.headed) {  // no row of the account: no file
            b.file.reset();
            return;
        }
        try {
            b.file->commit();
            result.written << b.file->path();
        } catch (const std::exception& e) {
            result.failures << b.code + QStringLiteral(": ") + errorText(e);
        }
        b.file.reset();
    };
    try {
        Result rs = db.query(sql, binds);
        if (!books.empty()) open(books[0]);
        QString line;
        while (rs.next()) {
            const Row& r = rs.row();
            const QString code = r.text(0);
            while (at < books.size() && books[at].code != code) {
                close(books[at]);
                if (++at < books.size()) open(books[at]);
            }
            if (at == books.size()) break;
            Book& b = books[at];
            if (!b.file) continue;  // this account's file failed
            try {
                if (!b.headed) writeHeading(session, b, o);
                const double net = r.num(13);
                const double payment = net > 0 ? net : 0;
                const double receipt = net < 0 ? -net : 0;
                b.balance += receipt - payment;
                const QString billNo = r.text(10);
                line.clear();
                for (const QString& field :
                     {dateField(r.value(2)), dateField(r.value(3)), commasToBlanks(r.text(4)), r.text(5), r.text(6), r.text(7),
                      r.text(8), commasToBlanks(r.text(9)), billNo, r.text(11), r.text(12), plainNumber(payment, 2),
                      plainNumber(receipt, 2), plainNumber(b.balance, 2), bankBookPurpose(billNo, r.text(14), r.text(15))})
                    line.append(field).append(QLatin1Char(','));
                line.chop(1);
                b.file->writeLine(line);
            } catch (const std::exception& e) {
                result.failures << b.code + QStringLiteral(": ") + errorText(e);
                b.file.reset();
            }
        }
        // The accounts after the last row get files without lines.
        while (at < books.size()) {
            close(books[at]);
            if (++at < books.size()) open(books[at]);
        }
    } catch (const std::exception& e) {
        // The statement failed: every account not yet written failed with it.
        for (; at < books.size(); ++at) {
            books[at].file.reset();
            result.failures << books[at].code + QStringLiteral(": ") + errorText(e);
        }
    }
    return result;
}

}  // namespace tamvex::exports
