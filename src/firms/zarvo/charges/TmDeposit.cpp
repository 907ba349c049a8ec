#include "firms/zarvo/charges/TmDeposit.h"

#include <QFileInfo>
#include <vector>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/rules/DateRoutines.h"
#include "core/rules/Postings.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/numbers/NumberText.h"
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
    qint64 number = 0;  // in the file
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
    const auto refuse = [&](const QString& why) {
        ui.message(why + QStringLiteral(". Nothing was imported."), QStringLiteral("Validate"));
        return std::nullopt;
    };

    const kit::FieldSpec segment = kit::columnField(kEnTmDeposit, QStringLiteral("SEGMENT"), QStringLiteral("Segment"));
    const kit::FieldSpec shortName = kit::columnField(kEnTmDeposit, QStringLiteral("SHORTNM"), QStringLiteral("Short Name")).key();
    const kit::FieldSpec name = kit::columnField(kEnTmDeposit, QStringLiteral("TMNAME"), QStringLiteral("Member Name"));
    const kit::FieldSpec deposit = kit::columnField(kEnTmDeposit, QStringLiteral("DEPOSIT"), QStringLiteral("Deposit"));
    std::vector<tmdep::Line> lines;
    bool data = false;       // past the first "Level 6" line
    bool skipNext = false;   // the line after a "Level 6" line
    try {
        LineReader reader(in.fileName, FileText::Utf8Else1252);
        while (reader.next()) {
            const kit::FieldPlace place = kit::FieldPlace::ofLine(in.fileName, reader.number());
            if (!reader.fault().isEmpty())
                return refuse(place.text() + QStringLiteral(": ") + reader.fault());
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
            if (!data || text.trimmed().isEmpty())
                continue;
            const kit::FieldLine f(place, kit::csvFields(place, text));
            f.needAtLeast(4);
            f.refuseSplitNumber(4, deposit);
            tmdep::Line l{f.code(1, segment), f.code(2, shortName), f.text(3, name)};
            l.deposit = f.amount(4, deposit);
            l.number = reader.number();
            lines.push_back(std::move(l));
        }
    } catch (const kit::FieldRefusal& e) {
        return refuse(e.text());
    }
    if (lines.empty()) {
        ui.message(kit::noDataLinesText(in.fileName), QStringLiteral("Validate"));
        return std::nullopt;
    }

    ensureTable(session, kEnTmDeposit);
    Db& db = session.db();
    const QString table = session.table(QStringLiteral("EN_TMDEPOSIT"));
    Transaction tx(db);
    RowReplace(session, {QStringLiteral("the TM deposit import"), runDateText(date)}).replace(table, dateKey(date),
                                                                                          QStringLiteral("WDATE = :D"), {{"D", date}});
    int count = 1;
    qint64 stored = 0;
    for (const tmdep::Line& l : lines) {
        try {
            stored += db.exec(QStringLiteral("INSERT INTO %1 (WDATE, SEGMENT, TM, SHORTNM, TMNAME, DEPOSIT) SELECT :D, :SEG, P.PAR_CODE,"
                                             " :S, :N, :AMT FROM SYSADM.PARTYMST P WHERE P.SHORTNM = :S")
                                  .arg(table),
                              {{"D", date}, {"SEG", l.segment}, {"S", l.shortName}, {"N", l.name}, {"AMT", toPaisa(l.deposit)}});
        } catch (const DbError& e) {
            ui.message(kit::storeFailedText(kit::FieldPlace::ofLine(in.fileName, l.number), e), QStringLiteral("Validate"));
            return std::nullopt;  // rolled back
        }
        ++count;
        if (counter)
            counter(count);
    }
    tx.commit();
    ui.message(QStringLiteral("File imported Successfully") + kit::storedCountText(qint64(lines.size()), stored),
               QStringLiteral("Message"));
    return count;
}

QString tmDepositQuery(Session& session)
{
    return QStringLiteral("SELECT * FROM %1 WHERE WDATE = :D ORDER BY SEGMENT, TM").arg(session.table(QStringLiteral("EN_TMDEPOSIT")));
}

}  // namespace tamvex::zarvo::charges
