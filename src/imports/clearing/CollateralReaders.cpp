#include "imports/clearing/CollateralReaders.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Ui.h"

namespace tamvex {

namespace {

// The largest amount that NUMBER(14,2) holds.
constexpr double kMaxCollateralAmount = 999999999999.99;

// The date's lines of some ORD values, replaced inside the import's transaction.
class CollateralLines {
public:
    CollateralLines(Session& session, const kit::ImportRequest& request, const QString& fileType)
        : session_(session), db_(session.db()), table_(session.table(QString::fromLatin1(kSupervision.name))),
          date_(kit::importDate(session, request.dateText)), fileType_(fileType), path_(request.fileName)
    {
    }
    // The current line of the file.
    kit::FieldPlace at(const kit::ImportLines& lines) const { return kit::FieldPlace::ofLine(path_, lines.lineNumber()); }
    // The date's lines of each ORD, locked as "date|ORD".
    void replace(std::initializer_list<int> ords)
    {
        RowReplace lines(session_, {QStringLiteral("the import of %1").arg(fileType_), runDateText(date_)});
        Binds binds{{QStringLiteral("D"), date_}};
        QStringList names;
        std::vector<int> sorted(ords);
        std::sort(sorted.begin(), sorted.end());  // every run locks in one order
        for (int ord : sorted) {
            names << QStringLiteral(":O%1").arg(ord);
            binds.push_back({QStringLiteral("O%1").arg(ord), qint64(ord)});
            lines.lock(table_, dateKey(date_, QString::number(ord)));
        }
        db_.exec(QStringLiteral("DELETE FROM %1 WHERE WDATE = :D AND ORD IN (%2)").arg(table_, names.join(QStringLiteral(", "))),
                 binds);
    }
    void add(int ord, const QString& detail, std::optional<double> amount)
    {
        if (amount && std::fabs(*amount) > kMaxCollateralAmount)
            throw kit::ImportError(QStringLiteral("the amount %1 is too large").arg(amountText(*amount)));
        db_.exec(QStringLiteral("INSERT INTO %1 (WDATE, DETAIL, AMOUNT, ORD) VALUES (:D, :T, ROUND(:A, 2), :O)").arg(table_),
                 {{QStringLiteral("D"), date_},
                  {QStringLiteral("T"), detail},
                  {QStringLiteral("A"), amount ? QVariant(*amount) : QVariant()},
                  {QStringLiteral("O"), qint64(ord)}});
        ++rows_;
    }
    qint64 rows() const { return rows_; }

private:
    Session& session_;
    Db& db_;
    QString table_;
    QDate date_;
    QString fileType_;
    QString path_;
    qint64 rows_ = 0;
};

// The text before the first comma.
QStringView firstField(const QString& line)
{
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    return comma < 0 ? QStringView(line) : QStringView(line).left(comma);
}

// Characters from..to (counted from 1) of a text, as far as it reaches.
QStringView charsOf(QStringView text, int from, int to)
{
    if (text.size() < from) return {};
    return text.mid(from - 1, to - from + 1);
}

// Does the comma at `comma` group the digits of one number: one to three digits before it
// (and no more), two or three after it ("1,234.50", "12,34,567")?
bool groupingComma(QStringView line, qsizetype comma)
{
    qsizetype before = 0;
    while (comma - before > 0 && line[comma - before - 1].isDigit()) ++before;
    qsizetype after = 0;
    while (comma + after + 1 < line.size() && line[comma + after + 1].isDigit()) ++after;
    const qsizetype next = comma + after + 1;
    const bool ends = next >= line.size() || line[next] == QLatin1Char('.') || line[next] == QLatin1Char(',') ||
                      line[next] == QLatin1Char(' ');
    return before >= 1 && before <= 3 && (after == 2 || after == 3) && ends;
}

// An amount as SUPERVISION.AMOUNT holds it.
kit::FieldSpec amountOf(const QString& caption) { return kit::columnField(kSupervision, QStringLiteral("AMOUNT"), caption); }

// Characters from..to of the first field, where a printed report keeps an amount. A comma
// there that groups digits would cut the amount to its head ("1,234.50" read as 1): refused.
std::optional<double> columnsAmount(const kit::FieldPlace& place, const kit::FieldSpec& field, const QString& line, int from, int to)
{
    const QStringView first = firstField(line);
    const qsizetype comma = first.size();
    if (comma >= from && comma < to && comma < line.size() && groupingComma(line, comma))
        throw kit::FieldRefusal(place, field.caption,
                                QStringLiteral("\"%1\" is not a number").arg(kit::quotedValue(charsOf(line, from, to).trimmed())));
    return kit::readNumber(place, field, charsOf(first, from, to));
}

// The common steps: the file check, then the lines in one transaction; `read` answers the
// lines it was given.
kit::ImportStatus collateralImport(Session& session, const kit::ImportRequest& request, const QString& fileType,
                              const std::function<qint64(CollateralLines&, kit::ImportLines&)>& read)
{
    if (!kit::checkImportFile(session, request.fileName)) return kit::ImportStatus::FileMissing;
    ensureTable(session, kSupervision);
    return kit::runFileImport(session, request.fileName, fileType, [&]() -> kit::FileCounts {
        CollateralLines out(session, request, fileType);
        kit::ImportLines lines(session, request.fileName, {});
        const qint64 records = read(out, lines);
        if (records == 0) return {};
        return {records, out.rows()};
    });
}

const QString kCcNse = QStringLiteral("Collateral Deposit with CC(NSE)");

}  // namespace

kit::ImportStatus NseMarginImp(Session& session, const kit::ImportRequest& request)
{
    return collateralImport(session, request, QStringLiteral("MG01"), [](CollateralLines& out, kit::ImportLines& lines) {
        out.replace({1, 3});
        return lines.forEach([&](const QString& line) {
            const QStringView f1 = firstField(line);
            if (f1.contains(QLatin1String("Cash component   ")))
                out.add(1, kCcNse, columnsAmount(out.at(lines), amountOf(QStringLiteral("Cash component")), line, 65, 79));
            if (f1.contains(QLatin1String("Balance Deposits Available")))
                out.add(3, QStringLiteral("Free/Unblock Collateral Deposit with CC(NSE)"),
                        columnsAmount(out.at(lines), amountOf(QStringLiteral("Balance Deposits Available")), line, 65, 79));
            return true;
        });
    });
}

kit::ImportStatus MG05Imp(Session& session, const kit::ImportRequest& request)
{
    return collateralImport(session, request, QStringLiteral("MG05"), [](CollateralLines& out, kit::ImportLines& lines) {
        out.replace({8, 1});
        double cash = 0;
        const kit::FieldSpec amountField = amountOf(QStringLiteral("Amount (field 5)")).needed();
        return lines.forEach([&](const QString& line) {
            const kit::FieldLine f(out.at(lines), line, QLatin1Char(','));
            const QString code = f.raw(1);
            const bool guarantee = code.startsWith(QLatin1String("12"));
            const bool opening = code.startsWith(QLatin1String("10"));
            const bool closing = code.startsWith(QLatin1String("13"));
            if (!guarantee && !opening && !closing) return true;
            f.needLayout(5);
            const double amount = f.amount(5, amountField);
            if (guarantee) out.add(8, QStringLiteral("Bank Guarantee"), amount / 2);
            if (opening) cash = amount;
            if (guarantee) cash += amount / 2;
            if (closing) {
                cash += amount;
                out.add(1, kCcNse, cash);
            }
            return true;
        });
    });
}

kit::ImportStatus FOImp(Session& session, const kit::ImportRequest& request)
{
    if (!kit::checkImportFile(session, request.fileName)) return kit::ImportStatus::FileMissing;
    const QString name = QFileInfo(request.fileName).fileName();
    QString segment;
    if (name.startsWith(QLatin1String("F_MG11"))) segment = QStringLiteral("FO");
    else if (name.startsWith(QLatin1String("X_MG11"))) segment = QStringLiteral("CDS");
    else {
        session.ui().message(QStringLiteral("The MG11 file name must begin with F_MG11 or X_MG11!"), QStringLiteral("Validate"),
                             Icon::Information);
        return kit::ImportStatus::Refused;
    }
    const bool fo = segment == QLatin1String("FO");
    return collateralImport(session, request, QStringLiteral("MG11"), [&](CollateralLines& out, kit::ImportLines& lines) {
        if (fo) out.replace({10, 12});
        else out.replace({11, 13});
        const QString deposit = QStringLiteral("Collateral Deposit with CC(%1)").arg(segment);
        const QString free = QStringLiteral("Free/Unblock Collateral Deposit with CC(%1)").arg(segment);
        return lines.forEach([&](const QString& line) {
            const QStringView f1 = firstField(line);
            const QStringView kind = f1.trimmed();
            if (kind.startsWith(QLatin1String("1.")))
                out.add(fo ? 10 : 11, deposit, std::fabs(*columnsAmount(out.at(lines), amountOf(QStringLiteral("Cash")).needed(), line, 40, 69)));
            else if (kind.startsWith(fo ? QLatin1String("16.") : QLatin1String("15.")))
                out.add(fo ? 12 : 13, free, std::fabs(*columnsAmount(out.at(lines), amountOf(QStringLiteral("Free")).needed(), line, 55, 84)));
            return true;
        });
    });
}

kit::ImportStatus VanduImp(Session& session, const kit::ImportRequest& request)
{
    return collateralImport(session, request, QStringLiteral("VANDU"), [](CollateralLines& out, kit::ImportLines& lines) {
        out.replace({5, 6, 7});
        const QString gap(4, QLatin1Char(' '));
        return lines.forEach([&](const QString& line) {
            const QStringList parts = line.split(gap);
            if (!parts[0].contains(QLatin1String(" TOTAL "))) return true;
            const kit::FieldLine f(out.at(lines), parts);
            f.needAtLeast(23);
            out.add(5, QStringLiteral("Collateral Deposit with CM"), f.number(9, amountOf(QStringLiteral("Deposit (field 9)"))));
            out.add(6, QStringLiteral("Free/Unblock Collateral with CM"), f.number(23, amountOf(QStringLiteral("Free (field 23)"))));
            out.add(7, QStringLiteral("Value of Security(CM)"), f.number(4, amountOf(QStringLiteral("Security Value (field 4)"))));
            return false;  // the rest of the file is not read
        });
    });
}

}  // namespace tamvex
