#include "exchange_files/clearing/ClearingReport.h"

#include <QFileInfo>
#include <QHash>
#include <QTime>
#include <map>
#include <optional>
#include <vector>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/rules/DateRoutines.h"
#include "core/rules/PostingStamp.h"
#include "core/rules/Postings.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_margin/DailyMarginTables.h"
#include "platform/db/Catalog.h"
#include "platform/db/Names.h"
#include "platform/db/Sequences.h"
#include "platform/io/Csv.h"
#include "platform/io/LineReader.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Ui.h"

namespace tamvex::clearing {

const OwnTable kEnClearing{"EN_CLEARING",
                           "WDATE DATE, CLIENTCD VARCHAR2(20), PAR_NAME VARCHAR2(120), EXCH VARCHAR2(20), BAL NUMBER(18,2),"
                           " GSEC NUMBER(18,2), MF NUMBER(18,2), GROSS NUMBER(18,2), TAX NUMBER(18,2), NET_MTM NUMBER(18,2),"
                           " INIT NUMBER(18,2), EXPO NUMBER(18,2), CRYST NUMBER(18,2), DELV NUMBER(18,2), OPVAL NUMBER(18,2),"
                           " FREE_NET NUMBER(18,2)",
                           {{"EN_CLEARING_IX1", "WDATE, CLIENTCD"}},
                           "Calc of the Clearing Report"};

#define GSEC_TAIL                                                                                                      \
    " CODE VARCHAR2(20), INSTR VARCHAR2(20), SERIES VARCHAR2(20), ISIN VARCHAR2(20), QTY NUMBER, VAL_P NUMBER,"        \
    " GROSS NUMBER, HAIRCUT NUMBER, NET NUMBER, OVERALL VARCHAR2(20), MEMBERWISE VARCHAR2(20), NET_E_QTY NUMBER,"      \
    " NET_E_VALUE NUMBER, EXCESS_QTY NUMBER, FINAL_VAL NUMBER"

const OwnTable kEnGsec{"EN_GSEC", "WDATE DATE, TMID VARCHAR2(20)," GSEC_TAIL ", ACTUALCODE VARCHAR2(20)",
                       {{"EN_GSEC_IX1", "WDATE, CODE"}}, "the SEC_PLG import of the Clearing Report"};
const OwnTable kEnGsecCurr{"EN_GSEC", "WDATE DATE, TMID VARCHAR2(20), ACTUALCODE VARCHAR2(20)," GSEC_TAIL,
                           {{"EN_GSEC_IX1", "WDATE, CODE"}}, "the SEC_PLG import of the Clearing Report CURR"};
#undef GSEC_TAIL

const OwnTable kEnOpval{"EN_OPVAL", "WDATE DATE, CM VARCHAR2(20), TM VARCHAR2(20), CODE VARCHAR2(20), CASH NUMBER",
                        {{"EN_OPVAL_IX1", "WDATE, CODE"}}, "the OPTVAL_SUMM import of the Clearing Report"};
const OwnTable kEnOpvalDt{"EN_OPVAL_DT",
                          "WDATE DATE, CM VARCHAR2(20), TM VARCHAR2(20), CODE VARCHAR2(20), INS VARCHAR2(20), SYM VARCHAR2(20),"
                          " EXPDATE DATE, STK VARCHAR2(20), OP VARCHAR2(20), PREV_SH_POS NUMBER, AM_COLL NUMBER, NET NUMBER,"
                          " NETVAL NUMBER, AMOUNT NUMBER, CLOS_SH NUMBER, TOT_AMT NUMBER",
                          {{"EN_OPVAL_DT_IX1", "WDATE, CODE"}}, "the OPTVAL_DETAIL import of the Clearing Report"};

namespace {

constexpr const char* kGroup = "Sundry Debtors/Creditors";
constexpr const char* kMark = "OPTVAL";

void tell(Session& session, const QString& text, const char* title)
{
    session.ui().message(text, QLatin1String(title), Icon::Information);
}

}  // namespace

bool currencyReady(Session& session, Segment segment)
{
    if (segment != Segment::Currency || !session.gCurrLink.isEmpty()) return true;
    tell(session, QStringLiteral("No currency back office is configured (LINKNAME of the NCUR row of SYSTEM.DBMAST):"
                                 " the currency clearing report has nothing to read"), "Validate");
    return false;
}

namespace {

// The report date of a box, or a "Validate" message.
std::optional<QDate> boxDate(Session& session, const QString& text, const char* what = "Date")
{
    QString t = text.trimmed();
    if (t.isEmpty() || !NormalizeDateText(session, t)) {
        tell(session, QStringLiteral("%1 is Missing or Invalid").arg(QLatin1String(what)), "Validate");
        return std::nullopt;
    }
    return ToServerDate(session, t);
}

}  // namespace

Place placeOf(Session& s, Segment segment)
{
    Place p;
    p.parties = s.table(QStringLiteral("PARTYMST"));
    if (segment == Segment::FO) {
        p.schema = s.USER;
        const auto t = [&](const char* n) { return s.table(QLatin1String(n)); };
        p.clearing = t("EN_CLEARING"), p.gsec = t("EN_GSEC"), p.opval = t("EN_OPVAL"), p.opvalDt = t("EN_OPVAL_DT");
        p.ledger = t("PARTYTRN"), p.margin = t("FOMARGIN"), p.bills = t("FOBILL"), p.postingClients = p.parties;
        p.exchangeWord = QStringLiteral("NFO");
        p.gsecTable = &kEnGsec;
        return p;
    }
    const QString owner = s.gCurrDbUser.isEmpty() ? s.USER : s.gCurrDbUser;
    p.schema = s.gCurrLink.isEmpty() ? owner : s.gCurrLink;
    const auto t = [&](const char* n) { return s.table(QLatin1String(n), s.gCurrLink, owner); };
    p.clearing = t("EN_CLEARING"), p.gsec = t("EN_GSEC"), p.opval = t("EN_OPVAL"), p.opvalDt = t("EN_OPVAL_DT");
    p.ledger = t("PARTYTRN"), p.margin = t("CUMARGIN"), p.bills = t("CUBILL"), p.postingClients = t("CUPARTYMST");
    p.exchangeWord = QStringLiteral("NSE");
    // When the currency owner is the owner, both screens share the one EN_GSEC.
    p.gsecTable = p.schema == s.USER ? &kEnGsec : &kEnGsecCurr;
    return p;
}

const OwnColumns kCuMarginDelv{"CUMARGIN", "DELVMGN NUMBER(15,2)"};

void ensureScreenTables(Session& session, Segment segment)
{
    const Place p = placeOf(session, segment);
    if (!Catalog(session.db()).tableExists(p.schema, QStringLiteral("EN_GSEC")))
        ensureTable(session.db(), p.schema, *p.gsecTable);
    else
        ensureColumns(session.db(), p.schema, OwnColumns{"EN_GSEC", "ACTUALCODE VARCHAR2(20)"});
    ensureTable(session.db(), p.schema, kEnOpval);
    ensureTable(session.db(), p.schema, kEnClearing);
    ensureTable(session.db(), p.schema, kEnOpvalDt);
    if (Catalog(session.db()).tableExists(p.schema, segment == Segment::FO ? QStringLiteral("FOMARGIN") : QStringLiteral("CUMARGIN")))
        ensureColumns(session.db(), p.schema, segment == Segment::FO ? dmargin::kFoMarginDelv : kCuMarginDelv);
}

// ---------------------------------------------------------------------------------- Calc

Outcome showdata_bal(Session& session, Segment segment, const QString& dateText, qint64* rows)
{
    if (rows) *rows = 0;
    if (!currencyReady(session, segment)) return Outcome::Refused;
    const std::optional<QDate> day = boxDate(session, dateText);
    if (!day) return Outcome::Refused;
    Db& db = session.db();
    const Place p = placeOf(session, segment);
    ensureScreenTables(session, segment);
    ensureTable(db, p.schema, kEnClearing);

    // One member per source: CODE, EXCH and the eleven amounts, 0 where the source fills none.
    // Every term is NVL'ed: one empty DELVMGN, CREDIT or DEBIT must not void a client's sums.
    const QStringList amounts{"BAL", "GSEC", "MF", "GROSS", "TAX", "INIT", "EXPO", "CRYST", "DELV", "OPVAL"};
    const auto member = [&](const QString& code, const QString& exch, const std::map<QString, QString>& fills,
                            const QString& rest) {
        QStringList cols{code + QStringLiteral(" AS CODE"), exch + QStringLiteral(" AS EXCH")};
        for (const QString& a : amounts) {
            const auto it = fills.find(a);
            cols << (it == fills.end() ? QStringLiteral("0") : it->second) + QStringLiteral(" AS ") + a;
        }
        return QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QLatin1Char(' ') + rest;
    };
    const QString word = QLatin1Char('\'') + p.exchangeWord + QLatin1Char('\'');
    const QString bal = QStringLiteral("SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0))");
    QStringList parts;
    parts << member(QStringLiteral("PARTY_CD"), word, {{"BAL", bal}},
                    QStringLiteral("FROM %1 WHERE WDATE <= :D AND (TRN_TYPE IS NULL OR TRN_TYPE <> 'M') GROUP BY PARTY_CD"
                                   " HAVING ROUND(%2, 2) <> 0")
                        .arg(p.ledger, bal));
    parts << member(QStringLiteral("CLIENTCD"), QStringLiteral("EXCHANGE"),
                    {{"INIT", "SUM(NVL(INITMARGIN, 0))"}, {"EXPO", "SUM(NVL(MTMVALUE, 0))"},
                     {"CRYST", "SUM(NVL(MTMLOSS, 0))"}, {"DELV", "SUM(NVL(DELVMGN, 0))"}},
                    QStringLiteral("FROM %1 WHERE WDATE = :D GROUP BY CLIENTCD, EXCHANGE").arg(p.margin));
    parts << member(QStringLiteral("CODE"), word,
                    {{"GSEC", "SUM(CASE WHEN INSTR = 'GSEC' THEN NVL(FINAL_VAL, 0) ELSE 0 END)"},
                     {"MF", "SUM(CASE WHEN INSTR = 'MF' THEN NVL(FINAL_VAL, 0) ELSE 0 END)"}},
                    QStringLiteral("FROM %1 WHERE WDATE = :D AND CODE IS NOT NULL GROUP BY CODE").arg(p.gsec));
    parts << member(QStringLiteral("CODE"), word, {{"OPVAL", "SUM(NVL(CASH, 0))"}},
                    QStringLiteral("FROM %1 WHERE WDATE = :D AND CODE IS NOT NULL GROUP BY CODE").arg(p.opval));
    parts << member(QStringLiteral("CLIENTID"), QStringLiteral("EXCHANGE"),
                    {{"GROSS", "SUM(NVL(GROSSAMT, 0))"}, {"TAX", "SUM(NVL(GROSSAMT, 0) - NVL(NETAMT, 0))"}},
                    QStringLiteral("FROM %1 WHERE BDATE = :D GROUP BY CLIENTID, EXCHANGE").arg(p.bills));

    const QString sql = QStringLiteral(
        "INSERT INTO %1 (WDATE, CLIENTCD, PAR_NAME, EXCH, BAL, GSEC, MF, GROSS, TAX, NET_MTM, INIT, EXPO, CRYST, DELV,"
        " OPVAL, FREE_NET)"
        " SELECT :D, U.CODE, P.PAR_NAME, U.EXCH, ROUND(SUM(U.BAL), 2), ROUND(SUM(U.GSEC), 2), ROUND(SUM(U.MF), 2),"
        " ROUND(SUM(U.GROSS), 2), ROUND(SUM(U.TAX), 2), ROUND(SUM(U.GROSS) - SUM(U.TAX), 2), ROUND(SUM(U.INIT), 2),"
        " ROUND(SUM(U.EXPO), 2), ROUND(SUM(U.CRYST), 2), ROUND(SUM(U.DELV), 2), ROUND(SUM(U.OPVAL), 2),"
        " ROUND(SUM(U.BAL) + SUM(U.GSEC) + SUM(U.MF) + SUM(U.GROSS) - SUM(U.TAX)"
        " - (SUM(U.INIT) + SUM(U.EXPO) + SUM(U.DELV) + SUM(U.OPVAL)), 2)"
        " FROM (%2) U JOIN %3 P ON P.PAR_CODE = U.CODE"
        " WHERE P.GROUPCODE = :G"
        " GROUP BY U.CODE, P.PAR_NAME, U.EXCH"
        " HAVING ROUND(SUM(U.INIT) + SUM(U.EXPO) + SUM(U.CRYST) + SUM(U.DELV) + ABS(SUM(U.GROSS)) + ABS(SUM(U.BAL)), 2) <> 0")
                            .arg(p.clearing, parts.join(QStringLiteral(" UNION ALL ")), p.parties);

    Transaction tx(db);
    RowReplace(session, {QStringLiteral("Calc"), runDateText(*day)}).replaceDate(p.clearing, QStringLiteral("WDATE"), *day);
    const qint64 n = db.exec(sql, {{QStringLiteral("D"), *day}, {QStringLiteral("G"), QString::fromLatin1(kGroup)}});
    if (n == 0) {  // the rollback keeps what an earlier Calc stored
        tell(session, QStringLiteral("No client has figures for %1: nothing was stored").arg(runDateText(*day)), "Message");
        return Outcome::Nothing;
    }
    tx.commit();
    if (rows) *rows = n;
    tell(session, QStringLiteral("Successfully Calculated"), "Message");
    return Outcome::Done;
}

// ------------------------------------------------------------------------------- Reports

namespace {

enum class Kind { Date, Text, Number };
struct Column {
    const char* expr;
    const char* heading;
    Kind kind;
};

std::vector<Column> columnsOf(Report report)
{
    switch (report) {
    case Report::Margin:
        return {{"WDATE", "Date", Kind::Date},           {"CLIENTCD", "CLIENT CODE", Kind::Text},
                {"PAR_NAME", "CLIENT NAME", Kind::Text}, {"EXCH", "EXCHANGE", Kind::Text},
                {"BAL", "Opening Balance", Kind::Number}, {"GSEC", "GSEC Value", Kind::Number},
                {"MF", "MF Value", Kind::Number},         {"GROSS", "GROSS Premium", Kind::Number},
                {"TAX", "CHARGES", Kind::Number},         {"NET_MTM", "Net Premium", Kind::Number},
                {"INIT", "Initial Margin", Kind::Number}, {"EXPO", "Exposure Margin", Kind::Number},
                {"CRYST", "Crystalized P&L", Kind::Number}, {"DELV", "Delivery Margin", Kind::Number},
                {"OPVAL", "Net Option Value", Kind::Number}, {"FREE_NET", "CLOSING Value", Kind::Number}};
    case Report::NetLiquidity:
        return {{"WDATE", "WDATE", Kind::Date},    {"CLIENTCD", "CLIENTCD", Kind::Text}, {"PAR_NAME", "PAR_NAME", Kind::Text},
                {"EXCH", "EXCH", Kind::Text},      {"BAL", "BAL", Kind::Number},         {"GSEC", "GSEC", Kind::Number},
                {"MF", "MF", Kind::Number},        {"GROSS", "GROSS", Kind::Number},     {"TAX", "TAX", Kind::Number},
                {"NET_MTM", "NET_MTM", Kind::Number},
                {"NVL(BAL, 0) + NVL(GSEC, 0) + NVL(MF, 0) + NVL(NET_MTM, 0)", "NET_BAL", Kind::Number}};
    case Report::Collateral:
        return {{"WDATE", "WDATE", Kind::Date},        {"INSTR", "Scrip Group", Kind::Text},
                {"ISIN", "Isincode", Kind::Text},      {"'C'", "Cash/Non Cash", Kind::Text},
                {"'Y'", "Approved", Kind::Text},       {"QTY", "Quantity", Kind::Number},
                {"VAL_P", "Closing Rate", Kind::Number}, {"HAIRCUT", "Haircut", Kind::Number},
                {"NET", "Amount after Haircut", Kind::Number}, {"GROSS", "Amount before Haircut", Kind::Number}};
    case Report::OptionValue:
        break;
    }
    return {{"WDATE", "WDATE", Kind::Date},       {"CODE", "CODE", Kind::Text},        {"INS", "INS", Kind::Text},
            {"SYM", "SYM", Kind::Text},           {"EXPDATE", "EXPDATE", Kind::Date},  {"STK", "STK", Kind::Text},
            {"OP", "OP", Kind::Text},             {"PREV_SH_POS", "PREV_SH_POS", Kind::Number},
            {"AM_COLL", "AM_COLL", Kind::Number}, {"NET", "NET", Kind::Number},        {"NETVAL", "NETVAL", Kind::Number},
            {"AMOUNT", "AMOUNT", Kind::Number},   {"CLOS_SH", "CLOS_SH", Kind::Number}, {"TOT_AMT", "TOT_AMT", Kind::Number}};
}

}  // namespace

ReportQuery reportQuery(Session& session, const ReportOptions& o)
{
    const Place p = placeOf(session, o.segment);
    ReportQuery q;
    QString table, order, codeColumn;
    switch (o.report) {
    case Report::Margin:
        q.title = QStringLiteral("Daily Margin Report"), table = p.clearing, codeColumn = QStringLiteral("CLIENTCD");
        order = QStringLiteral("CLIENTCD, EXCH");
        break;
    case Report::NetLiquidity:
        q.title = QStringLiteral("Daily Net Liquidity Report"), table = p.clearing, codeColumn = QStringLiteral("CLIENTCD");
        order = QStringLiteral("CLIENTCD, EXCH");
        break;
    case Report::Collateral:
        q.title = QStringLiteral("Collateral - Holding Statement "), table = p.gsec;
        order = QStringLiteral("ACTUALCODE, INSTR, ISIN");
        break;
    case Report::OptionValue:
        q.title = QStringLiteral("Daily Net Option Value"), table = p.opvalDt, codeColumn = QStringLiteral("CODE");
        order = QStringLiteral("CODE, SYM, EXPDATE, STK, OP");
        break;
    }
    QStringList cols;
    for (const Column& c : columnsOf(o.report))
        cols << QStringLiteral("%1 AS \"%2\"").arg(QLatin1String(c.expr), QLatin1String(c.heading));
    QString where = QStringLiteral("WDATE = :D");
    q.binds.push_back({QStringLiteral("D"), ToServerDate(session, o.dateText.trimmed())});
    if (!codeColumn.isEmpty() && !o.code.trimmed().isEmpty()) {
        where += QStringLiteral(" AND %1 = :C").arg(codeColumn);
        q.binds.push_back({QStringLiteral("C"), o.code.trimmed()});
    }
    q.sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4").arg(cols.join(QStringLiteral(", ")), table, where, order);
    return q;
}

QString exportFileName(const ReportOptions& o)
{
    QString head;
    bool withCode = true;
    switch (o.report) {
    case Report::Margin: head = QStringLiteral("Cl_Daily_Margin"); break;
    case Report::NetLiquidity: head = QStringLiteral("Cl_Daily_NetLiquidity"); break;
    case Report::Collateral: head = QStringLiteral("Cl_Collateral_"), withCode = false; break;
    case Report::OptionValue: head = QStringLiteral("Cl_Option_Value"); break;
    }
    if (o.segment == Segment::Currency) head.prepend(QStringLiteral("Curr_"));
    if (withCode) head += o.code.trimmed() + QLatin1Char('_');
    return safeFileName(head + QString(o.dateText.trimmed()).remove(QLatin1Char('-')) + QStringLiteral(".csv"));
}

Outcome exportReport(Session& session, const ReportOptions& o, QString* path)
{
    if (!currencyReady(session, o.segment)) return Outcome::Refused;
    if (!boxDate(session, o.dateText)) return Outcome::Refused;
    const Place p = placeOf(session, o.segment);
    const char* table = o.report == Report::Collateral ? "EN_GSEC"
                        : o.report == Report::OptionValue ? "EN_OPVAL_DT" : "EN_CLEARING";
    if (!Catalog(session.db()).tableExists(p.schema, QLatin1String(table))) {
        tell(session, QStringLiteral("Nothing to export: %1 has no rows yet").arg(QLatin1String(table)), "Validate");
        return Outcome::Nothing;
    }
    const ReportQuery q = reportQuery(session, o);
    const std::vector<Column> cols = columnsOf(o.report);
    QStringList lines{Csv::join({session.gCompanyName}), Csv::join({q.title}), QString()};
    QStringList heads;
    for (const Column& c : cols) heads << QLatin1String(c.heading);
    lines << Csv::join(heads);
    for (const Row& r : session.db().rows(q.sql, q.binds)) {
        QStringList cells;
        for (int i = 0; i < int(cols.size()); ++i) {
            if (r.isNull(i)) cells << QString();
            else if (cols[size_t(i)].kind == Kind::Date) cells << r.date(i).toString(QStringLiteral("dd-MM-yyyy"));
            else if (cols[size_t(i)].kind == Kind::Number) cells << amountText(toPaisa(r.num(i)));
            else cells << r.text(i);
        }
        lines << Csv::join(cells);
    }
    if (lines.size() == 4) {
        tell(session, QStringLiteral("Nothing to export: the report has no rows for %1").arg(o.dateText.trimmed()), "Validate");
        return Outcome::Nothing;
    }
    const QString file = safeFilePath(session.programFolder(), exportFileName(o));
    TextFile out(file);
    out.writeLines(lines);
    out.commit();
    if (path) *path = file;
    tell(session, QStringLiteral("File Successfully Exported : ") + file, "Message");
    return Outcome::Done;
}

// ------------------------------------------------------------------------------- Imports

namespace {

struct Layout {
    const OwnTable* table;
    QStringList columns;  // the columns filled from fields, in field order (empty: not read)
    int fields;           // fields a stored line must have
    int codeField;        // the file's client code (from 0)
};

// The expiry date of the detail file: dd-MMM-yyyy (any case), dd-MM-yyyy, dd/MM/yyyy or yyyy-MM-dd.
QDate expiryDate(const QString& text)
{
    QString t = text.trimmed();
    if (t.size() == 11 && t[2] == QLatin1Char('-') && t[6] == QLatin1Char('-'))
        t = t.left(3) + t.mid(3, 1).toUpper() + t.mid(4, 2).toLower() + t.mid(6);
    for (const char* f : {"dd-MMM-yyyy", "dd-MM-yyyy", "dd/MM/yyyy", "yyyy-MM-dd", "dd-MMM-yy"}) {
        QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid()) {
            if (QLatin1String(f) == QLatin1String("dd-MMM-yy")) d = d.addYears(100);
            return d;
        }
    }
    return {};
}

}  // namespace

Outcome importClearingFile(Session& session, const ImportOptions& o, qint64* rows)
{
    if (rows) *rows = 0;
    if (!currencyReady(session, o.segment)) return Outcome::Refused;
    Db& db = session.db();
    const Place p = placeOf(session, o.segment);
    ensureScreenTables(session, o.segment);
    if (o.type == FileType::OptvalDetail) ensureTable(db, p.schema, kEnOpvalDt);
    if (o.fileName.isEmpty() || !QFileInfo(o.fileName).isFile()) {
        tell(session, QStringLiteral("File Name is  Missing or Invalid!"), "Validate");
        return Outcome::Refused;
    }
    const std::optional<QDate> day = boxDate(session, o.dateText);
    if (!day) return Outcome::Refused;
    if (o.type != FileType::SecPlg && o.segment == Segment::FO) {
        const QString name = QFileInfo(o.fileName).fileName();
        if (name.right(12).left(8) != day->toString(QStringLiteral("ddMMyyyy"))) {
            tell(session, QStringLiteral("File doesn't belong to Given Date!"), "Validate");
            return Outcome::Refused;
        }
    }

    Layout lay;
    QString target;
    switch (o.type) {
    case FileType::SecPlg:
        lay = {p.gsecTable,
               {"TMID", "ACTUALCODE", "INSTR", "ISIN", "SERIES", "QTY", "VAL_P", "GROSS", "HAIRCUT", "NET", "OVERALL",
                "MEMBERWISE", "NET_E_QTY", "NET_E_VALUE", "EXCESS_QTY", "", "", "", "FINAL_VAL"},
               19, 1};
        target = p.gsec;
        break;
    case FileType::OptvalSumm:
        lay = {&kEnOpval, {"CM", "TM", "CODE", "CASH"}, 4, 2};
        target = p.opval;
        break;
    case FileType::OptvalDetail:
        lay = {&kEnOpvalDt,
               {"CM", "TM", "CODE", "INS", "SYM", "EXPDATE", "STK", "OP", "PREV_SH_POS", "AM_COLL", "NET", "NETVAL", "AMOUNT",
                "CLOS_SH", "TOT_AMT"},
               15, 2};
        target = p.opvalDt;
        break;
    }

    // The client master's clearing codes: CPCODE, else PAR_CODE.
    QHash<QString, QString> codes;
    QHash<QString, int> seen;
    for (const Row& r : db.rows(QStringLiteral("SELECT NVL(CPCODE, PAR_CODE), PAR_CODE FROM %1").arg(p.parties))) {
        codes.insert(r.text(0), r.text(1));
        ++seen[r.text(0)];
    }

    // Read and check the whole file before anything changes.
    std::vector<QVariantList> values;
    QList<qint64> skipped;
    qint64 read = 0;
    const auto refuse = [&](const QString& text) {
        tell(session, QStringLiteral("%1. Nothing was imported.").arg(text), "Validate");
        return Outcome::Refused;
    };
    std::vector<kit::FieldSpec> rules;
    for (int i = 0; i < lay.columns.size(); ++i) {
        const QString& col = lay.columns[i];
        kit::FieldSpec rule = col.isEmpty() ? kit::textField(QString(), 0) : kit::columnField(*lay.table, col, col);
        rules.push_back(i == lay.codeField ? rule.key() : rule);
    }
    try {
        LineReader in(o.fileName, FileText::Windows1252);
        bool inSection = false;
        while (in.next()) {
            const kit::FieldPlace place = kit::FieldPlace::ofLine(o.fileName, in.number());
            if (!in.fault().isEmpty()) throw kit::FieldRefusal(place, in.fault());
            const QString line = in.text();
            if (o.type == FileType::SecPlg) {
                if (in.number() == 1) continue;
                if (line.isEmpty()) {
                    inSection = false;
                    continue;
                }
                const QStringList f = kit::plainFields(line, QLatin1Char(','));  // headings and notes may hold anything
                if (f[0].trimmed().toUpper() == QLatin1String("TM CODE")) {
                    inSection = true;
                    continue;
                }
                if (!inSection) continue;
                if (f[0].isEmpty() || f.size() < 3 || f[2].isEmpty()) {
                    skipped << in.number();
                    continue;
                }
            } else if (line.isEmpty()) {
                continue;
            }
            ++read;
            const kit::FieldLine f(place, kit::csvFields(place, line));
            f.needLayout(lay.fields);
            QVariantList row{*day};
            QVariant mapped;
            for (int i = 0; i < lay.columns.size(); ++i) {
                const QString& col = lay.columns[i];
                if (col.isEmpty()) continue;
                const kit::FieldSpec& rule = rules[size_t(i)];
                if (col == QLatin1String("EXPDATE")) {
                    const QString v = f.raw(i + 1).trimmed();
                    const QDate d = v.isEmpty() ? QDate() : expiryDate(v);
                    if (!v.isEmpty() && !d.isValid())
                        throw kit::FieldRefusal(place, QStringLiteral("Expiry Date"),
                                                QStringLiteral("\"%1\" is not a date").arg(kit::quotedValue(v)));
                    row << (d.isValid() ? QVariant(d) : QVariant());
                } else if (rule.kind == kit::FieldKind::Number || rule.kind == kit::FieldKind::Integer) {
                    const std::optional<double> n = f.number(i + 1, rule);
                    row << (n ? QVariant(*n) : QVariant());
                } else {
                    const QString v = f.text(i + 1, rule);
                    row << (v.isEmpty() ? QVariant() : QVariant(v));
                    if (i == lay.codeField) {
                        if (seen.value(v) > 1) f.refuse(QStringLiteral("the client code %1 matches several clients").arg(v));
                        mapped = codes.contains(v) ? QVariant(codes.value(v)) : QVariant();
                    }
                }
            }
            if (o.type == FileType::SecPlg) row << mapped;  // CODE; ACTUALCODE keeps the file's
            else row[lay.codeField + 1] = mapped;
            values.push_back(std::move(row));
        }
    } catch (const kit::Refusal& e) {
        return refuse(e.text());
    } catch (const TextFileError& e) {
        return refuse(kit::namingFile(o.fileName, e.text()));
    }
    if (values.empty()) {
        tell(session, kit::noDataLinesText(o.fileName), "Validate");
        return Outcome::Nothing;
    }

    QStringList columns{QStringLiteral("WDATE")};
    for (const QString& c : lay.columns)
        if (!c.isEmpty()) columns << c;
    if (o.type == FileType::SecPlg) columns << QStringLiteral("CODE");

    Transaction tx(db);
    RowReplace(session, {QStringLiteral("the import"), runDateText(*day)}).replaceDate(target, QStringLiteral("WDATE"), *day);
    try {
        auto out = db.bulkInsert(target, columns);
        for (const QVariantList& v : values) out->add(v);
        out->finish();
    } catch (const DbError& e) {
        tell(session, kit::storeFailedText(kit::FieldPlace::ofLine(o.fileName, 0), e), "Validate");
        return Outcome::Refused;
    }
    tx.commit();
    if (rows) *rows = qint64(values.size());
    tell(session, QStringLiteral("File imported Successfully") + kit::storedCountText(read, qint64(values.size()), skipped),
         "Message");
    return Outcome::Done;
}

// ------------------------------------------------------------------------------- Posting

Outcome OPTVAL_MgnPost(Session& session, const PostOptions& o, qint64* pairs)
{
    if (pairs) *pairs = 0;
    if (!currencyReady(session, o.segment)) return Outcome::Refused;
    if (o.postDateText.trimmed().isEmpty()) {
        tell(session, QStringLiteral("Posting Date is Missing"), "Validate");
        return Outcome::Refused;
    }
    const QString controlAc = o.controlAc.trimmed();
    if (controlAc.isEmpty()) {
        tell(session, QStringLiteral("Control Code is Missing"), "Validate");
        return Outcome::Refused;
    }
    const std::optional<QDate> postDate = boxDate(session, o.postDateText, "Posting Date");
    if (!postDate) return Outcome::Refused;
    std::optional<QDate> day;
    if (!o.deletePosting && !(day = boxDate(session, o.dateText))) return Outcome::Refused;

    Db& db = session.db();
    const Place p = placeOf(session, o.segment);
    const postings::RunIdentity run{{{QStringLiteral("WDATE"), *postDate},
                                     {QStringLiteral("SEGMENT"), QStringLiteral("NFO")},
                                     {QStringLiteral("MARGINFLAG"), QString::fromLatin1(kMark)}},
                                    QStringLiteral("BILLNO"),
                                    QString::fromLatin1(kMark)};
    const LockWait wait = runLockWait(session, {QStringLiteral("the OPTVAL posting"), runDateText(*postDate)});
    if (o.deletePosting) {
        const qint64 deleted = postings::deleteMoneyRun(db, p.schema, run, wait);
        if (deleted == 0) {
            tell(session,
                 QStringLiteral("No OPTVAL margin posting of %1: nothing was cancelled.").arg(postDate->toString(QStringLiteral("dd-MM-yyyy"))),
                 "Validate");
            return Outcome::Refused;
        }
        tell(session, QStringLiteral("Margin Posting Cancelled!\n%1 ledger row(s) deleted.").arg(deleted), "Message");
        return Outcome::Done;
    }
    if (p.postingClients != p.parties && !Catalog(db).tableExists(p.schema, QStringLiteral("CUPARTYMST"))) {
        tell(session, QStringLiteral("The currency client master CUPARTYMST is missing"), "Validate");
        return Outcome::Refused;
    }
    if (!sequences::exists(db, p.schema, QStringLiteral("SYSDBSEQUENCE"))) {
        tell(session, QStringLiteral("The sequence SYSDBSEQUENCE of %1 is missing").arg(p.schema), "Validate");
        return Outcome::Refused;
    }
    ensureTable(db, p.schema, kEnOpvalDt);

    Transaction tx(db);
    // Locks the run (a second workstation waits), then looks for an earlier one.
    RowReplace(session, {QStringLiteral("the OPTVAL posting"), runDateText(*postDate)})
        .lock(p.ledger, dateKey(*postDate, QString::fromLatin1(kMark)));
    const QVariant posted = db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE WDATE = :W AND BILLNO LIKE 'OPTVAL%' AND SEGMENT = 'NFO'"
                       " AND MARGINFLAG = 'OPTVAL'")
            .arg(p.ledger),
        {{QStringLiteral("W"), *postDate}});
    if (posted.toLongLong() > 0) {
        tell(session, QStringLiteral("OptVal Already Posted for this Date!"), "Validate");
        return Outcome::Refused;
    }
    const QVariant blank = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE WDATE = :D AND CODE IS NULL").arg(p.opvalDt),
                                     {{QStringLiteral("D"), *day}});
    if (blank.toLongLong() > 0) {
        tell(session, QStringLiteral("Blank Client Codes Exists!"), "Validate");
        return Outcome::Refused;
    }
    const QString dayText = day->toString(QStringLiteral("dd-MM-yyyy"));
    std::vector<postings::MoneyPosting> out;
    for (const Row& r : db.rows(QStringLiteral("SELECT D.CODE, SUM(NVL(D.AMOUNT, 0)) FROM %1 D JOIN %2 P ON P.PAR_CODE = D.CODE"
                                               " WHERE D.WDATE = :D AND NVL(D.AMOUNT, 0) <> 0 GROUP BY D.CODE ORDER BY D.CODE")
                                    .arg(p.opvalDt, p.postingClients),
                                {{QStringLiteral("D"), *day}})) {
        postings::MoneyPosting m;
        m.client = r.text(0);
        m.contra = controlAc;
        m.etaxClient = postings::EtaxClient::OnContra;
        m.amount = toPaisa(r.num(1));
        m.keepZero = true;
        m.clientSide = postings::Side::Debit;  // a negative total credits the client
        m.wdate = *postDate;
        m.valueDate = *day;
        m.trDate = *day;
        m.billNo = QStringLiteral("OPTVAL-") + m.client;
        m.settNo = QStringLiteral("F");
        m.trnType = QStringLiteral("F");
        m.segment = QStringLiteral("NFO");
        m.both = {{QStringLiteral("SCRIPCD"), QString::fromLatin1(kMark)}, {QStringLiteral("MARGINFLAG"), QString::fromLatin1(kMark)}};
        m.clientOnly = {{QStringLiteral("NARR"), QStringLiteral("NFOOPTVAL Margin ") + dayText}};
        m.contraOnly = {{QStringLiteral("NARR"), QStringLiteral("OPTVAL Margin For:%1(%2)(OPTVAL)").arg(m.client, dayText)}};
        out.push_back(std::move(m));
    }
    const postings::Stamp stamp = postings::postingStamp(session);
    const qint64 n = out.empty() ? 0 : postings::postMoney(db, p.schema, out, stamp);
    tx.commit();
    if (pairs) *pairs = n;
    session.ui().message(QStringLiteral("Posting successfully completed"), QString(), Icon::Information);
    return Outcome::Done;
}

}  // namespace tamvex::clearing
