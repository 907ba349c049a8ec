#include "firms/zarvo/charges/AdhocCharges.h"

#include <QFileInfo>
#include <vector>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/rules/DateRoutines.h"
#include "core/rules/Numbers.h"
#include "core/rules/Postings.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/numbers/NumberText.h"
#include "platform/io/LineReader.h"
#include "platform/ui/Ui.h"

namespace tamvex::zarvo::charges {

const OwnTable kAdhocChrg{
    "ADHOC_CHRG",
    "TDATE DATE, CLIENTCODE VARCHAR2(20), ACTUALCODE VARCHAR2(20), PDATE DATE, NARR VARCHAR2(150), AMT NUMBER(14,2),"
    " AMTTYPE VARCHAR2(10), CONTRA VARCHAR2(10), EXCHANGE VARCHAR2(10)",
    {{"ADHOC_CHRG_IX1", "TDATE, EXCHANGE"}},
    "Adhoc Charge Import(F9)"};

namespace {

const QString kValidate = QStringLiteral("Validate");
const QString kMessage = QStringLiteral("Message");

struct Staged {
    QString actual, narr, amtType, contra;
    QDate pdate;
    double amt = 0;
    qint64 line = 0;  // in the file
};

QDate boxDate(Session& session, const QString& text)
{
    QString t = text;
    if (!NormalizeDateText(session, t))
        return {};
    return QDate::fromString(t, QStringLiteral("dd-MM-yyyy"));
}

QString adhocTable(Session& session)
{
    return session.table(QStringLiteral("ADHOC_CHRG"));
}

postings::RunIdentity adhocRun(const QDate& date, const QString& exchange)
{
    return {{{"TR_DATE", date}, {"EXCHANGE", exchange}}, QStringLiteral("BILLNO"), QStringLiteral("ADHOC")};
}

}  // namespace

void ensureAdhocTable(Session& session)
{
    ensureTable(session, kAdhocChrg);
}

std::optional<int> importAdhocCharges(Session& session, const AdhocImport& in)
{
    Ui& ui = session.ui();
    if (in.fileName.trimmed().isEmpty() || !QFileInfo(in.fileName).isFile()) {
        ui.message(QStringLiteral("File Name is  Missing or Invalid!"), kValidate);
        return std::nullopt;
    }
    const QDate date = boxDate(session, in.dateText);
    if (!date.isValid()) {
        ui.message(QStringLiteral("Invalid Date"), kValidate);
        return std::nullopt;
    }
    const QString fileDate = date.toString(QStringLiteral("ddMMyyyy"));
    const auto refuse = [&](const QString& why) {
        ui.message(why + QStringLiteral(". Nothing was imported."), kValidate);
        return std::nullopt;
    };

    const kit::FieldSpec actual = kit::columnField(kAdhocChrg, QStringLiteral("ACTUALCODE"), QStringLiteral("Client Code")).key();
    const kit::FieldSpec amtType = kit::columnField(kAdhocChrg, QStringLiteral("AMTTYPE"), QStringLiteral("Amount Type"));
    const kit::FieldSpec amount = kit::columnField(kAdhocChrg, QStringLiteral("AMT"), QStringLiteral("Amount")).needed();
    const kit::FieldSpec pdate = kit::dateField(QStringLiteral("Posting Date"), {QStringLiteral("ddMMyyyy")}).needed();
    const kit::FieldSpec tdate = kit::dateField(QStringLiteral("Charge Date"), {QStringLiteral("ddMMyyyy")}).needed();
    const kit::FieldSpec narr = kit::columnField(kAdhocChrg, QStringLiteral("NARR"), QStringLiteral("Narration"));
    const kit::FieldSpec contra = kit::columnField(kAdhocChrg, QStringLiteral("CONTRA"), QStringLiteral("Control Account"));

    // The whole file is read and checked before anything is changed.
    std::vector<Staged> rows;
    qint64 read = 0;
    try {
        LineReader reader(in.fileName, FileText::Utf8Else1252);
        while (reader.next()) {
            const kit::FieldPlace place = kit::FieldPlace::ofLine(in.fileName, reader.number());
            if (!reader.fault().isEmpty())
                return refuse(place.text() + QStringLiteral(": ") + reader.fault());
            const QString line = reader.text();
            if (line.trimmed().isEmpty())
                continue;
            const kit::FieldLine f(place, kit::csvFields(place, line));
            if (f.raw(1).trimmed() != fileDate) {
                // Which line, and of what day; a heading or a damaged line is no date at all.
                QString why;
                try {
                    why = QStringLiteral("%1: the line is of %2, the Date box of %3.")
                              .arg(place.text(), f.date(1, tdate).toString(QStringLiteral("dd-MM-yyyy")),
                                   date.toString(QStringLiteral("dd-MM-yyyy")));
                } catch (const kit::FieldRefusal& e) {
                    why = e.text() + QLatin1Char('.');
                }
                ui.message(QStringLiteral("File Doesn't Belong to given date\n") + why, kValidate);
                return std::nullopt;
            }
            f.needAtLeast(20);
            f.refuseSplitNumber(17, amount, 20);
            Staged s;
            s.actual = f.code(3, actual);
            s.narr = f.raw(20).trimmed() + QLatin1Char(' ') + f.raw(8).trimmed();
            kit::readText(place, narr, s.narr);
            s.amtType = f.code(9, amtType);
            s.contra = f.raw(4).isEmpty() && f.raw(5).isEmpty() ? in.controlAc.trimmed().toUpper() : QStringLiteral("MCXMTM");
            kit::readText(place, contra, s.contra);
            s.pdate = f.date(19, pdate);
            s.amt = f.amount(17, amount);
            s.line = reader.number();
            rows.push_back(std::move(s));
            ++read;
        }
    } catch (const kit::FieldRefusal& e) {
        return refuse(e.text());
    }
    if (rows.empty()) {
        ui.message(kit::noDataLinesText(in.fileName), kValidate);
        return std::nullopt;
    }

    ensureAdhocTable(session);
    Db& db = session.db();
    const QString t = adhocTable(session);
    const QString fixes = session.table(QStringLiteral("PARTYMST_FIXES"));
    const Binds key{{"D", date}, {"X", in.exchange}};
    Transaction tx(db);
    RowReplace(session, {QStringLiteral("the ad-hoc charge import"), runDateText(date)})
        .replace(t, dateKey(date, in.exchange), QStringLiteral("TDATE = :D AND EXCHANGE = :X"), key);
    for (const Staged& s : rows) {
        try {
            db.exec(QStringLiteral("INSERT INTO %1 (TDATE, CLIENTCODE, ACTUALCODE, PDATE, NARR, AMT, AMTTYPE, CONTRA, EXCHANGE)"
                                   " VALUES (:D, NULL, :A, :P, :N, :M, :T, :C, :X)")
                        .arg(t),
                    {{"D", date}, {"A", s.actual}, {"P", s.pdate}, {"N", s.narr}, {"M", toPaisa(s.amt)}, {"T", s.amtType},
                     {"C", s.contra}, {"X", in.exchange}});
        } catch (const DbError& e) {
            ui.message(kit::storeFailedText(kit::FieldPlace::ofLine(in.fileName, s.line), e), kValidate);
            return std::nullopt;  // rolled back
        }
    }
    // A short code of several clients cannot say whose charge it is.
    const auto twice = db.first(QStringLiteral("SELECT F.SHORTCODE FROM %1 F WHERE F.EXCHANGE = :X AND F.SHORTCODE IN"
                                               " (SELECT ACTUALCODE FROM %2 WHERE TDATE = :D AND EXCHANGE = :X)"
                                               " GROUP BY F.SHORTCODE HAVING COUNT(DISTINCT F.PARTY_CD) > 1 ORDER BY 1 LIMIT 1")
                                    .arg(fixes, t),
                                key);
    if (twice) {
        ui.message(QStringLiteral("The short code %1 belongs to more than one client on %2. Nothing was imported.")
                       .arg(twice->text(0), in.exchange),
                   kValidate);
        return std::nullopt;
    }
    db.exec(QStringLiteral("UPDATE %1 SET CLIENTCODE = (SELECT MIN(F.PARTY_CD) FROM %2 F WHERE F.EXCHANGE = :X"
                           " AND F.SHORTCODE = %1.ACTUALCODE) WHERE TDATE = :D AND EXCHANGE = :X")
                .arg(t, fixes),
            key);
    db.exec(QStringLiteral("UPDATE %1 SET CLIENTCODE = ACTUALCODE WHERE TDATE = :D AND EXCHANGE = :X AND CLIENTCODE IS NULL"
                           " AND EXISTS (SELECT 1 FROM %2 P WHERE P.PAR_CODE = %1.ACTUALCODE)")
                .arg(t, session.table(QStringLiteral("PARTYMST"))),
            key);
    tx.commit();
    ui.message(QStringLiteral("File imported Successfully") + kit::storedCountText(read, qint64(rows.size())), kMessage);
    return int(rows.size());
}

std::optional<qint64> postAdhocCharges(Session& session, const AdhocPosting& in)
{
    Ui& ui = session.ui();
    const QDate date = boxDate(session, in.dateText);
    if (!date.isValid()) {
        ui.message(QStringLiteral("Invalid Date"), kValidate);
        return std::nullopt;
    }
    Db& db = session.db();
    const QString owner = session.USER;
    const QString ledger = session.table(QStringLiteral("PARTYTRN"));
    const LockWait wait = runLockWait(session, {QStringLiteral("the ad-hoc charge posting"), runDateText(date)});
    if (in.deletePosting) {
        Transaction tx(db);
        const qint64 gone = postings::deleteMoneyRun(db, owner, adhocRun(date, in.exchange), wait);
        if (gone == 0) {
            ui.message(QStringLiteral("No ADHOC posting of %1 for %2: nothing was cancelled.")
                           .arg(date.toString(QStringLiteral("dd-MM-yyyy")), in.exchange),
                       kValidate);
            return 0;
        }
        tx.commit();
        ui.message(QStringLiteral("ADHOC Posting for %1 Cancelled Successfully\n%2 ledger row(s) deleted.")
                       .arg(date.toString(QStringLiteral("dd-MM-yyyy")))
                       .arg(gone),
                   kMessage);
        return gone;
    }

    ensureAdhocTable(session);
    const QString t = adhocTable(session);
    const Binds key{{"D", date}, {"X", in.exchange}};
    const qint64 posted = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TR_DATE = :D AND SUBSTR(BILLNO, 1, 5) = 'ADHOC'"
                                                   " AND EXCHANGE = :X")
                                        .arg(ledger),
                                    key)
                              .toLongLong();
    // Nothing staged: a re-post would only take back the earlier posting.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TDATE = :D AND EXCHANGE = :X AND AMT <> 0").arg(t), key).toLongLong() == 0) {
        ui.message(QStringLiteral("No ADHOC charge of %1 is imported: nothing was posted.").arg(runDateText(date)), kValidate);
        return std::nullopt;
    }
    if (posted > 0 && ui.question(QStringLiteral("ADHOC already Posted!,Do you Want to RePost?")) != Answer::Yes)
        return std::nullopt;
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TDATE = :D AND EXCHANGE = :X AND CLIENTCODE IS NULL").arg(t), key)
            .toLongLong() > 0) {
        ui.message(QStringLiteral("Blank Client Codes Exist in ADHOC Records!."), kValidate);
        return std::nullopt;
    }

    const qint64 controlNo = qint64(NextSysDbSequence(session));
    const QString cols = QStringLiteral(
        "PARTY_CD, WDATE, NARR, CREDIT, DEBIT, BILLNO, CHQNO, SCRIPCD, TRN_TYPE, QTY, RATE, TR_DATE, VALUE_DATE, MKT_RATE,"
        " BROK, STAX, POSTED, USERID, CONTROLNO, CBILLNO, SBILLNO, EXCHANGE, SEGMENT");
    const QString common = QStringLiteral(
        "CONCAT(CONCAT(CONCAT(CONCAT(A.NARR, '-'), A.CLIENTCODE), '('), CONCAT(:DT, ')')), %1, %2,"
        " CONCAT('ADHOC-', A.CLIENTCODE), '0', 'COM', 'F', 0, 0, :D, :D, 0, 0, 0, 'Y', :U, :CN, 'ADHOC', 'ADHOC', :X,"
        " CONCAT(:X, 'COM')");
    const QString debits = QStringLiteral("ROUND(SUM(CASE WHEN A.AMTTYPE = 'D' THEN A.AMT ELSE 0 END), 2)");
    const QString credits = QStringLiteral("ROUND(SUM(CASE WHEN A.AMTTYPE = 'D' THEN 0 ELSE A.AMT END), 2)");
    const Binds binds{{"D", date}, {"X", in.exchange}, {"DT", date.toString(QStringLiteral("dd-MM-yyyy"))},
                      {"U", session.gUserId.toUpper()}, {"CN", controlNo}};
    const QString from = QStringLiteral(" FROM %1 A WHERE A.TDATE = :D AND A.EXCHANGE = :X AND A.AMT <> 0 GROUP BY").arg(t);

    Transaction tx(db);
    postings::deleteMoneyRun(db, owner, adhocRun(date, in.exchange), wait);
    qint64 written = db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT A.CLIENTCODE, A.PDATE, %3%4 A.CLIENTCODE, A.PDATE, A.NARR")
                                 .arg(ledger, cols, common.arg(credits, debits), from),
                             binds);
    written += db.exec(QStringLiteral("INSERT INTO %1 (%2, ETAX_CLIENT) SELECT A.CONTRA, A.PDATE, %3, A.CLIENTCODE%4"
                                      " A.CLIENTCODE, A.PDATE, A.NARR, A.CONTRA")
                           .arg(ledger, cols, common.arg(debits, credits), from),
                       binds);
    tx.commit();
    ui.message(QStringLiteral("ADHOC Posted Successfully: %1 ledger rows").arg(written), kMessage);
    return written;
}

}  // namespace tamvex::zarvo::charges
