#include "margin/posting/AsmPosting.h"

#include <QFileInfo>
#include <QSet>
#include <QTime>
#include <vector>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/import/ImportFrame.h"
#include "core/rules/DateRoutines.h"
#include "core/rules/PostingStamp.h"
#include "core/rules/Postings.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "margin/MarginMessages.h"
#include "platform/db/Db.h"

namespace tamvex::margin {

namespace {

constexpr int kFields = 14;

struct AsmLine {
    QString client, text;
    double amount = 0;
    qint64 number = 0;  // the line's number in the file
};

// The file name's date: characters 11-18 as DDMMYYYY.
QDate nameDate(const QString& name)
{
    const QString part = name.mid(10, 8);
    return part.size() == 8 ? QDate::fromString(part, QStringLiteral("ddMMyyyy")) : QDate();
}

QDate dateOf(Session& session, const QString& text)
{
    if (text.trimmed().isEmpty()) return {};
    try {
        return ToServerDate(session, text);
    } catch (const std::exception&) {
        return {};
    }
}

// The fields read, by number; the narration's other words leave room for 187 characters
// of the text in NARR VARCHAR2(250).
const kit::FieldSpec& clientField()
{
    static const kit::FieldSpec field = kit::codeField(QStringLiteral("Client Code"), 20).key();
    return field;
}
const kit::FieldSpec& textOfLine()
{
    static const kit::FieldSpec field = kit::textField(QStringLiteral("Scrip"), 187);
    return field;
}
const kit::FieldSpec& amountOfLine()
{
    static const kit::FieldSpec field = kit::amountField(QStringLiteral("Amount"), 15, 2).needed();
    return field;
}

// Every line of the file, checked: enough fields, a client, an amount.
std::vector<AsmLine> readAsmFile(Session& session, const QString& path, qint64& read)
{
    std::vector<AsmLine> out;
    try {
        kit::ImportLines lines(session, path, {});
        read = lines.forEach([&](const QString& line) {
            const kit::FieldLine f(kit::FieldPlace::ofLine(path, lines.lineNumber()), line, QLatin1Char(','));
            f.needAtLeast(kFields);
            // The amount is the layout's last field and fields may follow it.
            f.refuseSplitNumber(kFields, amountOfLine(), kFields);
            out.push_back({f.code(6, clientField()), f.text(8, textOfLine()), f.amount(14, amountOfLine()), lines.lineNumber()});
            return true;
        });
    } catch (const kit::ImportError& e) {
        throw kit::namingFile(path, e);
    }
    return out;
}

// The first line whose client is not in PARTYMST; nullptr when all are.
const AsmLine* unknownClient(Session& session, const std::vector<AsmLine>& lines)
{
    QSet<QString> codes;
    for (const AsmLine& l : lines) codes.insert(l.client);
    const QStringList all(codes.begin(), codes.end());
    QSet<QString> known;
    constexpr int kChunk = 500;
    for (qsizetype at = 0; at < all.size(); at += kChunk) {
        QStringList marks;
        Binds binds;
        for (qsizetype i = at; i < std::min(all.size(), at + kChunk); ++i) {
            marks << QStringLiteral(":C%1").arg(i - at);
            binds.push_back({QStringLiteral("C%1").arg(i - at), all[i]});
        }
        for (const Row& r : session.db().rows(QStringLiteral("SELECT PAR_CODE FROM %1 WHERE PAR_CODE IN (%2)")
                                                  .arg(session.table(QStringLiteral("PARTYMST")), marks.join(QLatin1Char(','))),
                                              binds))
            known.insert(r.text(0));
    }
    for (const AsmLine& l : lines)
        if (!known.contains(l.client)) return &l;
    return nullptr;
}

}  // namespace

QDate asmReleaseDate(Session& session, const QDate& marginDate)
{
    const auto row = session.db().first(QStringLiteral("SELECT PAYINDATE FROM %1 WHERE PERIODFROM = :D AND SETTNO LIKE 'NG%'"
                                                       " ORDER BY SETTNO LIMIT 1")
                                            .arg(session.table(QStringLiteral("SETTFILE"))),
                                        {{QStringLiteral("D"), marginDate}});
    return row && row->date(0).isValid() ? row->date(0) : marginDate;
}

PostingOutcome postAsmMargins(Session& session, const AsmPostingOptions& o)
{
    const QDate margin = dateOf(session, o.dateText);
    // The margin date's rows: VALUE_DATE the date, BILLNO beginning "ASM".
    const postings::RunIdentity run{{{QStringLiteral("VALUE_DATE"), margin}}, QStringLiteral("BILLNO"), QStringLiteral("ASM")};
    if (o.deleteOnly) {
        if (!margin.isValid()) {
            validateMessage(session, QStringLiteral("Invalid Date"));
            return PostingOutcome::Refused;
        }
        deletePostingRun(session, run, runLockWait(session, {QStringLiteral("the ASM margin posting"), runDateText(margin)}),
                         QStringLiteral("ASM Margin Posting Cancelled Successfully!"));
        return PostingOutcome::Deleted;
    }
    const QFileInfo file(o.path);
    if (o.path.trimmed().isEmpty() || !file.isFile() || !file.isReadable() || !file.fileName().contains(QLatin1String("ASM"))) {
        validateMessage(session, kit::fileMissingText());
        return PostingOutcome::Refused;
    }
    if (!margin.isValid() || nameDate(file.fileName()) != margin) {
        validateMessage(session, QStringLiteral("File Does not Belong to Given Date!"));
        return PostingOutcome::Refused;
    }
    const QDate release = dateOf(session, o.releaseText);
    if (!release.isValid()) {
        infoMessage(session, QStringLiteral("Rev Date is Missing!"));
        return PostingOutcome::Refused;
    }
    if (o.exchange != QLatin1String("NSE") && o.exchange != QLatin1String("BSE")) {
        infoMessage(session, QStringLiteral("Exchange is Missing!"));
        return PostingOutcome::Refused;
    }
    if (!controlAccountValid(session, o.controlAccount)) return PostingOutcome::Refused;

    qint64 read = 0;
    const std::vector<AsmLine> lines = readAsmFile(session, o.path, read);
    if (lines.empty()) {
        validateMessage(session, kit::noDataLinesText(o.path));
        return PostingOutcome::Refused;
    }
    if (const AsmLine* bad = unknownClient(session, lines)) {
        validateMessage(session, QStringLiteral("Invalid Code! Line %1: the client %2 is not in the client master; nothing was posted.")
                                     .arg(bad->number)
                                     .arg(bad->client));
        return PostingOutcome::Refused;
    }

    const QString dateText = margin.toString(QStringLiteral("dd-MM-yyyy"));
    std::vector<postings::MoneyPosting> pairs;
    pairs.reserve(lines.size() * 2);
    for (const AsmLine& l : lines) {
        if (o.shown) o.shown(l.client);
        // Blocked on the margin date, released on the release date: one number for the four rows.
        for (const bool block : {true, false}) {
            postings::MoneyPosting p;
            p.client = l.client;
            p.contra = o.controlAccount;
            p.amount = l.amount;
            p.keepZero = true;
            p.clientSide = block ? postings::Side::Debit : postings::Side::Credit;
            p.controlGroup = QString::number(l.number);
            p.wdate = block ? margin : release;
            p.valueDate = margin;
            p.narr = QStringLiteral("Being ASM Margin %1 Dt: %2(%3)-%4")
                         .arg(block ? QStringLiteral("Blocked") : QStringLiteral("Released"), dateText, l.client, l.text);
            p.billNo = QStringLiteral("ASMMGN");
            p.settNo = o.exchange.left(1);
            p.segment = o.exchange;
            p.trnType = QStringLiteral("M");
            p.both = {{QStringLiteral("SCRIPCD"), QStringLiteral("ASM")}};
            pairs.push_back(std::move(p));
        }
    }
    const postings::Stamp stamp = postings::postingStamp(session);
    postings::repostMoney(session.db(), session.USER, run, pairs, stamp,
                          runLockWait(session, {QStringLiteral("the ASM margin posting"), runDateText(margin)}));
    infoMessage(session, kit::importedText() + kit::storedCountText(read, qint64(pairs.size()) * 2));
    return PostingOutcome::Posted;
}

}  // namespace tamvex::margin
