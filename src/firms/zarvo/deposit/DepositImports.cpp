#include "firms/zarvo/deposit/DepositImports.h"

#include <QFileInfo>
#include <vector>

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

QVariant text(const OwnTable& t, const char* column, QStringView value)
{
    const QString v = value.toString();
    kit::checkWidth(QString::fromLatin1(column), v, textWidth(t, QString::fromLatin1(column)));
    return v.isEmpty() ? QVariant() : QVariant(v);
}

QVariant number(const char* column, QStringView value)
{
    try {
        const std::optional<double> n = kit::parseAmount(value);
        return n ? QVariant(*n) : QVariant();
    } catch (const kit::ImportError&) {
        throw kit::ImportError(QStringLiteral("%1 \"%2\" is not a number").arg(QLatin1String(column), value.trimmed().toString()));
    }
}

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
    return kit::runImport(session, QStringLiteral("securities"), [&]() -> qint64 {
        RowReplace(session, {QStringLiteral("the securities file import"), runDateText(date)}).replaceDate(table, QStringLiteral("WDATE"), date);
        const std::unique_ptr<BulkInsert> insert = session.db().bulkInsert(
            table, {QStringLiteral("WDATE"), QStringLiteral("TMID"), QStringLiteral("CODE"), QStringLiteral("ISIN"), QStringLiteral("VALUE"),
                    QStringLiteral("INSTR"), QStringLiteral("SYMBOL"), QStringLiteral("OVERALL"), QStringLiteral("MEMBERWISE"),
                    QStringLiteral("NET"), QStringLiteral("EXCESS")});
        bool block = false;
        qint64 rows = 0;
        std::vector<QStringView> f;
        kit::ImportLines lines(session, path, {.dropFirst = true, .skipEmpty = false, .records = {}});
        lines.forEach([&](const QString& line) {
            if (line.isEmpty()) {
                block = false;
                return true;
            }
            kit::splitFields(line, QLatin1Char(','), f);
            if (f[0] == QLatin1String("TM code")) {
                block = true;
                return true;
            }
            if (!block) return true;
            kit::needFields(f, 20);
            insert->add({date, text(kSecFile, "TMID", f[0]), text(kSecFile, "CODE", f[1]), text(kSecFile, "ISIN", f[4]),
                         number("VALUE", f[19]), text(kSecFile, "INSTR", f[2]), text(kSecFile, "SYMBOL", f[3]),
                         text(kSecFile, "OVERALL", f[11]), text(kSecFile, "MEMBERWISE", f[12]), number("NET", f[14]),
                         number("EXCESS", f[15])});
            ++rows;
            return true;
        });
        insert->finish();
        return rows;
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
    return kit::runImport(session, QStringLiteral("exchange position"), [&]() -> qint64 {
        RowReplace(session, {QStringLiteral("the exchange position import"), runDateText(date) + QLatin1Char(' ') + fileType})
            .replace(table, dateKey(date, fileType), QStringLiteral("WDATE = :D AND FILETYPE = :T"),
                     {{QStringLiteral("D"), date}, {QStringLiteral("T"), fileType}});
        QStringList columns{QStringLiteral("WDATE")};
        for (int i = 0; i < kPositionFields; ++i) columns << QString(QLatin1Char(char('A' + i)));
        columns << QStringLiteral("FILENAME") << QStringLiteral("FILETYPE");
        const std::unique_ptr<BulkInsert> insert = session.db().bulkInsert(table, columns);
        qint64 rows = 0;
        std::vector<QStringView> f;
        kit::ImportLines lines(session, path, {.dropFirst = true, .skipEmpty = true, .records = {}});
        lines.forEach([&](const QString& line) {
            kit::splitFields(line, QLatin1Char(','), f);
            QVariantList values{date};
            for (int i = 0; i < kPositionFields; ++i) {
                const QString column(QLatin1Char(char('A' + i)));
                const QString v = i < int(f.size()) ? f[size_t(i)].toString() : QString();
                kit::checkWidth(column, v, 50);
                values << (v.isEmpty() ? QVariant() : QVariant(v));
            }
            values << fileName << fileType;
            insert->add(values);
            ++rows;
            return true;
        });
        insert->finish();
        return rows;
    });
}

}  // namespace tamvex::zarvo::deposit
