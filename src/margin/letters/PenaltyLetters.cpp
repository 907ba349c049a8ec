#include "margin/letters/PenaltyLetters.h"

#include <QDir>
#include <QFileInfo>
#include <map>

#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"
#include "platform/ui/ReportOutput.h"
#include "platform/io/NewFiles.h"

namespace tamvex::margin {

const OwnTable kPenaltyLtr1{"PENALTY_LTR1", "MGNDATE DATE, WDATE DATE, PARTY_CD VARCHAR2(20), DEBIT NUMBER(14,2)", {},
                            "outside the system"};

namespace {

const QString kDay = QStringLiteral("dd-MM-yyyy");

struct LetterRow {
    QDate mgnDate, wdate;
    QString code, shown;  // shown: SHORTNM, else the code; empty when the code is not in PARTYMST
    QVariant debit;
    bool known = false;
};

// The selection's rows, by margin date and code.
std::vector<LetterRow> letterRows(Session& session, const PenaltyLetterOptions& o)
{
    ensureTable(session, kPenaltyLtr1);
    QString where = QStringLiteral("L.PARTY_CD IS NOT NULL");
    Binds binds;
    if (o.from.isValid() && o.to.isValid()) {
        where += QStringLiteral(" AND L.MGNDATE >= :F AND L.MGNDATE <= :T");
        binds = {{QStringLiteral("F"), o.from}, {QStringLiteral("T"), o.to}};
    }
    if (!o.client.isEmpty()) {
        where += QStringLiteral(" AND L.PARTY_CD = :C");
        binds.push_back({QStringLiteral("C"), o.client});
    }
    std::vector<LetterRow> out;
    Result r = session.db().query(QStringLiteral("SELECT L.MGNDATE, L.WDATE, L.PARTY_CD, NVL(P.SHORTNM, L.PARTY_CD), L.DEBIT, P.PAR_CODE"
                                                 " FROM %1 L LEFT JOIN %2 P ON P.PAR_CODE = L.PARTY_CD WHERE %3"
                                                 " ORDER BY L.MGNDATE, L.PARTY_CD, L.WDATE")
                                      .arg(session.table(QStringLiteral("PENALTY_LTR1")), session.table(QStringLiteral("PARTYMST")), where),
                                  binds);
    while (r.next()) {
        const Row& row = r.row();
        out.push_back({row.date(0), row.date(1), row.text(2), row.text(3), row.value(4), !row.isNull(5)});
    }
    return out;
}

// A letter per margin date and client: the text heads each group on a page of its own.
Report letterReport(const std::vector<const LetterRow*>& rows)
{
    Report r;
    r.title = QStringLiteral("MARGIN PENALTY LETTER");
    r.groups = {{.field = QStringLiteral("LETTER"),
                 .caption = QStringLiteral("Client"),
                 .newPage = true,
                 .headerBlock = {QStringLiteral("Date : {MGNDATE}"), QString(), QStringLiteral("To,"), QStringLiteral("{PARTY_CD}"),
                                 QString(), QStringLiteral("Sub : Penalty for short collection of margin"), QString(),
                                 QStringLiteral("Dear Client,"),
                                 QStringLiteral("The clearing corporation has levied a penalty for the short collection of"),
                                 QStringLiteral("margin in your account on {MGNDATE}. The penalty is debited to your account:")}}};
    r.columns = {{.field = QStringLiteral("WDATE"), .caption = QStringLiteral("Date"), .width = 12},
                 {.field = QStringLiteral("DEBIT"),
                  .caption = QStringLiteral("Penalty Amount"),
                  .width = 16,
                  .alignment = Qt::AlignRight,
                  .format = QStringLiteral("#,##0.00"),
                  .total = true}};
    r.grandTotal = false;
    std::vector<QVariantList> data;
    for (const LetterRow* l : rows) {
        if (!l->known) continue;
        data.push_back({l->mgnDate.toString(Qt::ISODate) + QLatin1Char('|') + l->code, l->mgnDate.toString(kDay), l->shown,
                        l->wdate.isValid() ? QVariant(l->wdate.toString(kDay)) : QVariant(), l->debit});
    }
    r.setData({QStringLiteral("LETTER"), QStringLiteral("MGNDATE"), QStringLiteral("PARTY_CD"), QStringLiteral("WDATE"), QStringLiteral("DEBIT")},
              std::move(data));
    return r;
}

std::vector<const LetterRow*> all(const std::vector<LetterRow>& rows)
{
    std::vector<const LetterRow*> out;
    for (const LetterRow& r : rows) out.push_back(&r);
    return out;
}

void writePdf(const Report& report, const QString& path)
{
    if (!makePrivateFolder(QFileInfo(path).path())) throw TextFileError(QStringLiteral("Cannot create the folder %1").arg(QFileInfo(path).path()));
    exportReportPdf(report, path);
}

}  // namespace

Report penaltyLetters(Session& session, const PenaltyLetterOptions& o)
{
    const std::vector<LetterRow> rows = letterRows(session, o);
    return letterReport(all(rows));
}

QString penaltyLetterFile(Session& session, const QDate& from, const QString& client)
{
    const QString d = from.toString(QStringLiteral("ddMMyyyy"));
    return QDir(QDir(session.programFolder()).filePath(d))
        .filePath(safeFileName(QStringLiteral("PENALTY_%1_%2_NSE.pdf").arg(d, client)));
}

QString exportPenaltyLetters(Session& session, const PenaltyLetterOptions& o, const QDate& fileDate)
{
    const QString path = penaltyLetterFile(session, fileDate, o.client);
    writePdf(penaltyLetters(session, o), path);
    return path;
}

std::vector<QString> exportEachPenaltyLetter(Session& session, const PenaltyLetterOptions& o)
{
    const std::vector<LetterRow> rows = letterRows(session, o);
    std::map<std::pair<QDate, QString>, std::vector<const LetterRow*>> letters;
    std::vector<std::pair<QDate, QString>> order;
    for (const LetterRow& r : rows) {
        auto [it, added] = letters.try_emplace({r.mgnDate, r.code});
        if (added) order.push_back(it->first);
        it->second.push_back(&r);
    }
    std::vector<QString> files;
    for (const auto& key : order) {
        const QString path = penaltyLetterFile(session, key.first, key.second);
        writePdf(letterReport(letters[key]), path);
        files.push_back(path);
    }
    return files;
}

}  // namespace tamvex::margin
