#include "transfers/bulk/BulkFileImport.h"

#include <QDate>
#include <QFileInfo>
#include <map>
#include <set>
#include <vector>

#include "core/import/ImportFields.h"
#include "core/rules/Postings.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/numbers/NumberText.h"
#include "platform/io/LineReader.h"
#include "platform/io/TextFile.h"

namespace tamvex::transfers::bulk {

namespace {

constexpr int kCodeWidth = 20;  // DEMATLGR.ISINCODE, SCRIPCD, CLIENTTO
constexpr int kAccountIdWidth = 16;  // a DP id of 8 and an account number of 8

// An account id: a DP id and an account number, letters and digits only (a quantity written
// "1,234.5" moves its tail here).
QString accountId(const kit::FieldLine& f, int n, const QString& caption, int width)
{
    const QString id = f.code(n, kit::codeField(caption, width).key());
    for (const QChar c : id)
        if (!c.isLetterOrNumber() || c.unicode() > 127)
            throw kit::FieldRefusal(f.place(), caption, QStringLiteral("\"%1\" is not an account id").arg(kit::quotedValue(id)));
    return id;
}

// What makes a posted transfer the same one again.
QString transferKey(const QDate& day, const QString& from, const QString& to, const QString& holder, const QString& isin, double qty)
{
    return QStringList{day.toString(Qt::ISODate), from, to, holder, isin, plainNumberText(qty)}.join(QChar(0x1f));
}

struct FileLine {
    qint64 line = 0;
    QString isin, scrip, from, toDp, toClient, code;
    QDate date;
    double qty = 0;
};

}  // namespace

QString bulkFileFormatText()
{
    return QStringLiteral("File Format \r\nHeader Record Required\r\n"
                          "Record Format :- ISIN,SCRIP CODE,DATE(DD/MM/YYYY),QTY,FROM DP(16),TO DP (16),CODE,SETTNO\r\n"
                          " Sample Record :- INE002A01018,RELIANCE,11/03/2016,1000.000,1201090000012345,1201090000067890,C000101,OFBTOB");
}

FileImportResult importBulkTransferFile(Session& session, const QString& path, bool mtf)
{
    FileImportResult out;
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile()) {
        out.error = QStringLiteral("Invalid File Spacefied.");
        return out;
    }
    std::vector<FileLine> lines;
    try {
        LineReader reader(path, FileText::Windows1252);
        kit::FieldPlace place = kit::FieldPlace::ofLine(path, 0);
        while (reader.next()) {
            if (reader.number() == 1) continue;  // the header, whatever it holds
            place.line = reader.number();
            if (!reader.fault().isEmpty()) throw kit::FieldRefusal(place, reader.fault());
            const QString text = reader.text().trimmed();
            if (text.isEmpty()) continue;
            const kit::FieldLine f(place, text, QLatin1Char(','));
            f.needAtLeast(8);  // fields after the eighth are ignored
            FileLine l;
            l.line = place.line;
            l.isin = f.code(1, kit::codeField(QStringLiteral("ISIN"), kCodeWidth));
            l.scrip = f.code(2, kit::codeField(QStringLiteral("Scrip Code"), kCodeWidth).key());
            l.date = f.date(3, kit::dateField(QStringLiteral("Date"), {QStringLiteral("dd/MM/yyyy")}).needed());
            l.qty = f.amount(4, kit::quantityField(QStringLiteral("Qty"), 15, 3).needed());
            if (l.qty < 0)
                throw kit::FieldRefusal(place, QStringLiteral("Qty"),
                                        QStringLiteral("the quantity %1 is below 0").arg(f.raw(4).trimmed()));
            l.from = accountId(f, 5, QStringLiteral("From DP"), kCodeWidth);
            const QString to = accountId(f, 6, QStringLiteral("To DP"), kAccountIdWidth);
            l.toDp = to.left(8);
            l.toClient = to.right(8);
            l.code = f.code(7, kit::codeField(QStringLiteral("Code"), kCodeWidth).key());
            ++out.records;
            if (l.qty > 0) lines.push_back(std::move(l));
            else out.zeroLines << l.line;
        }
    } catch (const kit::FieldRefusal& e) {
        out.error = e.text();
        out.records = 0;
        return out;
    }
    if (out.records == 0) {
        out.error = kit::noDataLinesText(path);
        return out;
    }

    // Account id -> the beneficiary accounts it names.
    std::map<QString, std::set<QString>> accounts;
    Result r = session.db().query(QStringLiteral("SELECT CONCAT(DPCODE, DPACNO), CLIENTCD FROM %1 WHERE ACCOUNT_TYPE LIKE 'B%'"
                                                 " AND CLIENTCD IS NOT NULL")
                                      .arg(session.table(QStringLiteral("SUBCLIENT"))));
    while (r.next()) accounts[r.row().text(0)].insert(r.row().text(1));
    QStringList unknown, several;
    const auto account = [&](const QString& id, qint64 line) -> QString {
        const auto it = accounts.find(id);
        if (it == accounts.end()) {
            unknown << QStringLiteral("line %1: %2").arg(line).arg(id);
            return {};
        }
        if (it->second.size() > 1) several << QStringLiteral("line %1: %2").arg(line).arg(id);
        return *it->second.begin();
    };

    std::vector<postings::Movement> moves;
    moves.reserve(lines.size());
    const QString flag = mtf ? QStringLiteral("MTF") : QString();
    for (const FileLine& l : lines) {
        postings::Movement m;
        m.creditAccount = account(l.from, l.line);
        m.debitAccount = account(l.toDp + l.toClient, l.line);
        m.scrollNo = QStringLiteral("BTOB");
        m.ddate = m.scrollDate = l.date;
        m.scripCd = l.scrip;
        m.isinCode = l.isin;
        m.qty = l.qty;
        m.creditTrxType = m.debitTrxType = QStringLiteral("B");
        m.creditLeg = {l.code, l.toDp, l.toClient, l.from.right(8)};
        m.debitLeg = {l.code, l.from.left(8), l.from.right(8), l.toDp};
        m.both = {{QStringLiteral("MKTTO"), QStringLiteral("CC")}, {QStringLiteral("TRX_FLAG"), flag}};
        moves.push_back(std::move(m));
    }
    if (!unknown.isEmpty() || !several.isEmpty()) {
        const auto listed = [](const QStringList& l) {
            return l.size() <= kListed ? l.join(QStringLiteral(", "))
                                       : l.mid(0, kListed).join(QStringLiteral(", ")) + QStringLiteral(" ... %1 in all").arg(l.size());
        };
        QStringList why;
        if (!unknown.isEmpty()) why << QStringLiteral("No beneficiary account for ") + listed(unknown);
        if (!several.isEmpty()) why << QStringLiteral("Several beneficiary accounts for ") + listed(several);
        out.error = why.join(QLatin1Char('\n'));
        return out;
    }
    try {
        Db& db = session.db();
        Transaction tx(db);
        // A file posted once is not posted again: its days are locked, then each transfer is
        // looked for among the day's BTOB pairs (giving and receiving account, holder, ISIN,
        // quantity). A transfer of the same shares to another account or holder is another one.
        const QString ledger = session.table(QStringLiteral("DEMATLGR"));
        std::set<QDate> days;
        for (const postings::Movement& m : moves) days.insert(m.ddate);
        std::vector<TableKey> locks;
        for (const QDate& d : days) locks.emplace_back(ledger, dateKey(d, QStringLiteral("BTOB")));
        RowReplace(session, {QStringLiteral("the bulk transfer import"), runDateText(*days.begin())}).lock(locks);
        std::set<QString> posted;
        for (const QDate& d : days) {
            Result had = db.query(QStringLiteral("SELECT C.CLIENTCD, D.CLIENTCD, C.CLIENTTO, C.ISINCODE, C.CREDIT FROM %1 C"
                                                 " JOIN %1 D ON D.CONTROLNO = C.CONTROLNO AND D.SCROLLNO = 'BTOB' AND D.DEBIT > 0"
                                                 " WHERE C.SCROLLNO = 'BTOB' AND C.DDATE = :D AND C.CREDIT > 0")
                                      .arg(ledger),
                                  {{QStringLiteral("D"), d}});
            while (had.next()) {
                const Row& x = had.row();
                posted.insert(transferKey(d, x.text(0), x.text(1), x.text(2), x.text(3), x.num(4)));
            }
        }
        QStringList again;
        for (size_t i = 0; i < moves.size(); ++i) {
            const postings::Movement& m = moves[i];
            if (posted.count(transferKey(m.ddate, m.creditAccount, m.debitAccount, lines[i].code, m.isinCode, m.qty)))
                again << QStringLiteral("line %1").arg(lines[i].line);
        }
        if (!again.isEmpty()) {
            out.error = QStringLiteral("%1: %2 of its %3 transfers are posted already (%4): nothing was posted")
                            .arg(QFileInfo(path).fileName())
                            .arg(again.size())
                            .arg(moves.size())
                            .arg(again.size() <= kListed ? again.join(QStringLiteral(", "))
                                                         : again.mid(0, kListed).join(QStringLiteral(", ")) + QStringLiteral(" ..."));
            return out;
        }
        out.ledgerRows = 2 * postings::postMovements(db, session.USER, moves);
        tx.commit();
    } catch (const DbError& e) {
        out.error = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), kit::storeFailedReason(e));
        return out;
    }
    out.ok = true;
    return out;
}

}  // namespace tamvex::transfers::bulk
