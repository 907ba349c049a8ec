#include "demo/postings/DemoMarginResponse.h"

#include <QDir>
#include <tuple>

#include "core/schema/shared_tables/ClientMoneyTables.h"
#include "core/schema/OwnTable.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/db/Sequences.h"
#include "platform/io/NewFiles.h"
#include "platform/io/TextFile.h"

namespace tamvex {

namespace {

struct QzeClient {
    const char *code, *name, *bank;
    double deposit, withdrawal;
};

const QzeClient kQzeClients[] = {
    {"QZ0001", "QZE CLIENT ONE", "50100012340001", 25000, 0},
    {"QZ0002", "QZE CLIENT TWO", "50100012340002", 40000.5, 5000},
    {"QZ0003", "QZE CLIENT THREE", "50100012340003", 15000, 7500},
};

}  // namespace

qint64 addMarginResponseDemoRows(Db& db, const QString& owner, const QDate& today)
{
    const QString master = qualified(owner, QStringLiteral("PARTYMST"));
    if (db.first(QStringLiteral("SELECT 1 FROM %1 WHERE PAR_CODE = 'QZ0001'").arg(master))) return 0;
    ensureTable(db, owner, kQzeVou);
    const QString vou = qualified(owner, QStringLiteral("QZE_VOU"));
    const qint64 firstRowId = db.scalar(QStringLiteral("SELECT MAX(ROW_ID) FROM %1").arg(vou)).toLongLong() + 1;
    qint64 rows = 0, rowId = firstRowId;
    for (const QzeClient& c : kQzeClients) {
        const QString code = QString::fromLatin1(c.code), margin = code + QStringLiteral("BMC");
        rows += db.exec(QStringLiteral("INSERT INTO %1 (PAR_CODE, PAR_NAME, GROUPCODE, GROUPLEVEL1, BRANCHIND, ACSTATUS, MARGINACCOUNT)"
                                       " VALUES (:C, :N, 'Sundry Debtors/Creditors', 'Sundry Debtors/Creditors', 'HO', 'Enabled', :M),"
                                       " (:M, :MN, 'Sundry Debtors/Creditors', 'Sundry Debtors/Creditors', 'HO', 'Enabled', NULL)")
                            .arg(master),
                        {{QStringLiteral("C"), code},
                         {QStringLiteral("N"), QString::fromLatin1(c.name)},
                         {QStringLiteral("M"), margin},
                         {QStringLiteral("MN"), QStringLiteral("MARGIN A/C - ") + QString::fromLatin1(c.name)}});
        rows += db.exec(QStringLiteral("INSERT INTO %1 (CLIENTCODE, BANKACNO, BANKNAME, AC_TYPE, BANK_MAND, IFCCODE, CHQ_NAME)"
                                       " VALUES (:C, :B, 'HDFC BANK', 'SAVINGS', 'Y', 'HDFC0000123', :N)")
                            .arg(qualified(owner, QStringLiteral("BANKDETAILS"))),
                        {{QStringLiteral("C"), code}, {QStringLiteral("B"), QString::fromLatin1(c.bank)},
                         {QStringLiteral("N"), QString::fromLatin1(c.name)}});
        for (const auto& [type, debit, credit] : {std::tuple{"DEPOSIT", c.deposit, 0.0}, std::tuple{"WITHDRAWAL", 0.0, c.withdrawal}}) {
            if (debit == 0 && credit == 0) continue;
            rows += db.exec(QStringLiteral("INSERT INTO %1 (WDATE, CLIENTCD, TYPE, DEBIT, CREDIT, SERIALNO, ROW_ID)"
                                           " VALUES (:D, :C, :T, :DR, :CR, :S, :R)")
                                .arg(vou),
                            {{QStringLiteral("D"), today}, {QStringLiteral("C"), margin}, {QStringLiteral("T"), QString::fromLatin1(type)},
                             {QStringLiteral("DR"), debit}, {QStringLiteral("CR"), credit}, {QStringLiteral("S"), rowId},
                             {QStringLiteral("R"), rowId}});
            ++rowId;
        }
    }
    // The vouchers' row numbers run on from here.
    if (sequences::exists(db, owner, QStringLiteral("QZE_VOU_ROW_ID")))
        for (qint64 i = firstRowId; i < rowId; ++i) sequences::nextval(db, owner, QStringLiteral("QZE_VOU_ROW_ID"));
    return rows;
}

QString writeMarginResponseSample(const QString& folder, const QDate& today)
{
    const QString name = QStringLiteral("QZE7%1.csv").arg(today.toString(QStringLiteral("ddMM")));
    const QString day = today.toString(QStringLiteral("dd/MM/yyyy")), date = today.toString(QStringLiteral("dd-MM-yyyy"));
    QStringList lines{QStringLiteral("ACNO,RESP_TYPE,AMOUNT,COL1,NARR,COL2,COL3,COL4,COL5")};
    for (int i = 0; i < 2; ++i) {
        const QzeClient& c = kQzeClients[i];
        lines << QStringLiteral("%1,DR,%2,FO,MAR_REC %3 %4,FO MARGIN DEPOSIT %5,%6,ACCEPTED,%7")
                     .arg(QString::fromLatin1(c.bank))
                     .arg(c.deposit, 0, 'f', 2)
                     .arg(day, QString::fromLatin1(c.code) + QStringLiteral("BMC"), QString::fromLatin1(c.code), date)
                     .arg(i + 1);
    }
    makePrivateFolder(folder);
    TextFile f(QDir(folder).filePath(name));
    f.writeLines(lines);
    f.commit();
    return name;
}

}  // namespace tamvex
