#include "firms/zarvo/charges/TmDeposit.h"

#include <QFileInfo>
#include <vector>

#include "core/rules/DateRoutines.h"
#include "core/rules/Postings.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/NumberText.h"
#include "platform/io/Csv.h"
#include "platform/io/LineReader.h"
#include "platform/ui/Ui.h"

namespace tamvex::zarvo::charges {

const OwnTable kEnTmDeposit{
    "EN_TMDEPOSIT",
    "WDATE DATE, SEGMENT VARCHAR2(5), TM VARCHAR2(20), SHORTNM VARCHAR2(20), TMNAME VARCHAR2(50), DEPOSIT NUMBER(14,2)",
    {{"EN_TMDEPOSIT_IX1", "WDATE"}},
    "TM Deposit Import"};

namespace tmdep {
namespace {

struct Line {
    QString segment, shortName, name;
    double deposit = 0;
};

}  // namespace
}  // namespace tmdep

std::optional<int> importTmDeposit(Session& session, const TmDepositImport& in, const std::function<void(int)>& counter)
{
    Ui& ui = session.ui();
    if (in.fileName.trimmed().isEmpty() || !QFileInfo(in.fileName).isFile()) {
        ui.message(QStringLiteral("File Name is  Missing or Invalid!"), QStringLiteral("Validate"));
        return std::nullopt;
    }
    QString dateText = in.dateText;
    if (!NormalizeDateText(session, dateText)) {
        ui.message(QStringLiteral("Invalid Date"), QStringLiteral("Validate"));
        return std::nullopt;
    }
    const QDate date = QDate::fromString(dateText, QStringLiteral("dd-MM-yyyy"));
    const auto refuse = [&](qint64 n, const QString& why) {
        ui.message(QStringLiteral("Line %1: %2. Nothing was imported.").arg(n).arg(why), QStringLiteral("Validate"));
        return std::nullopt;
    };

    std::vector<tmdep::Line> lines;
    bool data = false;       // past the first "Level 6" line
    bool skipNext = false;   // the line after a "Level 6" line
    LineReader reader(in.fileName, FileText::Utf8Else1252);
    while (reader.next()) {
        const qint64 n = reader.number();
        if (!reader.fault().isEmpty())
            return refuse(n, reader.fault());
        const QString text = reader.text();
        if (text.startsWith(QLatin1String("Level 6"))) {
            data = true;
            skipNext = true;
            continue;
        }
        if (skipNext) {
            skipNext = false;
            continue;
        }
        if (!data || text.isEmpty())
            continue;
        const QStringList f = Csv::split(text, QLatin1Char(','), QChar());
        if (f.size() < 4)
            return refuse(n, QStringLiteral("the line has %1 fields, 4 are needed").arg(f.size()));
        tmdep::Line l{f[0].trimmed(), f[1].trimmed(), f[2].trimmed()};
        if (!readPlainNumber(f[3].trimmed(), l.deposit))
            return refuse(n, QStringLiteral("the deposit \"%1\" is not a number").arg(f[3]));
        if (const auto wide = overWide(kEnTmDeposit, {{"SEGMENT", l.segment}, {"SHORTNM", l.shortName}, {"TMNAME", l.name}}))
            return refuse(n, QStringLiteral("%1 is longer than %2 characters").arg(*wide).arg(textWidth(kEnTmDeposit, *wide)));
        lines.push_back(std::move(l));
    }

    ensureTable(session, kEnTmDeposit);
    Db& db = session.db();
    const QString table = session.table(QStringLiteral("EN_TMDEPOSIT"));
    Transaction tx(db);
    RowReplace(session, {QStringLiteral("the TM deposit import"), runDateText(date)}).replace(table, dateKey(date),
                                                                                          QStringLiteral("WDATE = :D"), {{"D", date}});
    int count = 1;
    for (const tmdep::Line& l : lines) {
        db.exec(QStringLiteral("INSERT INTO %1 (WDATE, SEGMENT, TM, SHORTNM, TMNAME, DEPOSIT) SELECT :D, :SEG, P.PAR_CODE, :S,"
                               " :N, :AMT FROM SYSADM.PARTYMST P WHERE P.SHORTNM = :S")
                    .arg(table),
                {{"D", date}, {"SEG", l.segment}, {"S", l.shortName}, {"N", l.name}, {"AMT", postings::toPaisa(l.deposit)}});
        ++count;
        if (counter)
            counter(count);
    }
    tx.commit();
    ui.message(QStringLiteral("File imported Successfully"), QStringLiteral("Message"));
    return count;
}

QString tmDepositQuery(Session& session)
{
    return QStringLiteral("SELECT * FROM %1 WHERE WDATE = :D ORDER BY SEGMENT, TM").arg(session.table(QStringLiteral("EN_TMDEPOSIT")));
}

}  // namespace tamvex::zarvo::charges
