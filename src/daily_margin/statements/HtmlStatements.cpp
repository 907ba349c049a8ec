#include "daily_margin/statements/HtmlStatements.h"

#include <QDir>

#include <array>
#include <charconv>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/schema/work_tables/TempTable.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "daily_margin/statements/MarginStatementReport.h"
#include "platform/db/Db.h"
#include "platform/db/numbers/NumberText.h"
#include "platform/io/FileBatch.h"
#include "platform/io/HtmlText.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Ui.h"

namespace tamvex::dmargin {

namespace html_statements {


// The clients of the day: a margin on some exchange.
const char* const kListed = "SELECT DISTINCT CLIENTCD FROM SYSADM.MARGIN_DEPOSIT WHERE WDATE = :D AND NVL(TOTALMGN, 0) <> 0";
// The listed clients of a round's range (:F to :T), so that a round reads only its own rows.
const char* const kListedInRange =
    "SELECT CLIENTCD FROM SYSADM.MARGIN_DEPOSIT WHERE WDATE = :D AND CLIENTCD BETWEEN :F AND :T AND NVL(TOTALMGN, 0) <> 0";

// A number read from the database, as it gives it; Null as nothing (and 0 in the sums).
struct Amount {
    std::optional<double> value;
    double orZero() const { return value.value_or(0); }
    QString text() const { return value ? plainNumberText(*value) : QString(); }
};

Amount amountAt(const Row& r, int i)
{
    if (r.isNull(i)) return {};
    return {r.num(i)};
}

// A computed amount as printed, and the value its text reads back as (a plain decimal read
// without QString's locale-aware reader; any other text through it).
double printed(double v)
{
    const QString text = plainNumberText(v);
    char chars[64];
    const qsizetype n = text.size();
    if (n < qsizetype(sizeof chars)) {
        bool plain = true;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = text[i].unicode();
            plain &= (u >= u'0' && u <= u'9') || u == u'-' || u == u'.';
            chars[i] = char(u);
        }
        double out = 0;
        if (plain && std::from_chars(chars, chars + n, out).ptr == chars + n) return out;
    }
    return text.toDouble();
}

struct Segment {
    QString code;                 // "FO", "CM", "CD" or the exchange as stored
    QString name;                 // the client's name
    Amount cash, demval, margPlg, fdr, anyOther, init, mtmValue, mtmLoss, delvMgn;
};

struct DetailRow {
    QString scripCd, scripName, isin;
    Amount rate, var, stock, value;
};

struct ClientRows {
    std::vector<Segment> segments;
    std::array<std::vector<DetailRow>, 3> details;  // margin pledge, CUSA, commodity pledge
};

struct Letterhead {
    QString company, logoUrl, add1, add2, add3, add4, phones, fax, email, site;
    QString officer, officerPhone, officerEmail;
};

// The collateral side of the day per client and segment, summed once for the run.
const TempTable kStatementCollateral{"MGN_STMT_COLL",
                                     "CLIENTCD VARCHAR2(25), EXCH VARCHAR2(10), CASHCR NUMBER, DEMVAL NUMBER, MARG_PLG NUMBER,"
                                     " ANY_OTHER NUMBER",
                                     {{"MGN_STMT_COLL_IX1", "CLIENTCD"}}};

// The statements' rows of the day, read client range by client range: every listed client,
// or one client whatever its margin.
class DayRows {
public:
    DayRows(Session& session, const QDate& day, const std::optional<QString>& client = std::nullopt)
        : session_(session), day_(day), listedOnly_(!client)
    {
        Db& db = session.db();
        emptyTempTable(db, kStatementCollateral);
        Binds binds{{QStringLiteral("D"), day}};
        QString which = QStringLiteral("R.UCC_CODE IN (%1)").arg(QLatin1String(kListed));
        if (client) {
            which = QStringLiteral("R.UCC_CODE = :C");
            binds.push_back({QStringLiteral("C"), *client});
        }
        db.exec(QStringLiteral("INSERT INTO MGN_STMT_COLL (CLIENTCD, EXCH, CASHCR, DEMVAL, MARG_PLG, ANY_OTHER)"
                               " SELECT R.UCC_CODE, R.EXCH, SUM(NVL(R.A10, 0)), SUM(NVL(R.A19, 0)),"
                               " SUM(NVL(R.A15, 0)) + SUM(NVL(R.A16, 0)) + SUM(NVL(R.A17, 0)), SUM(NVL(R.A18, 0))"
                               " FROM %1 R WHERE R.WDATE = :D AND %2 GROUP BY R.UCC_CODE, R.EXCH")
                    .arg(session.table(QStringLiteral("EN_DAILY_REPORT_FINAL")), which),
                binds);
        indexTempTable(db, kStatementCollateral);
    }

    std::map<QString, ClientRows> read(const QString& from, const QString& to)
    {
        const bool listedOnly = listedOnly_;
        std::map<QString, ClientRows> out;
        Binds binds{{QStringLiteral("D"), day_}, {QStringLiteral("F"), from}, {QStringLiteral("T"), to}};
        const QString party = session_.table(QStringLiteral("PARTYMST"));
        const QString listed = listedOnly ? QStringLiteral(" AND M.CLIENTCD IN (%1)").arg(QLatin1String(kListedInRange)) : QString();
        const QString sql = QStringLiteral(
            "SELECT CLIENTCD, MAX(PAR_NAME), EXCHANGE, SUM(CASHCR), SUM(DEMVAL), SUM(MARG_PLG), SUM(FDR), SUM(ANY_OTHER),"
            " SUM(INITMARGIN), SUM(MTMVALUE), SUM(MTMLOSS), SUM(DELVMGN) FROM ("
            "SELECT M.CLIENTCD, P.PAR_NAME, CASE M.EXCH WHEN 'NFO' THEN 'FO' WHEN 'NSE' THEN 'CM' WHEN 'NSESX' THEN 'CD'"
            " ELSE M.EXCH END AS EXCHANGE, 0 AS CASHCR, 0 AS DEMVAL, 0 AS MARG_PLG, 0 AS FDR, 0 AS ANY_OTHER,"
            " SUM(M.SPANMARGIN) AS INITMARGIN, SUM(M.MTMVALUE) AS MTMVALUE, SUM(NVL(M.MTMLOSS, 0)) AS MTMLOSS,"
            " SUM(NVL(M.DELVMGN, 0)) AS DELVMGN FROM SYSADM.MARGIN_DEPOSIT M JOIN %1 P ON P.PAR_CODE = M.CLIENTCD"
            " WHERE M.WDATE = :D AND M.CLIENTCD BETWEEN :F AND :T AND P.PAR_CODE BETWEEN :F AND :T%2 GROUP BY M.CLIENTCD, P.PAR_NAME, M.EXCH"
            " UNION ALL "
            "SELECT C.CLIENTCD, P.PAR_NAME, C.EXCH, C.CASHCR, C.DEMVAL, C.MARG_PLG, 0, C.ANY_OTHER, 0, 0, 0, 0"
            " FROM MGN_STMT_COLL C JOIN %1 P ON P.PAR_CODE = C.CLIENTCD WHERE C.CLIENTCD BETWEEN :F AND :T AND P.PAR_CODE BETWEEN :F AND :T) X"
            " GROUP BY CLIENTCD, EXCHANGE ORDER BY CLIENTCD, EXCHANGE")
                                .arg(party, listed);
        Result rs = session_.db().query(sql, binds);
        while (rs.next()) {
            const Row* r = &rs.row();
            Segment s;
            s.name = r->text(1);
            s.code = r->text(2);
            Amount* const cells[] = {&s.cash, &s.demval, &s.margPlg, &s.fdr, &s.anyOther, &s.init, &s.mtmValue, &s.mtmLoss, &s.delvMgn};
            for (int i = 0; i < 9; ++i) *cells[i] = amountAt(*r, 3 + i);
            out[r->text(0)].segments.push_back(std::move(s));
        }
        static const char* const kSources[3][3] = {
            {"EN_STK_ZRV", "SH_TYPE", ""}, {"EN_T_ZRV_DT", "SH_NAME", ""}, {"EN_COMM_ZRV_DT", "SH_NAME", " AND S.STOCK <> 0"}};
        const QString listedS = listedOnly ? QStringLiteral(" AND S.CODE IN (%1)").arg(QLatin1String(kListedInRange)) : QString();
        for (int t = 0; t < 3; ++t) {
            Result d = session_.db().query(
                QStringLiteral("SELECT S.CODE, S.SCRIPCD, S.%1, S.ISIN, S.RATE, S.VAR, S.STOCK, S.VALUE FROM SYSADM.%2 S"
                               " JOIN SYSADM.PARTYMST P ON P.PAR_CODE = S.CODE WHERE S.WDATE = :D AND S.CODE BETWEEN :F AND :T"
                               " AND P.PAR_CODE BETWEEN :F AND :T%3%4"
                               " ORDER BY S.CODE, S.SCRIPCD, S.ISIN, S.%1, S.EXCH, S.VALUE")
                    .arg(QLatin1String(kSources[t][1]), QLatin1String(kSources[t][0]), QLatin1String(kSources[t][2]), listedS),
                binds);
            while (d.next()) {
                const Row* r = &d.row();
                const auto c = out.find(r->text(0));
                if (c == out.end()) continue;  // no segment row: no statement
                c->second.details[t].push_back(
                    {r->text(1), r->text(2), r->text(3), amountAt(*r, 4), amountAt(*r, 5), amountAt(*r, 6), amountAt(*r, 7)});
            }
        }
        return out;
    }

private:
    Session& session_;
    QDate day_;
    bool listedOnly_;
};

Letterhead readLetterhead(Session& session)
{
    Letterhead h;
    h.company = session.gCompanyName;
    Db& db = session.db();
    if (const auto r = db.first(QStringLiteral("SELECT A.COMP_OFF_NAME, A.COMP_OFF_CONT_NO, A.COMP_OFF_EMAIL, B.COMP_SITE,"
                                               " A.COMP_LOGO_URL FROM SYSADM.PARAMETERS A CROSS JOIN SYSADM.PARA B LIMIT 1"))) {
        h.officer = r->text(0);
        h.officerPhone = r->text(1);
        h.officerEmail = r->text(2);
        h.site = r->text(3);
        h.logoUrl = r->text(4);
    }
    if (const auto r = db.first(QStringLiteral("SELECT ADD1, ADD2, ADD3, ADD4, PHNOS, FAXNO, EMAIL FROM %1 LIMIT 1")
                                    .arg(session.table(QStringLiteral("PARA"))))) {
        h.add1 = r->text(0);
        h.add2 = r->text(1);
        h.add3 = r->text(2);
        h.add4 = r->text(3);
        h.phones = r->text(4);
        h.fax = r->text(5);
        h.email = r->text(6);
    }
    return h;
}

// A statement's bytes as TextFile writes its lines: Windows-1252, each line ended by CRLF, a
// line break inside a value ("\n" or "\r\n") a CRLF too. `l << "text"` adds a line of text given
// as its bytes, `l({"text", value, ...})` a line of such texts and values.
class Page {
public:
    struct Piece {
        Piece(const char* bytes) : bytes(bytes) {}
        Piece(const QString& text) : text(&text) {}
        const char* bytes = nullptr;
        const QString* text = nullptr;
    };

    explicit Page(QByteArray& out) : out_(out) {}

    Page& operator<<(const char* bytes)
    {
        add(bytes, qsizetype(std::strlen(bytes)));
        add("\r\n", 2);
        return *this;
    }
    Page& operator()(std::initializer_list<Piece> pieces)
    {
        for (const Piece& p : pieces) {
            if (p.bytes)
                add(p.bytes, qsizetype(std::strlen(p.bytes)));
            else
                put(*p.text);
        }
        add("\r\n", 2);
        return *this;
    }

private:
    void add(const char* bytes, qsizetype n)
    {
        const qsizetype at = out_.size();
        out_.resize(at + n);
        std::memcpy(out_.data() + at, bytes, size_t(n));
    }

    void put(const QString& text)
    {
        // Plain ASCII, the usual value, byte for byte; anything else through the encoder.
        const qsizetype at = out_.size();
        out_.resize(at + text.size());
        char* p = out_.data() + at;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u >= 0x80 || u == u'\n') {
                out_.resize(at);
                QString lines = text;
                lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
                out_.append(encodeWindows1252(lines));
                return;
            }
            *p++ = char(u);
        }
    }

    QByteArray& out_;
};

const char* const kTable =
    " <table border='1px'  style='border-collapse:collapse;font-size:12px;width:100%;border-color:#084B6A;' cellpadding='5px'>";

// What every page of a run starts with, and the day as its pages print it.
struct PageStart {
    QByteArray head;  // up to the title
    QString title;    // the date as typed
    QString day;      // the date of the segment rows
};

// The page up to the title: the same for every client of a run.
QByteArray pageHead(const Letterhead& h)
{
    QByteArray bytes;
    Page l(bytes);
    l << " <html doctype!>" << " <head>" << " <title>" << " </title>" << " <style>"
      << " table ,tr,td,div,body{font-family:verdana;font-size: 11px; background-color:#fff}"
      << " th{font-family:verdana;font-size: 12px;background-color:#fff;color:#000;}" << " </style>" << " <head>" << " <body>";

    // Letterhead.
    const QString site = h.site.isEmpty() ? QStringLiteral(" ") : html(h.site);
    l << " <div style='width:100%;height:112px;border:1px solid Black;background-color:DFF1FA;'>"
      << " <div style='width:100%;float:left;position:static;text-align:center;background-color:DFF1FA;'>";
    l({"<div style='width:160px;float:LEFT;position:static;background-color:DFF1FA;'> <img src='", html(h.logoUrl),
       "' style='width:150px;height:50px;padding-right:10px;padding-top:10px'></div>"})
     ({" <b><span style='font-size:13px;background-color:#0082c6;color:#fff;padding:1px 8px 1px 8px;'>", html(h.company),
       "</span></b><br>"})
     ({" <b>Registered Office : </b>", html(h.add1 + h.add2 + h.add3 + h.add4), " Tel : ", html(h.phones), " Fax :", html(h.fax),
       "<br>"})
     ({" <b><span style='color:#2686D6'>Email : </span></b>", html(h.email), "<b><span style='color:#2686D6'> Website : </span></b>",
       site, "/<br>"})
     ({" <b>Compliance Officer : </b>", html(h.officer), " Tel.No. :", html(h.officerPhone), " Email :", html(h.officerEmail),
       "<br>"});
    l << " </div>" << "</div>" << " <br>";
    return bytes;
}

PageStart pageStart(const Letterhead& h, const QString& dateText)
{
    return {pageHead(h), html(dateText), kit::dateText(kit::boxDate(dateText))};
}

// One client's statement.
QByteArray statementPage(const PageStart& start, const QString& client, const ClientRows& rows)
{
    QByteArray bytes;
    bytes.reserve(start.head.size() + 12 * 1024);
    bytes.append(start.head);
    Page l(bytes);

    // Title and client band.
    const Segment& first = rows.segments.front();
    l << " <div style='width:100%;float:right;position:static;text-align:center;margin:10px;'>";
    l({"     <b><span style='background-color:#0082c6;color:#fff;padding:10px;'>Daily Margin Statement ", start.title, "</span></b>"});
    l << " </div>" << " <br>"
      << " <div style='background-color:#0082c6;width:100%;float:right;position:static;text-align:left;margin:10px 0px;'>";
    l({"  <div style='background-color:#0082c6;width:28%;float:left;position:static;text-align:left;margin:10px 0px 10px "
       "10px;color:#fff;padding:5px;' ><b> Client Code : ",
       html(client), " </b></div> "})
     ({"  <div style='background-color:#0082c6;width:39%;float:left;position:static;text-align:left;margin:10px "
       "0px;color:#fff;padding:5px;'><b>Client Name : ",
       html(first.name), " </b></div> "});
    l << "  <div style='background-color:#0082c6;width:29%;float:left;position:static;text-align:left;margin:10px "
         "0px;color:#fff;padding:5px;'><b>  Exchange : ALL </b></div> <br>"
      << " </div>" << " <br>";

    // Summary table.
#define TH11 " <th style='font-weight:bold;text-align:center;font-size:11px'"
    l << kTable << " <tr>" << TH11 " rowspan='2' >Seg</th>" << TH11 " rowspan='2' >Trade Day</th>"
      << " <th style='background-color:#fff;font-weight:bold;text-align:center' colspan='6'>Margins available till T day</th>"
      << " <th style='background-color:#fff;font-weight:bold;text-align:center' colspan='4'>Margin/ Consolidated "
         "Crystallized Obligation/<br>"
      << " MTM required by Exchange/<br>" << " CC end of T & T+1 day respectively</th>"
      << TH11 " rowspan='2'>Excess<br>/<br>Shortfall<br>w.r.t.<br>Requirement <br>by<br>Exchange<br>/<br>CC<br>K=F-J</th>"
      << TH11 " rowspan='2'>Additional<br>Margin<br>required by<br>member <br>as per RMS<br>L</th>"
      << TH11 " rowspan='2'>Margin Status<br>(Balance <br>with Member<br>/<br>Due from client)<br>M=(K-L)</th>"
      << " </tr>" << " <tr>";
    static const char* const kHeadings[] = {
        "Funds<br>A",
        "Value of <br>Securities <br>(after haircut)<br>B",
        "Value of<br>margin pledge <br>Securities<br>(after haircut)<br>C",
        "Bank Guarantees<br>/<br>FDR<br>D",
        "Any other<br>approved <br>form of Margin<br>E",
        "Total Margins <br>Available (E)<br>F=(A+B+C+D+E)",
        "Total<br>upfront<br>Margin<br>G",
        "Consolidated<br>Crystallized<br>Obligation<br>/<br>MTM<br>H",
        "Delivery<br>Margin<br>I",
        "Total<br>Requirement<BR>J=(G+H+I)"};
    for (const char* heading : kHeadings) l({TH11 ">", heading, "</th>"});
#undef TH11
    l << " " << " </tr>" << " ";

    const char* const right = " <td style='text-align:right'>";
    std::array<double, 13> totals{};
    for (const Segment& s : rows.segments) {
        const double f = printed(s.cash.orZero() + s.demval.orZero() + s.margPlg.orZero() + s.fdr.orZero() + s.anyOther.orZero());
        const double g = s.init.orZero() + s.mtmValue.orZero();
        const double j = printed(s.init.orZero() + s.mtmLoss.orZero() + s.delvMgn.orZero() + s.mtmValue.orZero());
        const double k = printed(f - j);
        const Amount addMar{0.0};
        const double m = printed(k - addMar.orZero());
        const QString cells[13] = {s.cash.text(),      s.demval.text(),  s.margPlg.text(),  s.fdr.text(),     s.anyOther.text(),
                                   plainNumberText(f), plainNumberText(g), s.mtmLoss.text(), s.delvMgn.text(), plainNumberText(j),
                                   plainNumberText(k), addMar.text(),     plainNumberText(m)};
        const double values[13] = {s.cash.orZero(), s.demval.orZero(), s.margPlg.orZero(), s.fdr.orZero(), s.anyOther.orZero(), f, g,
                                   s.mtmLoss.orZero(), s.delvMgn.orZero(), j, k, 0.0, m};
        l << " <tr>";
        l({" <td>", html(s.code), "</td>"})({" <td>", start.day, "</td>"});
        for (int i = 0; i < 13; ++i) {
            l({right, cells[i], "</td>"});
            totals[i] += values[i];
        }
        l << " </tr>";
    }
    l << " <tr>" << " <td>TOTAL : </td>" << " <td></td>";
    for (double t : totals) l({right, plainNumberText(t), "</td>"});
    l << " </tr>" << " " << " </table>" << " <br>" << " <br>";

    // Detail tables.
    static const char* const kTitles[] = {"Detail of Margin Pledge", "Detail of Securities(CUSA)", "Detail of Commodity Pledge"};
    static const char* const kDetailHeadings[] = {"SLNO", "Scrip Code\xA0", "Scrip Name", "ISIN Code", "Quantity", "Closing Rate",
                                                  "Variance", "Value"};
    for (int t = 0; t < 3; ++t) {
        l << kTable << " <tr>";
        l({" <th style='font-weight:bold;text-align:center' colspan='8'>", kTitles[t], "</th>"});
        l << " " << " </tr>" << " <tr>";
        for (const char* heading : kDetailHeadings) l({" <td style='font-weight:bold;text-align:center;font-size:11px'>", heading, "</td>"});
        l << " </tr>" << " ";
        double stock = 0, value = 0;
        int serial = 0;
        for (const DetailRow& d : rows.details[t]) {
            l << " <tr>";
            l({" <td>", QString::number(++serial), "</td>"})({" <td >", html(d.scripCd), "</td>"})({" <td >", html(d.scripName), "</td>"})
             ({" <td >", html(d.isin), "</td>"})({right, d.stock.text(), " </td>"})({right, d.rate.text(), " </td>"})
             ({right, d.var.text(), "</td>"})({right, d.value.text(), "</td>"});
            l << " </tr>";
            stock += d.stock.orZero();
            value += d.value.orZero();
        }
        l << " <tr>" << " <td>Total</td>" << " <td ></td>" << " <td ></td>" << " <td ></td>";
        l({right, plainNumberText(stock), " </td>"});
        l << " <td style='text-align:right'> </td>" << " <td style='text-align:right'></td>";
        l({right, plainNumberText(value), "</td>"});
        l << " </tr>" << " </table>";
        for (int i = 0; i < (t < 2 ? 2 : 4); ++i) l << " <br>";
    }

    // Footer.
    l << " <div style='background-color:#CBECFC;color:#000;padding:10px;'float:left;position:static;text-align:left;margin:10px "
         "100px 10px 60px;'>"
      << "     " << "     *approved form as may be specified by the Exchange/CC from time to time<br><br>" << "  " << " </div>"
      << " <br><br>" << " </body>" << "</html>";
    return bytes;
}

// Writes the statements of the clients in `rows`, in client order, into the batch. `start` is
// the pages' common start, made when the first statement is written.
int writeAll(Session& session, FileBatch& batch, const QString& dateText, const std::map<QString, ClientRows>& rows,
             std::optional<PageStart>& start, QString& folder, const std::function<void()>& step = {})
{
    int files = 0;
    QString day = dateText;
    day.remove(QLatin1Char('-'));
    for (const auto& [client, r] : rows) {
        if (r.segments.empty()) continue;
        if (!start) start = pageStart(readLetterhead(session), dateText);
        if (folder.isEmpty()) {
            folder = safeFilePath(session.programFolder(), day);
            batch.makeFolder(folder);
        }
        batch.add(safeFilePath(folder, QStringLiteral("MGN_") + client + QLatin1Char('_') + day + QStringLiteral(".html")),
                  statementPage(*start, client, r));
        ++files;
        if (step) step();
    }
    return files;
}

// Runs `write` on a batch of files and puts them in place together; when it fails, the
// statements it finished are put in place before the error goes on.
template <class Write>
int inBatch(Write&& write)
{
    FileBatch batch;
    int files = 0;
    try {
        files = write(batch);
    } catch (...) {
        try {
            batch.commit();
        } catch (...) {
        }
        throw;
    }
    batch.commit();
    return files;
}

QDate statementDay(Session& session, const QString& dateText)
{
    const QDate day = kit::requireDate(dateText);
    ensureStatementSources(session);
    return day;
}

}  // namespace html_statements

HtmlStatementRun writeHtmlStatements(Session& session, const QString& dateText, int clientsPerRound,
                                     const std::function<void()>& step)
{
    using namespace html_statements;
    const QDate day = statementDay(session, dateText);
    HtmlStatementRun run;
    QStringList clients;
    for (const Row& r : session.db().rows(QLatin1String(kListed) + QStringLiteral(" ORDER BY CLIENTCD"), {{QStringLiteral("D"), day}}))
        clients << r.text(0);
    run.clients = int(clients.size());
    DayRows reader(session, day);
    std::optional<PageStart> start;
    // Rounds of clients bound the rows held in memory at once. A round's files are synced and
    // put in place while the next round is read and written; the run ends when the last is.
    std::unique_ptr<FileBatch> placing;
    std::future<void> placed;
    const auto waitPlaced = [&] {
        if (placed.valid()) placed.get();
        placing.reset();
    };
    const qsizetype perRound = std::max(1, clientsPerRound);
    for (qsizetype i = 0; i < clients.size(); i += perRound) {
        const qsizetype last = std::min(clients.size(), i + perRound) - 1;
        auto batch = std::make_unique<FileBatch>();
        try {
            const std::map<QString, ClientRows> rows = reader.read(clients[i], clients[last]);
            run.files += writeAll(session, *batch, dateText, rows, start, run.folder, step);
        } catch (...) {
            // The statements finished are put in place before the error goes on.
            try {
                waitPlaced();
                batch->commit();
            } catch (...) {
            }
            throw;
        }
        waitPlaced();
        placing = std::move(batch);
        placed = std::async(std::launch::async, [b = placing.get()] { b->commit(); });
    }
    waitPlaced();
    return run;
}

HtmlStatementRun exportHtmlStatements(Session& session, const QString& dateText, const std::function<void()>& step)
{
    const HtmlStatementRun run = writeHtmlStatements(session, dateText, kHtmlClientsPerRound, step);
    if (run.files == 0)
        session.ui().message(QStringLiteral("No client has a margin on %1: no statement was written.").arg(dateText), QStringLiteral("Message"),
                             Icon::Information);
    else
        session.ui().message(QStringLiteral("Successfully Generated\n%1 statement(s) written to %2")
                                 .arg(run.files)
                                 .arg(QDir::toNativeSeparators(run.folder)),
                             QStringLiteral("Message"), Icon::Information);
    return run;
}

bool generate(Session& session, const QString& dateText, const QString& clientCode)
{
    using namespace html_statements;
    const QDate day = statementDay(session, dateText);
    std::optional<PageStart> start;
    QString folder;
    const std::map<QString, ClientRows> rows = DayRows(session, day, clientCode).read(clientCode, clientCode);
    return inBatch([&](FileBatch& batch) { return writeAll(session, batch, dateText, rows, start, folder); }) > 0;
}

}  // namespace tamvex::dmargin
