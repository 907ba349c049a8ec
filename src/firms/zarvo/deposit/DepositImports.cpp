#include "firms/zarvo/deposit/DepositImports.h"

#include <QFileInfo>
#include <vector>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "firms/zarvo/deposit/DepositFiles.h"
#include "platform/db/Db.h"
#include "platform/ui/Ui.h"

namespace tamvex::zarvo::deposit {

namespace {

constexpr int kPositionFields = 23;  // A .. W

QByteArray positionLayout()
{
    QStringList parts{QStringLiteral("WDATE DATE")};
    for (int i = 0; i < kPositionFields; ++i) parts << QString(QLatin1Char(char('A' + i))) + QStringLiteral(" VARCHAR2(50)");
    parts << QStringLiteral("FILENAME VARCHAR2(50)") << QStringLiteral("FILETYPE VARCHAR2(50)");
    return parts.join(QStringLiteral(", ")).toLatin1();
}

const QByteArray kPositionLayout = positionLayout();

bool dateGiven(Session& session, const QString& dateText)
{
    if (!dateText.trimmed().isEmpty()) return true;
    session.ui().message(QStringLiteral("Date is Missing"), QStringLiteral("Validate"), Icon::Information);
    return false;
}

QVariant orNull(const QString& v) { return v.isEmpty() ? QVariant() : QVariant(v); }
QVariant orNull(const std::optional<double>& n) { return n ? QVariant(*n) : QVariant(); }

}  // namespace

const OwnTable kAdjExPosition{"ADJ_EX_POSITION", kPositionLayout.constData(), {{"ADJ_EX_POSITION_IX1", "WDATE, FILETYPE"}},
                              "the exchange position import of the Deposit File screen"};

kit::ImportStatus importSecuritiesFile(Session& session, const QString& dateText, const QString& path)
{
    if (!dateGiven(session, dateText)) return kit::ImportStatus::Refused;
    if (!kit::checkImportFile(session, path)) return kit::ImportStatus::FileMissing;
    ensureTable(session, kSecFile);
    const QDate date = kit::importDate(session, dateText);
    const QString table = session.table(QString::fromLatin1(kSecFile.name));
    const auto ofColumn = [](const char* column, const char* caption) {
        return kit::columnField(kSecFile, QLatin1String(column), QLatin1String(caption));
    };
    const kit::FieldSpec tm = ofColumn("TMID", "TM Code"), code = ofColumn("CODE", "Client Code").key(), instr = ofColumn("INSTR", "Instrument"),
                         symbol = ofColumn("SYMBOL", "Symbol"), isin = ofColumn("ISIN", "ISIN"), overall = ofColumn("OVERALL", "Overall"),
                         memberwise = ofColumn("MEMBERWISE", "Memberwise"), net = ofColumn("NET", "Net"), excess = ofColumn("EXCESS", "Excess"),
                         value = ofColumn("VALUE", "Value");
    return kit::runFileImport(session, path, QStringLiteral("securities"), [&] {
        RowReplace(session, {QStringLiteral("the securities file import"), runDateText(date)}).replaceDate(table, QStringLiteral("WDATE"), date);
        const std::unique_ptr<BulkInsert> insert = session.db().bulkInsert(
            table, {QStringLiteral("WDATE"), QStringLiteral("TMID"), QStringLiteral("CODE"), QStringLiteral("ISIN"), QStringLiteral("VALUE"),
                    QStringLiteral("INSTR"), QStringLiteral("SYMBOL"), QStringLiteral("OVERALL"), QStringLiteral("MEMBERWISE"),
                    QStringLiteral("NET"), QStringLiteral("EXCESS")});
        bool block = false;
        kit::FileCounts c;
        kit::ImportLines lines(session, path, {.dropFirst = true, .skipEmpty = false, .records = {}});
        lines.forEach([&](const QString& line) {
            if (line.isEmpty()) {
                block = false;
                return true;
            }
            ++c.lines;
            const kit::FieldLine f(kit::FieldPlace::ofLine(path, lines.lineNumber()), line, QLatin1Char(','));
            if (f.raw(1) == QLatin1String("TM code")) {
                block = true;
                return true;
            }
            if (!block) return true;
            f.needAtLeast(20);
            f.refuseSplitNumber(20, value);
            insert->add({date, orNull(f.code(1, tm)), orNull(f.code(2, code)), orNull(f.code(5, isin)), orNull(f.number(20, value)),
                         orNull(f.code(3, instr)), orNull(f.code(4, symbol)), orNull(f.text(12, overall)), orNull(f.text(13, memberwise)),
                         orNull(f.number(15, net)), orNull(f.number(16, excess))});
            ++c.rows;
            return true;
        });
        insert->finish();
        return c;
    });
}

kit::ImportStatus importExchangePosition(Session& session, const QString& dateText, const QString& path, const QString& fileType)
{
    ensureTable(session, kAdjExPosition);
    if (!dateGiven(session, dateText)) return kit::ImportStatus::Refused;
    if (!kit::checkImportFile(session, path)) return kit::ImportStatus::FileMissing;
    const QDate date = kit::importDate(session, dateText);
    const QString table = session.table(QString::fromLatin1(kAdjExPosition.name));
    const QString fileName = QFileInfo(path).fileName();
    kit::checkWidth(QStringLiteral("FILENAME"), fileName, 50);
    kit::checkWidth(QStringLiteral("FILETYPE"), fileType, 50);
    return kit::runFileImport(session, path, QStringLiteral("exchange position"), [&] {
        RowReplace(session, {QStringLiteral("the exchange position import"), runDateText(date) + QLatin1Char(' ') + fileType})
            .replace(table, dateKey(date, fileType), QStringLiteral("WDATE = :D AND FILETYPE = :T"),
                     {{QStringLiteral("D"), date}, {QStringLiteral("T"), fileType}});
        QStringList columns{QStringLiteral("WDATE")};
        for (int i = 0; i < kPositionFields; ++i) columns << QString(QLatin1Char(char('A' + i)));
        columns << QStringLiteral("FILENAME") << QStringLiteral("FILETYPE");
        const std::unique_ptr<BulkInsert> insert = session.db().bulkInsert(table, columns);
        kit::FileCounts c;
        kit::ImportLines lines(session, path, {.dropFirst = true, .skipEmpty = true, .records = {}});
        lines.forEach([&](const QString& line) {
            if (line.trimmed().isEmpty()) return true;
            const kit::FieldLine f(kit::FieldPlace::ofLine(path, lines.lineNumber()), line, QLatin1Char(','));
            QVariantList values{date};
            for (int i = 0; i < kPositionFields; ++i) {
                const QString column(QLatin1Char(char('A' + i)));
                // Kept as the file writes it, blanks included.
                const QString v = i < f.count() ? f.asItStands(i + 1, kit::columnField(kAdjExPosition, column, column)) : QString();
                values << orNull(v);
            }
            values << fileName << fileType;
            insert->add(values);
            ++c.lines;
            ++c.rows;
            return true;
        });
        insert->finish();
        return c;
    });
}

}  // namespace tamvex::zarvo::deposit
