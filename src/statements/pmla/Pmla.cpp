#include "statements/pmla/Pmla.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <stdexcept>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/import/ImportFrame.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/ProgramSettings.h"
#include "core/session/Session.h"
#include "platform/db/KeyLock.h"
#include "platform/ui/Ui.h"

namespace tamvex::statements::pmla {

const OwnTable kPmlaImp{"PMLA_IMP",
                        "WDATE DATE, EXCH VARCHAR2(10), CONTRACT_D VARCHAR2(50), PREVIOUS_S NUMBER, OPEN_PRICE NUMBER,"
                        " HIGH_PRICE NUMBER, LOW_PRICE NUMBER, CLOSE_PRIC NUMBER, SETTLEMENT NUMBER, NET_CHANGE NUMBER,"
                        " OI_NO_CON NUMBER, TRADED_QUA NUMBER, TRD_NO_CON NUMBER, TRADED_VAL NUMBER, UNDRLNG_ST NUMBER,"
                        " NOTIONAL_V NUMBER, PREMIUM_TR NUMBER",
                        {{"PMLA_IMP_IX1", "WDATE, CONTRACT_D"}},
                        "PMLA Import"};

namespace {

const QStringList kColumns{"WDATE",      "EXCH",       "CONTRACT_D", "PREVIOUS_S", "OPEN_PRICE", "HIGH_PRICE",
                           "LOW_PRICE",  "CLOSE_PRIC", "SETTLEMENT", "NET_CHANGE", "OI_NO_CON",  "TRADED_QUA",
                           "TRD_NO_CON", "TRADED_VAL", "UNDRLNG_ST", "NOTIONAL_V", "PREMIUM_TR"};

void validate(Session& session, const QString& text) { session.ui().message(text, QStringLiteral("Validate"), Icon::Information); }

// The captions of the columns' fields.
const char* const kCaptions[] = {"",
                                 "",
                                 "Contract",
                                 "Previous Settlement",
                                 "Open Price",
                                 "High Price",
                                 "Low Price",
                                 "Close Price",
                                 "Settlement Price",
                                 "Net Change",
                                 "Open Interest",
                                 "Traded Quantity",
                                 "Number of Trades",
                                 "Traded Value",
                                 "Underlying Value",
                                 "Notional Value",
                                 "Premium Traded"};

// The field of column c of PMLA_IMP (an index of kColumns).
kit::FieldSpec fieldOf(int c) { return kit::columnField(kPmlaImp, kColumns[c], QString::fromLatin1(kCaptions[c])); }

QVariant number(const kit::FieldLine& f, int n, int column)
{
    const std::optional<double> v = f.number(n, fieldOf(column));
    return v ? QVariant(*v) : QVariant();
}

// A futures line has 12 fields, an options line 14 (blank fields after them aside): a line
// of the other kind names the file it looks like.
void needKindLayout(const kit::FieldLine& f, bool futures)
{
    const int want = futures ? 12 : 14;
    int n = f.count();
    while (n > want && f.raw(n).trimmed().isEmpty()) --n;
    if (n == (futures ? 14 : 12))
        f.refuse(QStringLiteral("the line has %1 fields where %2 file has %3: it looks like %4 file")
                     .arg(n)
                     .arg(futures ? QStringLiteral("a futures") : QStringLiteral("an options"))
                     .arg(want)
                     .arg(futures ? QStringLiteral("an options") : QStringLiteral("a futures")));
    f.needLayout(want);
}

QString sys(const char* table) { return QStringLiteral("SYSADM.") + QLatin1String(table); }

const char* kPartyColumns =
    "P.ITAXNO, P.MOBILENOS, P.EMAILNO, P.DPACCOUNTNO, P.BANKACNO1, P.BANKNAME1, P.GROSS_INCOME, P.GROSS_INCOMEDATE,"
    " P.MIN_INCOME, P.MAX_INCOME";

std::optional<double> volPercent(const QString& text)
{
    if (text.trimmed().isEmpty()) return std::nullopt;
    try {
        return kit::parseAmount(text);
    } catch (const kit::ImportError&) {
        throw std::invalid_argument("VOL% is not a number");
    }
}

// The rows of `inner` whose TRADE_PER reaches VOL%.
QString withVolume(const QString& inner, const std::optional<double>& vol, Binds& binds, const QString& order = {})
{
    if (!vol) return inner + order;
    binds.push_back({QStringLiteral("V"), *vol});
    return QStringLiteral("SELECT * FROM (") + inner + QStringLiteral(") X WHERE X.TRADE_PER >= :V") + order;
}

}  // namespace

double leadingNumber(QStringView field)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch m = re.match(field.toString());
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

ImportResult importContracts(Session& session, const ImportOptions& o)
{
    ImportResult out;
    ensureTable(session, kPmlaImp);
    if (o.fileName.isEmpty() || !QFileInfo(o.fileName).isFile()) {
        validate(session, QStringLiteral("File Name is  Missing or Invalid!"));
        return out;
    }
    if (o.dateText.trimmed().isEmpty()) {
        validate(session, QStringLiteral("Date is  Missing "));
        return out;
    }
    const QDate day = QDate::fromString(o.dateText.trimmed(), QStringLiteral("dd-MM-yyyy"));
    if (!day.isValid()) {
        validate(session, QStringLiteral("Invalid Date"));
        return out;
    }
    const bool futures = o.kind == QLatin1String("FO");
    const QString kind = futures ? QStringLiteral("FO") : QStringLiteral("OP");
    std::vector<QVariantList> rows;
    std::vector<qint64> rowLines;
    qint64 counter = 1;
    kit::FileCounts counts;
    try {
        kit::ImportLines lines(session, o.fileName, {.dropFirst = true, .skipEmpty = true, .records = {}});
        lines.forEach([&](const QString& line) {
            const kit::FieldPlace place = kit::FieldPlace::ofLine(o.fileName, lines.lineNumber());
            const kit::FieldLine f(place, kit::csvFields(place, line));
            needKindLayout(f, futures);
            // A futures contract without traded quantity, an option without open interest, is passed over.
            const int traded = futures ? 10 : 9;
            if (f.number(traded, fieldOf(traded + 1)).value_or(0) != 0) {
                QVariantList row{day, kind, kit::readText(place, fieldOf(2).key(), f.raw(1).remove(QLatin1Char('-')))};
                for (int n = 2; n <= 11; ++n) row << number(f, n, n + 1);
                if (futures)
                    row << number(f, 12, 13) << QVariant() << QVariant() << QVariant();
                else
                    row << QVariant() << number(f, 12, 14) << number(f, 13, 15) << number(f, 14, 16);
                rows.push_back(std::move(row));
                rowLines.push_back(place.line);
            } else {
                counts.skip(place.line);
            }
            ++counter;
            if (o.counter) o.counter(counter);
            return true;
        });
    } catch (const kit::ImportError& e) {
        validate(session, kit::namingFile(o.fileName, e.text()) + QStringLiteral("\nNothing was imported."));
        return out;
    }
    if (counter == 1) {
        validate(session, kit::noDataLinesText(o.fileName));
        return out;
    }
    Db& db = session.db();
    const QString table = session.table(QString::fromLatin1(kPmlaImp.name));
    {
        BusyCursor busy(session.ui());
        Transaction tx(db);
        replaceRows(session, {QStringLiteral("the PMLA import"), runDateText(day) + QLatin1Char(' ') + kind}, table,
                    dateKey(day, kind), QStringLiteral("WDATE = :D AND EXCH = :E"),
                    {{QStringLiteral("D"), day}, {QStringLiteral("E"), kind}});
        qint64 at = 0;  // the line of the row being stored
        try {
            auto bulk = db.bulkInsert(table, kColumns);
            for (size_t i = 0; i < rows.size(); ++i) {
                at = rowLines[i];
                bulk->add(rows[i]);
            }
            at = 0;
            out.rows = bulk->finish();
        } catch (const DbError& e) {
            validate(session, kit::storeFailedText(kit::FieldPlace::ofLine(o.fileName, at), e));
            return out;
        }
        tx.commit();
    }
    out.imported = true;
    out.counter = counter;
    counts.lines = counter - 1;
    counts.rows = out.rows;
    session.ui().message(kit::importedText() + kit::storedCountText(counts),
                         QStringLiteral("Message"), Icon::Information);
    return out;
}

bool isDerivatives(const QString& scope) { return scope == QLatin1String("FOFUT") || scope == QLatin1String("FOOPT"); }

Result report1(Session& session, const ReportOptions& o)
{
    const std::optional<double> vol = volPercent(o.volText);
    Binds binds{{QStringLiteral("F"), o.from}, {QStringLiteral("T"), o.to}};
    const bool byCode = !o.code.trimmed().isEmpty();
    if (byCode) binds.push_back({QStringLiteral("C"), o.code.trimmed()});
    if (isDerivatives(o.scope)) {
        ensureTable(session, kPmlaImp);
        const bool futures = o.scope == QLatin1String("FOFUT");
        const QString sql =
            QStringLiteral(
                "SELECT F.TRADE_DATE, F.SYMBOL, F.CLIENTCODE, %1, F.SECURITYNAME, F.INSTRUMENT_TYPE, F.OPTIONTYPE, F.STRIKEPRICE,"
                " SUM(ABS(F.TRN_QTY)) AS TRN_QTY, I.TRADED_QUA AS CONTRACT,"
                " ROUND(SUM(ABS(F.TRN_QTY) * 100.0 / NULLIF(I.TRADED_QUA, 0)), 4) AS TRADE_PER"
                " FROM %2 F JOIN %3 P ON P.PAR_CODE = F.CLIENTCODE"
                " JOIN %4 I ON I.WDATE = F.TRADE_DATE AND I.CONTRACT_D = %5"
                " WHERE F.TRADE_DATE BETWEEN :F AND :T AND F.TRADESTATUS = '11' AND F.OPTIONTYPE %6 'FX%'%7"
                " GROUP BY F.SYMBOL, F.CLIENTCODE, %1, F.INSTRUMENT_TYPE, F.OPTIONTYPE, F.STRIKEPRICE, F.TRADE_DATE,"
                " F.SECURITYNAME, I.TRADED_QUA")
                .arg(QString::fromLatin1(kPartyColumns), sys("FOTRNMAST_SUMM"), sys("PARTYMST"),
                     session.table(QString::fromLatin1(kPmlaImp.name)),
                     futures ? QStringLiteral("F.SECURITYNAME") : QStringLiteral("CONCAT(F.SECURITYNAME, F.OPTIONTYPE, TO_CHAR(F.STRIKEPRICE))"),
                     futures ? QStringLiteral("LIKE") : QStringLiteral("NOT LIKE"),
                     byCode ? QStringLiteral(" AND F.CLIENTCODE = :C") : QString());
        return session.db().query(withVolume(sql, vol, binds, QStringLiteral(" ORDER BY 3, 1, 2")), binds);
    }
    const bool firm = session.companyLike(QStringLiteral("KAVR"));
    QString excluded = QStringLiteral("1 = 1");
    if (firm) excluded = ProgramSettings::load(session).notInList(setting::kExcludedClientCodes, QStringLiteral("T.TRN_CLIENTCD"),
                                                                  QStringLiteral("X"), binds);
    // The client's quantity per day and scrip first, then its master, the scrip and the day's
    // market quantities.
    const QString qty = firm ? QStringLiteral("SUM(ABS(TRN_QTY))") : QStringLiteral("SUM(TRN_QTY)");
    const QString shr = firm ? QStringLiteral("(NVL(R.NET_TRDQTY, 0) + NVL(C.NO_OF_SHRS, 0))") : QStringLiteral("NVL(R.TRADES, C.NO_OF_SHRS)");
    const QString per = firm ? QStringLiteral("ROUND(ABS(T.Q * 100.0 / CASE WHEN %1 = 0 THEN 1 ELSE %1 END), 4)").arg(shr)
                             : QStringLiteral("ROUND(ABS(T.Q * 100.0 / NULLIF(%1, 0)), 4)").arg(shr);
    const bool byExchange = o.scope == QLatin1String("NSE") || o.scope == QLatin1String("BSE");
    if (byExchange) binds.push_back({QStringLiteral("S"), o.scope.left(1) + QLatin1Char('%')});
    excluded.replace(QStringLiteral("T.TRN_CLIENTCD"), QStringLiteral("TRN_CLIENTCD"));
    const QString sql =
        QStringLiteral(
            "WITH T AS (SELECT TRN_DATE, TRN_CLIENTCD, TRN_SCRIP, %1 AS Q FROM %4 WHERE TRN_DATE BETWEEN :F AND :T%9%10 AND %11"
            " GROUP BY TRN_DATE, TRN_CLIENTCD, TRN_SCRIP)"
            " SELECT T.TRN_DATE AS TDATE, T.TRN_CLIENTCD AS CODE, P.ITAXNO AS PANNO, P.MOBILENOS, P.EMAILNO AS EMAIL, P.DPACCOUNTNO,"
            " P.BANKACNO1 AS BANK_AC, P.BANKNAME1 AS BANK_NAME, T.TRN_SCRIP AS SCRIPCODE, S.SH_NAME AS SCRIPNAME, S.ISINCODE,"
            " P.GROSS_INCOME, P.GROSS_INCOMEDATE, P.MIN_INCOME, P.MAX_INCOME, P.NET_WORTH, P.NET_WORTHDATE,"
            " T.Q AS TRN_QTY, %2 AS SHR, %3 AS TRADE_PER"
            " FROM T JOIN %5 S ON S.SH_CODE = T.TRN_SCRIP JOIN %6 P ON P.PAR_CODE = T.TRN_CLIENTCD"
            " LEFT JOIN %7 R ON R.RATE_CODE = T.TRN_SCRIP AND R.RDATE = T.TRN_DATE"
            " LEFT JOIN %8 C ON C.CLG_SCRIPCD = T.TRN_SCRIP AND C.CDATE = T.TRN_DATE")
            .arg(qty, shr, per, sys("TRNMAST"), sys("SHAREMST"), sys("PARTYMST"), sys("RATEFILE"), sys("CLGRATE"))
            .arg(byExchange ? QStringLiteral(" AND TRN_DELVSETTNO LIKE :S") : QString(),
                 byCode ? QStringLiteral(" AND TRN_CLIENTCD = :C") : QString(), excluded);
    return session.db().query(withVolume(sql, vol, binds), binds);
}

Result report2(Session& session, const ReportOptions& o)
{
    Binds binds{{QStringLiteral("F"), o.from}, {QStringLiteral("T"), o.to}};
    const bool byCode = !o.code.trimmed().isEmpty();
    if (byCode) binds.push_back({QStringLiteral("C"), o.code.trimmed()});
    const ProgramSettings settings = ProgramSettings::load(session);
    int part = 0;
    // One part of the union: the turnover of each trade of one book, its own codes left out.
    const auto book = [&](const QString& table, const QString& code, const QString& date, const QString& turn, const QString& status,
                          const QString& ownCodes) {
        const QString prefix = QStringLiteral("X%1_").arg(part++);
        const QString excluded = settings.notInList(setting::kExcludedClientCodes, code, prefix, binds);
        return QStringLiteral("SELECT %1 AS CODE, %3 AS V FROM %4 WHERE %2 BETWEEN :F AND :T%5 AND %6 AND %1 NOT IN (%7)%8")
            .arg(code, date, turn, table, status, excluded, ownCodes, byCode ? QStringLiteral(" AND %1 = :C").arg(code) : QString());
    };
    QStringList parts;
    parts << book(sys("FOTRNMAST"), QStringLiteral("CLIENTCODE"), QStringLiteral("TRADE_DATE"),
                  QStringLiteral("ABS(TRN_QTY) * TRADEPRICE * NVL(FMULTIPLIER, 1)"), QStringLiteral(" AND TRADESTATUS = '11'"),
                  QStringLiteral("SELECT FOCMID FROM %1 WHERE FOCMID IS NOT NULL").arg(sys("PARA")));
    if (!session.gCurrLink.isEmpty())
        parts << book(session.table(QStringLiteral("CUTRNMAST"), session.gCurrLink, session.gCurrDbUser), QStringLiteral("CLIENTCODE"),
                      QStringLiteral("TRADE_DATE"), QStringLiteral("ABS(TRN_QTY) * TRADEPRICE * MULTIPLIER"),
                      QStringLiteral(" AND TRADESTATUS = '11'"),
                      QStringLiteral("SELECT COMCMID FROM %1 WHERE COMCMID IS NOT NULL")
                          .arg(session.table(QStringLiteral("CUPARA"), QString(), session.gCurrDbUser)));
    if (session.gInclCom == QLatin1String("Y"))
        parts << book(session.table(QStringLiteral("COTRNMAST"), QString(), session.gComDbUser), QStringLiteral("CLIENTCODE"),
                      QStringLiteral("TRADE_DATE"), QStringLiteral("ABS(TRN_QTY) * TRADEPRICE * MULTIPLIER"),
                      QStringLiteral(" AND TRADESTATUS = '11'"),
                      QStringLiteral("SELECT COMCMID FROM %1 WHERE COMCMID IS NOT NULL")
                          .arg(session.table(QStringLiteral("PARA"), QString(), session.gComDbUser)));
    parts << book(sys("TRNMAST"), QStringLiteral("TRN_CLIENTCD"), QStringLiteral("TRN_DATE"), QStringLiteral("ABS(TRN_QTY) * TRN_MKTRATE"),
                  QString(), QStringLiteral("SELECT ACCODE FROM %1 WHERE ACCODE IS NOT NULL").arg(sys("STNMAST")));
    // The turnover of every book summed per client first, then the client's master row: one row
    // per client for the period.
    const QString sql =
        QStringLiteral(
            "SELECT P.PAR_CODE AS CODE, P.ITAXNO AS PANNO, P.MOBILENOS, P.EMAILNO AS EMAIL, P.DPACCOUNTNO, P.BANKACNO1 AS BANK_AC,"
            " P.BANKNAME1 AS BANK_NAME, P.INTRODATE, P.UCCEXPDATE, P.ACSTATUS, P.GROSS_INCOME, P.GROSS_INCOMEDATE, P.MIN_INCOME,"
            " P.MAX_INCOME, P.NET_WORTH, P.NET_WORTHDATE, U.TURN"
            " FROM (SELECT CODE, SUM(V) AS TURN FROM (%1) X GROUP BY CODE) U JOIN %2 P ON P.PAR_CODE = U.CODE ORDER BY P.PAR_CODE")
            .arg(parts.join(QStringLiteral(" UNION ALL ")), sys("PARTYMST"));
    return session.db().query(sql, binds);
}

QString exportFileName(const QString& fromDateText)
{
    return QStringLiteral("PMLA_") + QString(fromDateText).remove(QLatin1Char('-')) + QStringLiteral(".xls");
}

}  // namespace tamvex::statements::pmla
