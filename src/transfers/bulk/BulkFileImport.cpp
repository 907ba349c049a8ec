#include "transfers/bulk/BulkFileImport.h"

#include <QDate>
#include <QFileInfo>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "core/rules/Postings.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/io/LineReader.h"
#include "platform/io/TextFile.h"

namespace tamvex::transfers::bulk {

namespace {

constexpr int kCodeWidth = 20;  // DEMATLGR.ISINCODE, SCRIPCD, CLIENTTO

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
    {
        LineReader reader(path, FileText::Windows1252);
        while (reader.next()) {
            if (reader.number() == 1) continue;  // the header, whatever it holds
            const qint64 n = reader.number();
            const auto bad = [&](const QString& why) {
                out.error = QStringLiteral("Line %1: %2").arg(n).arg(why);
                return out;
            };
            if (!reader.fault().isEmpty()) return bad(reader.fault());
            const QString text = reader.text().trimmed();
            if (text.isEmpty()) continue;
            QStringList f = text.split(QLatin1Char(','));
            for (QString& v : f) v = v.trimmed();
            if (f.size() < 8) return bad(QStringLiteral("%1 fields, 8 expected").arg(f.size()));
            FileLine l;
            l.line = n;
            l.isin = f[0];
            l.scrip = f[1];
            l.date = QDate::fromString(f[2], QStringLiteral("dd/MM/yyyy"));
            if (!l.date.isValid()) return bad(QStringLiteral("\"%1\" is not a date (dd/mm/yyyy)").arg(f[2]));
            bool isNumber = false;
            l.qty = f[3].toDouble(&isNumber);
            if (!isNumber || !std::isfinite(l.qty)) return bad(QStringLiteral("\"%1\" is not a quantity").arg(f[3]));
            if (l.qty < 0) return bad(QStringLiteral("the quantity %1 is below 0").arg(f[3]));
            l.from = f[4];
            l.toDp = f[5].left(8);
            l.toClient = f[5].right(8);
            l.code = f[6];
            for (const QString& v : {l.isin, l.scrip, l.code, l.from})
                if (v.size() > kCodeWidth) return bad(QStringLiteral("\"%1\" is longer than %2 characters").arg(v).arg(kCodeWidth));
            ++out.records;
            if (l.qty > 0) lines.push_back(std::move(l));
        }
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
    out.ledgerRows = 2 * postings::postMovements(session.db(), session.USER, moves);
    out.ok = true;
    return out;
}

}  // namespace tamvex::transfers::bulk
