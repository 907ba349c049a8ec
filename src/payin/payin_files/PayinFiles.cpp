#include "payin/payin_files/PayinFiles.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "core/rules/BatchCounters.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"
#include "platform/db/numbers/NumberText.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"
#include "platform/ui/FileExport.h"
#include "securities/depository/DepositoryFile.h"
#include "securities/depository/DepositoryRecord.h"
#include "securities/depository/NsdlPayinFile.h"
#include "weekly/shared/ScripSymbols.h"

namespace tamvex::payin_files {

namespace {

using depository::DepositoryFileError;

QDate execDateOf(const PayinBoxes& b)
{
    if (b.execDate.trimmed().isEmpty()) throw BoxRefusal(QStringLiteral("Execution Date is Missing!"), QStringLiteral("Text9"));
    const QDate d = kit::boxDate(b.execDate.trimmed());
    if (!d.isValid()) throw BoxRefusal(QStringLiteral("Invalid Date"), QStringLiteral("Text9"));
    return d;
}

void needPath(const PayinBoxes& b)
{
    if (b.path.trimmed().isEmpty()) throw BoxRefusal(QStringLiteral("File Name is Missing!"), QStringLiteral("Text12"));
}

// False when the file is there and the user keeps it; a path the save dialog gave was asked
// about there.
bool mayWrite(Session& session, const PayinBoxes& b, const QString& path)
{
    return (!b.pickedPath.isEmpty() && path == b.pickedPath) || mayReplace(session.ui(), path);
}

FileWritten keptFile(const QString& path)
{
    FileWritten kept;
    kept.path = path;
    kept.kept = true;
    return kept;
}

void needSettlement(const PayinBoxes& b)
{
    if (b.settNo.isEmpty()) throw BoxRefusal(QStringLiteral("Settlement No is Missing!"), QStringLiteral("Combo1"));
}

// The allocated pay-in rows of a settlement with their beneficiary account, scrip, settlement
// and station: the FROM and WHERE every pay-in file shares.
struct Selection {
    QString from;
    Binds binds;
};

// `byBeneficiary`: only the rows of the Client box's beneficiary code, when it holds one.
Selection payinRows(Session& session, const PayinBoxes& b, bool recordTypeOne, bool byBeneficiary)
{
    Selection s;
    s.from = QStringLiteral(" FROM %1 B JOIN %2 P ON P.PAR_CODE = B.BENCODE JOIN %3 S ON S.SH_CODE = B.SCRIPCD"
                            " JOIN %4 F ON F.SETTNO = B.SETTNO JOIN %5 T ON T.STN_CODE = :STN"
                            " WHERE B.SETTNO = :S AND COALESCE(B.TRFBAL, 0) <> 0")
                 .arg(session.table(QStringLiteral("BENPAYIN")), session.table(QStringLiteral("PARTYMST")),
                      session.table(QStringLiteral("SHAREMST")), session.table(QStringLiteral("SETTFILE")),
                      session.table(QStringLiteral("STNMAST")));
    s.binds = {{QStringLiteral("S"), b.settNo}, {QStringLiteral("STN"), b.settNo.left(1)}};
    if (recordTypeOne) s.from += QStringLiteral(" AND B.RECTYPE = '1'");
    if (byBeneficiary && !b.client.isEmpty()) {
        s.from += QStringLiteral(" AND B.BENCODE = :C");
        s.binds.push_back({QStringLiteral("C"), b.client});
    }
    return s;
}

std::vector<depository::NsdlPayinInstruction> nsdlInstructions(Session& session, const PayinBoxes& b, bool early)
{
    const Selection s = payinRows(session, b, true, true);
    // Columns: client id, DP id, ISIN, quantity, exchange settlement, BP id, REFNO, station DP code.
    QString sql;
    if (b.consolidate)
        sql = QStringLiteral("SELECT P.DPACCOUNTNO, P.DPCODE, S.ISINCODE, ABS(SUM(COALESCE(B.TRFBAL, 0))), F.NSESETTNO, T.CMBPID,"
                             " B.REFNO, %1%2"
                             " GROUP BY P.DPACCOUNTNO, S.ISINCODE, F.NSESETTNO, P.DPCODE, T.CMBPID, B.REFNO, B.SCRIPCD,"
                             " S.SH_NAME%3 ORDER BY S.SH_NAME NULLS LAST, P.DPACCOUNTNO, S.ISINCODE, B.REFNO")
                  .arg(early ? QStringLiteral("T.DPCODE") : QStringLiteral("NULL"), s.from,
                       early ? QStringLiteral(", T.DPCODE") : QString());
    else
        sql = QStringLiteral("SELECT P.DPACCOUNTNO, P.DPCODE, S.ISINCODE, ABS(COALESCE(B.TRFBAL, 0)), F.NSESETTNO, T.CMBPID,"
                             " B.REFNO, T.DPCODE%1 ORDER BY P.DPACCOUNTNO NULLS LAST, S.SH_NAME NULLS LAST, B.SCRIPCD,"
                             " B.CLIENTCD, B.REFNO")
                  .arg(s.from);
    std::vector<depository::NsdlPayinInstruction> rows;
    Result r = session.db().query(sql, s.binds);
    while (r.next()) {
        const Row& x = r.row();
        rows.push_back({x.text(0), x.text(1), x.text(2), x.num(3), x.text(4), x.text(5), x.text(6), x.text(7)});
    }
    return rows;
}

FileWritten writeNsdl(Session& session, const PayinBoxes& b, depository::NsdlPayinContent content)
{
    const QDate exec = execDateOf(b);
    needPath(b);
    const bool early = content == depository::NsdlPayinContent::Early912A;
    const std::vector<depository::NsdlPayinInstruction> rows = nsdlInstructions(session, b, early);
    if (rows.empty()) return {};
    if (!mayWrite(session, b, b.path.trimmed())) return keptFile(b.path.trimmed());
    depository::NsdlPayinOptions o;
    o.content = content;
    o.consolidated = b.consolidate;
    o.settlementNo = b.settNo;
    o.headerDpId = session.db()
                       .scalar(QStringLiteral("SELECT DPID FROM %1 WHERE STN_CODE = 'N'").arg(session.table(QStringLiteral("STNMAST"))))
                       .toString();
    o.execDate = exec;
    o.refText = b.refNo;
    FileWritten out;
    try {
        const batch_counters::NumberedFile file = batch_counters::exportWithNumber(
            session.db(), session.USER, batch_counters::Counter::BatchNo,
            [&](qint64 number) {
                o.batchNo = number;
                depository::writeDepositoryFile(b.path.trimmed(), depository::Depository::Nsdl,
                                                [&](const depository::LineSink& line) { depository::nsdlPayinLines(rows, o, line); });
                return b.path.trimmed();
            },
            runLockWait(session, {QStringLiteral("a pay-in export"), QStringLiteral("the batch number")}));
        out.path = file.path;
        out.batchNo = file.number;
    } catch (const DepositoryFileError& e) {
        throw kit::Refusal(e.text());
    }
    out.lines = int(rows.size());
    return out;
}

// The settlement's copy table: its name must be one both engines take unquoted.
QString copyTableName(const QString& settNo)
{
    if (!isIdent(settNo))
        throw BoxRefusal(QStringLiteral("The settlement number %1 cannot name the copy of its pay-in rows.").arg(settNo),
                         QStringLiteral("Combo1"));
    return settNo;
}

// On PostgreSQL a login that may not create tables has the copy table made by the program's
// function, which runs as the owner; true when this login may call it.
bool mayCallCopyFunction(Db& db)
{
    return db.engine() == Engine::Postgres
           && db.scalar(QStringLiteral("SELECT pg_catalog.has_function_privilege(p.oid, 'EXECUTE') FROM pg_catalog.pg_proc p"
                                       " JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace"
                                       " WHERE n.nspname = 'tamvex_sql' AND p.proname = 'payin_copy_table'"))
                  .toBool();
}

// Replaces the settlement's rows in its copy table (made on the first export) with the
// BENPAYIN rows of the settlement, inside the caller's transaction.
void copyPayinRows(Session& session, const QString& settNo)
{
    Db& db = session.db();
    const QString name = copyTableName(settNo);
    const QString table = qualified(session.USER, name);
    RowReplace replace(session, {QStringLiteral("the pay-in copy"), settNo});
    replace.lock(table, {});
    const Binds binds{{QStringLiteral("S"), settNo}};
    Catalog catalog(db);
    if (!catalog.tableExists(session.USER, name)) {
        if (ddl::mayChange(db, session.USER, name))
            ddl::createTableAs(db, session.USER, name,
                               QStringLiteral("SELECT * FROM %1 WHERE SETTNO = :S").arg(session.table(QStringLiteral("BENPAYIN"))),
                               binds);
        else
            db.exec(QStringLiteral("SELECT TAMVEX_SQL.PAYIN_COPY_TABLE(:O, :S)"),
                    {{QStringLiteral("O"), Ident(session.USER)}, {QStringLiteral("S"), settNo}});
        return;
    }
    // An existing table: only the columns it shares with BENPAYIN, and only this settlement's rows.
    QStringList copyColumns;
    std::vector<CatalogColumn> have = catalog.columns(session.USER, name);
    for (const CatalogColumn& c : catalog.columns(session.USER, QStringLiteral("BENPAYIN")))
        for (const CatalogColumn& h : have)
            if (h.name == c.name) copyColumns << Ident(c.name);
    if (!copyColumns.contains(QStringLiteral("SETTNO")))
        throw kit::Refusal(QStringLiteral("The table %1 exists and is no copy of pay-in rows: nothing was written.").arg(table));
    replace.replace(table, {}, QStringLiteral("SETTNO = :S"), binds);
    const QString list = copyColumns.join(QStringLiteral(", "));
    db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE SETTNO = :S")
                .arg(table, list, session.table(QStringLiteral("BENPAYIN"))),
            binds);
}

QString csvNumber(const Row& r, int i) { return r.isNull(i) ? QString() : plainNumberText(r.num(i)); }

}  // namespace

QString nothingQualified(const QString& settNo)
{
    return QStringLiteral("No pay-in row of settlement %1 has a quantity to transfer: no file was written.").arg(settNo);
}

QString proposedPayinFileName(const QString& settNo) { return safeFileName(QStringLiteral("PAYIN_") + settNo + QStringLiteral(".txt")); }

FileWritten exportNsdlPayin(Session& session, const PayinBoxes& boxes)
{
    return writeNsdl(session, boxes,
                     boxes.newFormat ? depository::NsdlPayinContent::Newer904A : depository::NsdlPayinContent::Older904A);
}

FileWritten exportNsdlEarlyPayin(Session& session, const PayinBoxes& boxes)
{
    return writeNsdl(session, boxes, depository::NsdlPayinContent::Early912A);
}

QString bseEarlyPayinFileName(const QString& memberId, const QString& settNo)
{
    return safeFileName(QStringLiteral("E") + memberId + settNo.right(3) + QStringLiteral("01.EPN"));
}

namespace {

// Appends the first `width` characters of `text`, padded with blanks to `width`; nothing
// for an empty text. ASCII bytes go in as they are, other text through its UTF-16 units.
void appendPadded(QString& line, QByteArrayView text, int width)
{
    if (text.isEmpty()) return;
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x80; });
    qsizetype n = 0;
    if (ascii) {
        n = std::min<qsizetype>(text.size(), width);
        line.append(QLatin1StringView(text.data(), n));
    } else {
        const QString t = QString::fromUtf8(text).left(width);
        n = t.size();
        line += t;
    }
    for (; n < width; ++n) line += QLatin1Char(' ');
}

// The line into `line` (reused from row to row): the member and settlement part, then symbol,
// client and quantity.
void buildBseLine(QString& line, QStringView head, QByteArrayView symbol, QByteArrayView client, double quantity, int row)
{
    const QString qty = plainNumberText(quantity);
    if (qty.size() > 7)
        depository::refuse(depository::rowName(row), QStringLiteral("quantity"), QStringLiteral("%1 does not fit 7 characters").arg(qty));
    line.resize(0);
    line += head;
    appendPadded(line, symbol, 6);
    appendPadded(line, client, 10);
    for (qsizetype i = qty.size(); i < 7; ++i) line += QLatin1Char('0');
    line += qty;
    if (depository::holdsControlCharacter(line)) depository::checkValue(depository::rowName(row), QStringLiteral("line"), line);
}

QString bseLineHead(const QString& memberId, const QString& nseSettNo) { return memberId + nseSettNo.left(4) + nseSettNo.mid(3, 4); }

}  // namespace

QString bseEarlyPayinLine(const QString& memberId, const QString& nseSettNo, const QString& symbol, const QString& client,
                          double quantity, int row)
{
    QString line;
    buildBseLine(line, bseLineHead(memberId, nseSettNo), symbol.toUtf8(), client.toUtf8(), quantity, row);
    return line;
}

FileWritten exportBseEarlyPayin(Session& session, const PayinBoxes& b)
{
    needSettlement(b);
    copyTableName(b.settNo);
    Db& db = session.db();
    // The first export of a settlement makes its copy table: a login that may not create
    // tables has the program's function make it, and stops before the file and the batch
    // number when the data source lacks that function.
    if (!Catalog(db).tableExists(session.USER, b.settNo) && !ddl::mayChange(db, session.USER, b.settNo)
        && !mayCallCopyFunction(db))
        throw kit::Refusal(QStringLiteral("The copy of this settlement's pay-in rows goes to a new table %1, which your login "
                                          "may not create, and the data source lacks the program's function that makes it: "
                                          "the administrator runs tamvex-admin upgrade. Nothing was written.")
                               .arg(qualified(session.USER, b.settNo)));
    const QString stnmast = session.table(QStringLiteral("STNMAST"));
    const QString member = db.scalar(QStringLiteral("SELECT MEMBERID FROM %1 WHERE STN_CODE = 'B'").arg(stnmast)).toString();
    const QString path = safeFilePath(session.programFolder(), bseEarlyPayinFileName(member, b.settNo));

    Binds binds{{QStringLiteral("S"), b.settNo}, {QStringLiteral("STN"), b.settNo.left(1)}};
    QString where = QStringLiteral(" WHERE B.SETTNO = :S AND B.RECTYPE = '1' AND COALESCE(B.TRFBAL, 0) <> 0");
    if (!b.client.isEmpty()) {
        where += QStringLiteral(" AND B.BENCODE = :C");
        binds.push_back({QStringLiteral("C"), b.client});
    }
    Result r = db.query(QStringLiteral("SELECT T.MEMBERID, F.NSESETTNO, N.SYMBOL, B.CLIENTCD, B.TRFBAL FROM %1 B"
                                       " JOIN %2 P ON P.PAR_CODE = B.BENCODE JOIN %3 N ON N.SCRIPCD = B.SCRIPCD"
                                       " JOIN %4 T ON T.STN_CODE = :STN JOIN %5 F ON F.SETTNO = B.SETTNO%6"
                                       " ORDER BY B.CLIENTCD, N.SYMBOL, B.BENCODE, B.TRFBAL")
                            .arg(session.table(QStringLiteral("BENPAYIN")), session.table(QStringLiteral("PARTYMST")),
                                 weekly::oneSymbolPerScrip(session.table(QStringLiteral("NODFILE"))), stnmast,
                                 session.table(QStringLiteral("SETTFILE")), where),
                        binds);
    QStringList lines;
    try {
        // Read in place; the member and settlement part is made again only when it changes.
        QByteArray member, settlement;
        QString head, line;
        bool first = true;
        while (r.step()) {
            const Fields& x = r.fields();
            if (first || x.utf8(0) != member || x.utf8(1) != settlement) {
                member = x.utf8(0).toByteArray();
                settlement = x.utf8(1).toByteArray();
                head = bseLineHead(QString::fromUtf8(member), QString::fromUtf8(settlement));
                first = false;
            }
            buildBseLine(line, head, x.utf8(2), x.utf8(3), x.num(4), int(lines.size()) + 1);
            lines << line;
        }
    } catch (const DepositoryFileError& e) {
        throw kit::Refusal(e.text());
    }
    if (lines.isEmpty()) return {};
    if (!mayWrite(session, b, path)) return keptFile(path);
    FileWritten out;
    const batch_counters::NumberedFile file = batch_counters::exportWithNumber(
        db, session.USER, batch_counters::Counter::BatchNo,
        [&](qint64) {
            // The copy first: the file is put in place last, so a failure leaves neither.
            copyPayinRows(session, b.settNo);
            depository::writeDepositoryFile(path, lines, depository::Depository::Nsdl);
            return path;
        },
        runLockWait(session, {QStringLiteral("a pay-in export"), QStringLiteral("the batch number")}));
    out.path = file.path;
    out.batchNo = file.number;
    out.lines = int(lines.size());
    out.copyTable = qualified(session.USER, b.settNo);
    return out;
}

QString csvSettlementType(const QString& settNo)
{
    const QString type = settNo.left(2);
    if (type == QLatin1String("NN")) return QStringLiteral("NORMAL");
    if (type == QLatin1String("NW")) return QStringLiteral("T2T");
    return {};
}

QString csvExportPath(const QString& path)
{
    const QFileInfo f(path.trimmed());
    if (f.suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0) return path.trimmed();
    const QString base = f.suffix().isEmpty() ? f.fileName() : f.completeBaseName();
    return QDir(f.path()).filePath(base + QStringLiteral(".csv"));
}

FileWritten exportPayinCsv(Session& session, const PayinBoxes& b)
{
    needSettlement(b);
    const QDate exec = execDateOf(b);
    if (b.refNo.isEmpty()) throw BoxRefusal(QStringLiteral("Reference No is Missing!"), QStringLiteral("Text8"));
    needPath(b);
    const Selection s = payinRows(session, b, false, false);  // the Client box does not filter it
    QString sql;
    if (b.consolidate)
        sql = QStringLiteral("SELECT P.DPACCOUNTNO, S.ISINCODE, S.SH_NAME, SUM(COALESCE(B.TRFBAL, 0)), F.NSESETTNO, T.CMBPID%1"
                             " GROUP BY P.DPACCOUNTNO, S.ISINCODE, S.SH_NAME, F.NSESETTNO, T.CMBPID"
                             " ORDER BY P.DPACCOUNTNO NULLS LAST, S.SH_NAME NULLS LAST, S.ISINCODE")
                  .arg(s.from);
    else
        sql = QStringLiteral("SELECT P.DPACCOUNTNO, S.ISINCODE, S.SH_NAME, COALESCE(B.TRFBAL, 0), F.NSESETTNO, T.CMBPID%1"
                             " ORDER BY P.DPACCOUNTNO NULLS LAST, S.SH_NAME NULLS LAST, B.SCRIPCD, B.CLIENTCD, B.BENCODE")
                  .arg(s.from);

    const QString type = csvSettlementType(b.settNo);
    const QString date = exec.toString(QStringLiteral("yyyyMMdd"));
    Result r = session.db().query(sql, s.binds);
    if (!r.next()) return {};
    const QString path = csvExportPath(b.path);
    if (!mayWrite(session, b, path)) return keptFile(path);
    // Written as the rows are read; the file is only put in place by commit().
    TextFile file(path, Encoding::Windows1252, LineEnd::CrLf);
    file.writeLines({QString(), QString(), QStringLiteral("SLIP NO. DIC/A No.,") + b.refNo,
                     QStringLiteral("CLIENTID,ISIN,SCRIPNAME,QTY,SETT TYPE,SETT NO,CMBPID,DATE")});
    int count = 0;
    QString line;
    do {
        const Row& x = r.row();
        // Values as they stand: the layout has no quoting, so a comma in a name stays.
        line.resize(0);
        for (const QString& v : {x.text(0), x.text(1), x.text(2), csvNumber(x, 3), type, x.text(4), x.text(5)}) {
            line += v;
            line += QLatin1Char(',');
        }
        line += date;
        file.writeLine(line);
        ++count;
    } while (r.next());
    file.commit();
    return {file.path(), count, 0, {}};
}

}  // namespace tamvex::payin_files
