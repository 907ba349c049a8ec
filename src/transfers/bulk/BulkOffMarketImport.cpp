#include "transfers/bulk/BulkOffMarketImport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

#include "core/import/ImportFields.h"
#include "core/rules/Postings.h"
#include "core/session/Session.h"
#include "movement/bulk_import/TransferFile.h"
#include "platform/db/Db.h"
#include "platform/db/numbers/NumberText.h"
#include "platform/io/Csv.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Ui.h"
#include "transfers/benetoclient/TransferPosting.h"

namespace tamvex::transfers::bulk {

namespace {


OffMarketResult refused(const QString& message, const QString& title)
{
    OffMarketResult r;
    r.message = message;
    r.title = title;
    return r;
}

struct Line {
    qint64 line = 0;
    QString client, isin, scrip;
    double stock = 0, held = 0;
    bool posted = false;  // already posted unbatched on the date
    int scripCodes = 0;   // scrip codes of the ISIN
};

}  // namespace

OffMarketResult importBulkOffMarket(Session& session, const OffMarketOptions& o)
{
    if (!o.date.isValid()) return refused(QStringLiteral("Holding Date is Missing"), QStringLiteral("Message"));
    if (o.source.clientCode.isEmpty()) return refused(QStringLiteral("Choose the Source Ben account."), QStringLiteral("Validate"));
    if (o.target.clientCode.isEmpty()) return refused(QStringLiteral("Choose the Target Ben account."), QStringLiteral("Validate"));
    if (o.source.clientCode == o.target.clientCode && o.source.dpAccount == o.target.dpAccount)
        return refused(QStringLiteral("Source Ben and Target Ben are the same account."), QStringLiteral("Validate"));
    if (o.settNo.size() > kSettNoWidth)
        return refused(QStringLiteral("Sett No must be at most %1 characters.").arg(kSettNoWidth), QStringLiteral("Validate"));
    if (o.path.isEmpty() || !QFileInfo(o.path).isFile()) return refused(QStringLiteral("Invalid File Name"), QStringLiteral("Validate"));

    Db& db = session.db();
    const auto t = [&](const char* name) { return session.table(QString::fromLatin1(name)); };
    const Binds dateBind{{QStringLiteral("D"), o.date}};
    const QString earlier = QStringLiteral("SCROLLNO = 'OFF-B' AND DDATE = :D AND BATCHNO IS NULL");
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 AND MKTTO = 'CC' AND TRXTYPE = 'B'").arg(t("DEMATLGR"), earlier), dateBind)
            .toLongLong() > 0 &&
        session.ui().question(QStringLiteral("Record Already Exist on ") + o.date.toString(QStringLiteral("dd-MM-yyyy")),
                              QStringLiteral("Message")) != Answer::Yes) {
        OffMarketResult r;
        r.end = OffMarketResult::End::Cancelled;
        return r;
    }

    OffMarketResult out;
    Transaction tx(db);
    lockBeneficiaryAccounts(session, {o.source.clientCode});
    movement::TransferFileLoad load = movement::loadTransferFile(db, o.path);
    out.load = std::move(load.report);
    if (!load.refusal.isEmpty()) {
        out.end = OffMarketResult::End::Aborted;
        out.message = load.refusal;
        return out;
    }
    if (out.load.loaded == 0) return refused(kit::noDataLinesText(o.path), QStringLiteral("Validate"));

    // Every loaded line with its scrip code, whether an earlier line of the client and scrip
    // wins over it, whether it was posted on the date before, and what the source holds.
    const QString sql =
        QStringLiteral("WITH S AS (SELECT ISINCODE, MIN(SH_CODE) AS SC, COUNT(DISTINCT SH_CODE) AS N FROM %1"
                       " WHERE ISINCODE IN (SELECT ISIN_CODE FROM STOCK_TEMP) GROUP BY ISINCODE),"
                       " F AS (SELECT T.CCODE, T.ISIN_CODE, S.SC, S.N, NVL(T.STOCK, 0) AS STOCK, T.LINENO,"
                       " ROW_NUMBER() OVER (PARTITION BY T.CCODE, S.SC ORDER BY T.LINENO) AS RN FROM STOCK_TEMP T"
                       " LEFT JOIN S ON S.ISINCODE = T.ISIN_CODE),"
                       " P AS (SELECT DISTINCT CLIENTTO, SCRIPCD FROM %2 WHERE %3),"
                       " B AS (SELECT CLIENTTO, SCRIPCD, SUM(COALESCE(DEBIT, 0) - COALESCE(CREDIT, 0)) AS BAL FROM %2"
                       " WHERE CLIENTCD = :SRC AND TRXTYPE = 'B' GROUP BY CLIENTTO, SCRIPCD)"
                       " SELECT F.LINENO, F.CCODE, F.ISIN_CODE, F.SC, F.STOCK, NVL(B.BAL, 0), CASE WHEN P.CLIENTTO IS NULL THEN 0 ELSE 1 END,"
                       " NVL(F.N, 0) FROM F LEFT JOIN P ON P.CLIENTTO = F.CCODE AND P.SCRIPCD = F.SC"
                       " LEFT JOIN B ON B.CLIENTTO = F.CCODE AND B.SCRIPCD = F.SC WHERE F.RN = 1 ORDER BY F.LINENO")
            .arg(t("SHAREMST"), t("DEMATLGR"), earlier);
    std::vector<Line> lines;
    QStringList bad;
    {
        Result r = db.query(sql, {{QStringLiteral("D"), o.date}, {QStringLiteral("SRC"), o.source.clientCode}});
        while (r.next()) {
            const Row& x = r.row();
            Line l{qint64(x.num(0)), x.text(1), x.text(2), x.text(3), x.num(4), x.num(5), x.num(6) != 0, int(x.num(7))};
            if (l.stock < 0) bad << QStringLiteral("Line %1: the quantity %2 is below 0").arg(l.line).arg(plainNumberText(l.stock));
            if (l.scripCodes > 1) bad << QStringLiteral("Line %1: the ISIN %2 has several scrip codes").arg(l.line).arg(l.isin);
            lines.push_back(std::move(l));
        }
    }
    if (!bad.isEmpty()) {
        out.end = OffMarketResult::End::Aborted;
        out.message = movement::importAborted(bad, bad.size());
        return out;
    }

    std::vector<postings::Movement> moves;
    QStringList exceptions;
    for (const Line& l : lines) {
        if (l.posted) {
            ++out.alreadyPosted;
            continue;
        }
        if (l.stock == 0) continue;
        if (l.scrip.isEmpty() || l.held + 1e-9 < l.stock) {
            exceptions << Csv::join({l.client, l.scrip, plainNumberText(l.held), plainNumberText(l.stock)});
            continue;
        }
        postings::Movement m;
        m.scrollNo = QStringLiteral("OFF-B");
        m.ddate = m.scrollDate = o.date;
        m.scripCd = l.scrip;
        m.isinCode = l.isin;
        m.qty = l.stock;
        m.settNo = o.settNo;
        m.creditAccount = o.source.clientCode;
        m.debitAccount = o.target.clientCode;
        m.creditTrxType = m.debitTrxType = QStringLiteral("B");
        m.creditLeg = {l.client, o.source.dpCode, o.source.dpAccount, o.target.dpAccount};
        m.debitLeg = {l.client, o.target.dpCode, o.target.dpAccount, o.source.dpAccount};
        m.both = {{QStringLiteral("MKTTO"), QStringLiteral("CC")}};
        moves.push_back(std::move(m));
    }

    const QString csv = QDir(session.programFolder()).filePath(QString::fromLatin1(kOffMarketExceptionFile));
    std::unique_ptr<TextFile> file;
    if (!exceptions.isEmpty()) {
        file = std::make_unique<TextFile>(csv, Encoding::Windows1252, LineEnd::CrLf);
        file->writeLine(QStringLiteral("CODE,SCRIP,BENBAL,STOCK"));
        file->writeLines(exceptions);
    }
    try {
        out.pairs = moves.empty() ? 0 : postings::postMovements(db, session.USER, moves);
    } catch (const DbError& e) {
        out.end = OffMarketResult::End::Aborted;
        out.message = QStringLiteral("%1: %2").arg(QFileInfo(o.path).fileName(), kit::storeFailedReason(e));
        return out;  // rolled back
    }
    tx.commit();
    // The exception file of an earlier run would be read as this run's.
    if (file) {
        file->commit();
        out.exceptionFile = csv;
    } else {
        QFile::remove(csv);
    }
    out.exceptions = exceptions.size();
    out.end = OffMarketResult::End::Done;
    return out;
}

}  // namespace tamvex::transfers::bulk
