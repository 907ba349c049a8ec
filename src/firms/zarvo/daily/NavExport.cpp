#include "firms/zarvo/daily/NavExport.h"

#include <QDir>
#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "core/rules/DateRoutines.h"
#include "core/schema/work_tables/TempTable.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/Dialect.h"
#include "platform/db/numbers/NumberText.h"
#include "platform/db/numbers/Rounding.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Ui.h"

namespace tamvex::zarvo::daily {

namespace {

const QString kSeparator(38, QLatin1Char('$'));
const QString kZarvo = QStringLiteral("ZARVO");

// Month first ("07/15/2021 12:00:00 AM"), or day first with dashes.
QString dateTime(const QDate& d, bool dayFirst = false)
{
    return d.toString(dayFirst ? QStringLiteral("dd-MM-yyyy") : QStringLiteral("MM/dd/yyyy")) + QStringLiteral(" 12:00:00 AM");
}

// The dates the lines carry as text: DD-MON-RR.
QString monDate(const QDate& d)
{
    if (!d.isValid())
        return {};
    return QStringLiteral("%1-%2-%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QLocale::c().monthName(d.month(), QLocale::ShortFormat).toUpper())
        .arg(d.year() % 100, 2, 10, QLatin1Char('0'));
}

QString expiryText(const QDate& d)
{
    if (!d.isValid())
        return {};
    return QStringLiteral("%1%2%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QLocale::c().monthName(d.month(), QLocale::LongFormat).toUpper())
        .arg(d.year());
}

QString optionType(const QString& t)
{
    return t == QLatin1String("FX") ? QStringLiteral("FF") : t;
}

QString maskOrEmpty(const Fields& r, int i, int decimals)
{
    return r.isNull(i) ? QString() : navNumber(r.num(i), decimals);
}

QString join(const QStringList& f)
{
    return f.join(QLatin1Char('|'));
}

QStringList empties(int n)
{
    return QStringList(n);
}

// The fields of one line, "|" between them.
class Line {
public:
    Line() { text_.reserve(200); }
    Line& operator<<(const QString& field)
    {
        if (fields_++)
            text_ += QLatin1Char('|');
        text_ += field;
        return *this;
    }
    Line& operator<<(QLatin1StringView field)
    {
        if (fields_++)
            text_ += QLatin1Char('|');
        text_ += field;
        return *this;
    }
    Line& empty(int n)
    {
        for (int i = 0; i < n; ++i)
            *this << QLatin1StringView();
        return *this;
    }
    QString take() { return std::move(text_); }

private:
    QString text_;
    int fields_ = 0;
};

// A date's text made once for the rows of that date (a block's rows come date by date).
class DateText {
public:
    explicit DateText(QString (*format)(const QDate&)) : format_(format) {}
    const QString& operator()(const QDate& d)
    {
        if (d != day_ || text_.isNull()) {
            day_ = d;
            text_ = format_(d);
        }
        return text_;
    }

private:
    QString (*format_)(const QDate&);
    QDate day_;
    QString text_;
};

QString monthFirst(const QDate& d)
{
    return dateTime(d);
}

QString dayFirst(const QDate& d)
{
    return dateTime(d, true);
}

// One back office's tables and its segment rules.
struct Book {
    QString owner;  // SYSADM, CURR, COMM
    QString ledger, margin, trades, tradeMarginType;
};

enum class Seg { Fo, Curr, Comm };

// The clients with a MAPIN, read once for a run: the day's blocks join this narrow table rather
// than the whole client master.
const TempTable kNavClients{"NAV_CLIENTS",
                            "PAR_CODE VARCHAR2(20), MARGINACCOUNT VARCHAR2(20), MAPIN VARCHAR2(30), GROUPLEVEL1 VARCHAR2(50)",
                            {{"NAV_CLIENTS_IX1", "PAR_CODE"}, {"NAV_CLIENTS_IX2", "MARGINACCOUNT"}}};

struct Ctx {
    Db& db;
    QString client;
    QString partyMst = QStringLiteral("NAV_CLIENTS");
    QString where(const char* alias = "P") const
    {
        QString w = QStringLiteral(" AND %1.MAPIN IS NOT NULL").arg(QLatin1String(alias));
        if (!client.isEmpty())
            w += QStringLiteral(" AND %1.PAR_CODE = :CLIENT").arg(QLatin1String(alias));
        return w;
    }
    Binds binds(const QDate& d, const QDate& to = {}) const
    {
        Binds b{{"D", d}};
        if (to.isValid())
            b.push_back({"T", to});
        if (!client.isEmpty())
            b.push_back({"CLIENT", client});
        return b;
    }
    template <class F>
    void each(const QString& sql, const Binds& b, F f) const
    {
        for (Result r = db.query(sql, b); r.step();)
            f(r.fields());
    }
};

// The lines of each day of a span, per block.
using DayLines = std::map<QDate, QStringList>;

const char* ledgerOf(Seg s)
{
    return s == Seg::Fo ? "SYSADM.PARTYTRN" : s == Seg::Curr ? "CURR.PARTYTRN" : "COMM.PARTYTRN";
}

QString commSeg(const QString& exchange)
{
    return exchange.isEmpty() || exchange == QLatin1String("MCX") ? QStringLiteral("MCXCOM") : QStringLiteral("NCDEXCOM");
}

// Values by key in key order: the keys of the first day in one sorted array, read through in
// order every day, and the few keys met later in a map beside it.
template <class Key, class Value>
class Keyed {
public:
    Value& operator[](const Key& k)
    {
        const auto it = std::lower_bound(settled_.begin(), settled_.end(), k, [](const auto& e, const Key& key) { return e.first < key; });
        if (it != settled_.end() && it->first == k)
            return it->second;
        return added_[k];
    }

    // Moves the keys met so far into the array.
    void settle()
    {
        if (settled_.empty()) {
            settled_.reserve(added_.size());
            for (auto& e : added_)
                settled_.emplace_back(e.first, std::move(e.second));
            added_.clear();
        }
    }

    size_t size() const { return settled_.size() + added_.size(); }

    // f(key, value) in key order.
    template <class F>
    void each(F f)
    {
        auto a = settled_.begin();
        auto b = added_.begin();
        while (a != settled_.end() || b != added_.end()) {
            if (b == added_.end() || (a != settled_.end() && a->first < b->first)) {
                f(a->first, a->second);
                ++a;
            } else {
                f(b->first, b->second);
                ++b;
            }
        }
    }

private:
    std::vector<std::pair<Key, Value>> settled_;
    std::map<Key, Value> added_;
};

// Balances and holdings as on a day, moved on day by day.
class Positions {
public:
    explicit Positions(const Ctx& c) : c_(c) {}

    // Adds the rows dated on or before `day`.
    void addUntil(const QDate& day)
    {
        read(QStringLiteral("%1 <= :D"), c_.binds(day), false);
        balances_.settle();
        holdings_.settle();
    }

    // Reads the rows dated from..to, each kept for `moveTo` of its day.
    void readDays(const QDate& from, const QDate& to)
    {
        pending_.clear();
        read(QStringLiteral("%1 >= :D AND %1 <= :T"), c_.binds(from, to), true);
    }

    // Adds the rows of `day` read by `readDays`.
    void moveTo(const QDate& day)
    {
        const auto it = pending_.find(day);
        if (it == pending_.end())
            return;
        for (const Delta& d : it->second) {
            if (d.balance) {
                Balance& b = balances_[{d.seg, d.mapin, d.ex}];
                b.parts[d.side] += d.amount;
                b.changed = true;
            } else {
                Holding& h = holdings_[{d.scrip, d.mapin, d.ex}];
                h.qty += d.amount;
                h.changed = true;
            }
        }
        pending_.erase(it);
    }

    // The balance lines, then the holding lines, of `day`. A key's line is made again when its
    // figures change; otherwise only its date is written over, in place once the lines of the
    // day before have been let go.
    void lines(const QDate& day, QStringList& out)
    {
        const QString date = dateTime(day);
        out.reserve(out.size() + qsizetype(balances_.size() + holdings_.size()) + 64);
        balanceLines(date, out);
        holdingLines(date, out);
        dated_ = date;
    }

private:
    void balanceLines(const QString& date, QStringList& out)
    {
        balances_.each([&](const auto& key, Balance& b) {
            if (b.changed) {
                b.changed = false;
                const auto& [seg, mapin, ex] = key;
                double total = 0;
                bool any = false;
                for (double p : b.parts)
                    if (std::abs(p) >= 0.00005) {
                        total += p;
                        any = true;
                    }
                b.line.clear();
                if (any) {
                    const QString code = seg == int(Seg::Fo)     ? QStringLiteral("NSEFNO")
                                         : seg == int(Seg::Curr) ? QStringLiteral("NSECR")
                                                                 : commSeg(ex);
                    const QString v = navNumber(total, 4);
                    Line l;
                    l << date << code << mapin << QLatin1StringView("CASH") << v << QLatin1StringView("1") << QLatin1StringView("0")
                      << v << QLatin1StringView() << QLatin1StringView("CASH") << kZarvo;
                    b.line = l.take();
                }
            } else if (!b.line.isEmpty()) {
                redate(b.line, date);
            }
            if (!b.line.isEmpty())
                out << b.line;
        });
    }

    void holdingLines(const QString& date, QStringList& out)
    {
        holdings_.each([&](const auto& key, Holding& h) {
            if (h.changed) {
                h.changed = false;
                h.line.clear();
                if (std::abs(h.qty) >= 0.000000005) {
                    const auto& [scrip, mapin, isin] = key;
                    Line l;
                    l << date << QLatin1StringView("NSEFNO") << mapin << scrip << navNumber(h.qty, 8) << QLatin1StringView("0")
                      << QLatin1StringView("16.62") << QLatin1StringView("166.76") << isin << QLatin1StringView()
                      << QLatin1StringView("Other Securities") << kZarvo;
                    h.line = l.take();
                }
            } else if (!h.line.isEmpty()) {
                redate(h.line, date);
            }
            if (!h.line.isEmpty())
                out << h.line;
        });
    }

    struct Delta {
        bool balance = true;
        int seg = 0, side = 0;
        QString scrip, mapin, ex;  // ex: the exchange of a balance, the ISIN of a holding
        double amount = 0;
    };

    // `when` follows the date column; byDay: the rows grouped by date and kept in pending_.
    void read(const QString& when, const Binds& binds, bool byDay)
    {
        if (byDay)
            readLedgerDays(when, binds);
        else
            readLedgers(when, binds);
        readHoldings(when, binds, byDay);
    }

    // A few days' ledger rows, read once, go to the clients of their account (side 0) and to
    // the clients it is the margin account of (side 1), and are summed once per client, side
    // and day.
    void readLedgerDays(const QString& when, const Binds& binds)
    {
        const QString accounts = QStringLiteral("(SELECT 0 AS SIDE, C.PAR_CODE AS ACCOUNT, C.MAPIN FROM %1 C WHERE C.GROUPLEVEL1 LIKE 'Sun%'%2"
                                                " UNION ALL SELECT 1, C.MARGINACCOUNT, C.MAPIN FROM %1 C WHERE C.MARGINACCOUNT IS NOT NULL"
                                                " AND C.GROUPLEVEL1 LIKE 'Sun%'%2) P")
                                     .arg(c_.partyMst, c_.where("C"));
        QStringList selects;
        for (Seg s : {Seg::Fo, Seg::Curr, Seg::Comm}) {
            const QString ex = s == Seg::Comm ? QStringLiteral("NVL(T.EXCHANGE, 'MCX')") : QStringLiteral("NULL");
            selects << QStringLiteral("SELECT %1 AS SEG, P.SIDE, P.MAPIN, %2 AS EX, SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)) AS A, T.WDATE AS W"
                                    " FROM %3 T JOIN %4 ON T.PARTY_CD = P.ACCOUNT WHERE %5 AND T.TRN_TYPE <> 'M'"
                                    " GROUP BY P.SIDE, P.MAPIN, T.WDATE%6")
                         .arg(QString::number(int(s)), ex, QLatin1String(ledgerOf(s)), accounts, QString(when).arg(QStringLiteral("T.WDATE")),
                              s == Seg::Comm ? QStringLiteral(", ") + ex : QString());
        }
        c_.each(selects.join(QStringLiteral(" UNION ALL ")), binds, [&](const Fields& r) {
            pending_[r.date(5)].push_back({true, int(r.i64(0)), r.i64(1) == 0 ? 0 : 1, {}, r.text(2), r.text(3), r.num(4)});
        });
    }

    // Each ledger is summed per account first, in a pass that needs no client table (and so may
    // run in parallel), then each account's sums go to its client (side 0) and to the clients
    // it is the margin account of (side 1); the three ledgers in one statement.
    void readLedgers(const QString& when, const Binds& binds)
    {
        QStringList sums, halves;
        for (Seg s : {Seg::Fo, Seg::Curr, Seg::Comm}) {
            const QString ex = s == Seg::Comm ? QStringLiteral("NVL(T.EXCHANGE, 'MCX')") : QStringLiteral("NULL");
            const QString name = QStringLiteral("A%1").arg(int(s));
            const auto half = [&](int side, const char* column) {
                return QStringLiteral("SELECT %1 AS SEG, %2 AS SIDE, P.MAPIN, A.EX, A.A FROM %3 A JOIN %4 P ON A.PARTY_CD = P.%5"
                                      " WHERE P.GROUPLEVEL1 LIKE 'Sun%'%6")
                    .arg(QString::number(int(s)), QString::number(side), name, c_.partyMst, QLatin1String(column), c_.where());
            };
            sums << QStringLiteral("%1 AS (SELECT T.PARTY_CD, %2 AS EX, SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)) AS A FROM %3 T%4"
                                   " WHERE %5 AND T.TRN_TYPE <> 'M'%6 GROUP BY T.PARTY_CD%7)")
                        .arg(name, ex, QLatin1String(ledgerOf(s)), dialect::fullScan(c_.db.engine()),
                             QString(when).arg(QStringLiteral("T.WDATE")),
                             c_.client.isEmpty() ? QString()
                                                 : QStringLiteral(" AND T.PARTY_CD IN (SELECT PAR_CODE FROM %1 UNION ALL"
                                                                  " SELECT MARGINACCOUNT FROM %1)")
                                                       .arg(c_.partyMst),
                             s == Seg::Comm ? QStringLiteral(", ") + ex : QString());
            halves << half(0, "PAR_CODE") << half(1, "MARGINACCOUNT");
        }
        c_.each(QStringLiteral("WITH %1 SELECT X.SEG, X.SIDE, X.MAPIN, X.EX, SUM(X.A) FROM (%2) X GROUP BY X.SEG, X.SIDE, X.MAPIN, X.EX")
                    .arg(sums.join(QStringLiteral(", ")), halves.join(QStringLiteral(" UNION ALL "))),
                binds, [&](const Fields& r) {
                    Balance& b = balances_[{int(r.i64(0)), r.text(2), r.text(3)}];
                    b.parts[r.i64(1) == 0 ? 0 : 1] += r.num(4);
                    b.changed = true;
                });
    }

    void readHoldings(const QString& when, const Binds& binds, bool byDay)
    {
        c_.each(QStringLiteral("SELECT L.SCRIPCD, P.MAPIN, L.ISINCODE, SUM(NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0))%3"
                               " FROM SYSADM.DEMATLGR_FO L JOIN %1 P ON L.CLIENTTO = P.PAR_CODE WHERE %2%4"
                               " GROUP BY L.SCRIPCD, P.MAPIN, L.ISINCODE%3")
                    .arg(c_.partyMst, QString(when).arg(QStringLiteral("L.DDATE")), byDay ? QStringLiteral(", L.DDATE") : QString(),
                         c_.where()),
                binds, [&](const Fields& r) {
                    if (byDay) {
                        pending_[r.date(4)].push_back({false, 0, 0, r.text(0), r.text(1), r.text(2), r.num(3)});
                        return;
                    }
                    Holding& h = holdings_[{r.text(0), r.text(1), r.text(2)}];
                    h.qty += r.num(3);
                    h.changed = true;
                });
    }

    // A line made or redated on the day before starts with `dated_`.
    void redate(QString& line, const QString& date) const
    {
        if (dated_.size() == date.size() && line.size() >= date.size())
            std::copy(date.cbegin(), date.cend(), line.data());
        else
            line = date + line.mid(dated_.size());
    }

    const Ctx& c_;
    std::map<QDate, std::vector<Delta>> pending_;
    QString dated_;  // the date of the lines
    struct Balance {
        std::array<double, 2> parts{0, 0};  // the client's own rows, its margin account's
        bool changed = true;                // the line is to be made again
        QString line;                       // empty: no line
    };
    struct Holding {
        double qty = 0;
        bool changed = true;
        QString line;
    };
    Keyed<std::tuple<int, QString, QString>, Balance> balances_;
    Keyed<std::tuple<QString, QString, QString>, Holding> holdings_;
};

QString tradeSeg(Seg s, const QString& exchange);

// The day's cash movements (section 1) and journal lines (section 8) of each ledger in one
// reading, then the securities movements.
void movementLines(const Ctx& c, const QDate& from, const QDate& to, DayLines& out, DayLines& journal)
{
    for (Seg s : {Seg::Fo, Seg::Curr, Seg::Comm}) {
        {
            // KIND 0: the client's movements (SIDE 0) and its margin account's (SIDE 1); KIND 1:
            // the client's journal lines. K1, K2: the amounts in each kind's order.
            const QString cols = QStringLiteral("T.WDATE, P.MAPIN, T.BILLNO, T.DEBIT, T.CREDIT, T.SEGMENT, T.EXCHANGE, T.NARR FROM %1 T")
                                     .arg(QLatin1String(ledgerOf(s)));
            const auto half = [&](int side, const char* column) {
                return QStringLiteral("SELECT 0 AS KIND, %1 AS SIDE, T.DEBIT AS K1, T.CREDIT AS K2, %2 JOIN %3 P ON T.PARTY_CD = P.%4"
                                      " WHERE T.WDATE >= :D AND T.WDATE <= :T AND SUBSTR(T.BILLNO, 1, 3) IN ('BPV', 'BRV')"
                                      " AND P.GROUPLEVEL1 LIKE 'Sundry%'%5")
                    .arg(QString::number(side), cols, c.partyMst, QLatin1String(column), c.where());
            };
            const QString journals = QStringLiteral("SELECT 1, 0, T.CREDIT, T.DEBIT, %1 JOIN %2 P ON T.PARTY_CD = P.PAR_CODE"
                                                    " WHERE T.WDATE >= :D AND T.WDATE <= :T AND (SUBSTR(T.BILLNO, 1, 2) = 'JV'"
                                                    " OR SUBSTR(T.BILLNO, 1, 5) = 'ADHOC') AND P.GROUPLEVEL1 LIKE 'Sundr%'%3")
                                         .arg(cols, c.partyMst, c.where());
            c.each(QStringLiteral("SELECT X.WDATE, X.MAPIN, X.BILLNO, X.DEBIT, X.CREDIT, X.SEGMENT, X.EXCHANGE, X.SIDE, X.KIND, X.NARR"
                                  " FROM (%1 UNION ALL %2 UNION ALL %3) X"
                                  " ORDER BY X.WDATE, X.KIND, X.SIDE, X.MAPIN, X.BILLNO, X.K1, X.K2, X.NARR")
                       .arg(half(0, "PAR_CODE"), half(1, "MARGINACCOUNT"), journals),
                   c.binds(from, to), [&, monthDate = DateText(monthFirst), dayDate = DateText(dayFirst)](const Fields& r) mutable {
                       const QDate d = r.date(0);
                       if (r.i64(8) == 1) {
                           const bool in = r.num(4) > 0;
                           // Currency rows go by their segment, commodity rows by their exchange.
                           const QString code = tradeSeg(s, s == Seg::Curr ? r.text(5) : r.text(6));
                           const QString amount =
                               in ? navNumber(r.num(4), 8) : r.isNull(3) ? QString() : navNumber(std::abs(r.num(3)), 8);
                           Line f;
                           f << dayDate(d) << r.text(1) << QLatin1StringView(in ? "I" : "O") << QLatin1StringView("C")
                             << QLatin1StringView("CASH") << code;
                           f.empty(3) << amount << QLatin1StringView("0") << QLatin1StringView("1");
                           f.empty(2) << QLatin1StringView("JV") << r.text(9);
                           f.empty(2) << QLatin1StringView("1");
                           f.empty(5) << kZarvo;
                           journal[d] << f.take();
                           return;
                       }
                       const bool margin = r.i64(7) == 1;
                       const bool pay = r.text(2).startsWith(QLatin1String("BP"));
                       const QString segText = r.text(5);
                       QString code;
                       if (s == Seg::Fo)
                           code = segText == QLatin1String("NFO") ? QStringLiteral("NSEFNO") : QString();
                       else if (s == Seg::Curr)
                           code = segText.isEmpty() || segText == QLatin1String("NSE-SX") ? QStringLiteral("NSECR")
                                                                                           : QStringLiteral("BSECR");
                       else
                           code = commSeg(r.text(6));
                       Line f;
                       f << (margin ? monthDate(d) + QLatin1Char(' ') : monthDate(d)) << r.text(1) << QLatin1StringView(pay ? "O" : "I")
                         << QLatin1StringView("C") << QLatin1StringView("CASH") << code;
                       f.empty(3) << maskOrEmpty(r, pay ? 3 : 4, 4) << QLatin1StringView("0") << QLatin1StringView("1");
                       f.empty(2) << r.text(2).left(2) << QLatin1StringView("MTM Transfer to Margin A/c");
                       f.empty(2) << QLatin1StringView("1");
                       f.empty(5) << kZarvo;
                       out[d] << f.take();
                   });
        }
    }
    c.each(QStringLiteral("SELECT L.DDATE, P.MAPIN, L.DEBIT, L.CREDIT, L.ISINCODE, S.SH_SYMBOL FROM SYSADM.DEMATLGR_FO L"
                          " JOIN %1 P ON L.CLIENTTO = P.PAR_CODE JOIN SYSADM.SHAREMST S ON S.SH_CODE = L.SCRIPCD"
                          " WHERE L.DDATE >= :D AND L.DDATE <= :T AND L.TRXTYPE = 'M'%2 ORDER BY L.DDATE, P.MAPIN, L.ISINCODE, L.DEBIT, L.CREDIT")
               .arg(c.partyMst, c.where()),
           c.binds(from, to), [&, monthDate = DateText(monthFirst)](const Fields& r) mutable {
               const QDate d = r.date(0);
               const bool in = r.num(2) > 0;
               Line f;
               f << monthDate(d) << r.text(1) << QLatin1StringView(in ? "I" : "O") << QLatin1StringView("C")
                 << QLatin1StringView("Other Securities") << QLatin1StringView("NSE");
               f.empty(2) << r.text(4) << maskOrEmpty(r, in ? 2 : 3, 4) << QLatin1StringView("99") << QLatin1StringView("0")
                 << QLatin1StringView("D");
               f.empty(2) << r.text(5);
               f.empty(2) << QLatin1StringView("10");
               f.empty(5) << kZarvo;
               out[d] << f.take();
           });
}

// Exposure (section 3) and span margin (section 4) lines of the three back offices in one
// statement; where both group alike, one reading gives both.
void marginLines(const Ctx& c, const QDate& from, const QDate& to, DayLines& exposure, DayLines& spans)
{
    struct M {
        Seg seg;
        const char* table;
        const char* fileType;
        bool byExchange, withExposure, withSpan;
    };
    // Currency exposure is per client, its span per exchange.
    const M reads[] = {{Seg::Fo, "SYSADM.FOMARGIN", "MG13", false, true, true},
                       {Seg::Curr, "CURR.CUMARGIN", "MG18", false, true, false},
                       {Seg::Curr, "CURR.CUMARGIN", "MG18", true, false, true},
                       {Seg::Comm, "COMM.FOMARGIN", nullptr, true, true, true}};
    QStringList parts;
    for (int i = 0; i < 4; ++i) {
        const M& m = reads[i];
        const QString type = m.fileType ? QStringLiteral(" AND M.FILETYPE = '%1'").arg(QLatin1String(m.fileType)) : QString();
        parts << QStringLiteral("SELECT %1 AS B, %2 AS EX, P.MAPIN, M.WDATE, SUM(NVL(M.TOTALMGN, 0) - NVL(M.INITMARGIN, 0)) AS E,"
                                " SUM(NVL(M.INITMARGIN, 0)) AS S FROM %3 M JOIN %4 P ON M.CLIENTCD = P.PAR_CODE"
                                " WHERE M.WDATE >= :D AND M.WDATE <= :T%5%6 GROUP BY P.MAPIN, M.WDATE%7")
                     .arg(QString::number(i), m.byExchange ? QStringLiteral("M.EXCHANGE") : QStringLiteral("NULL"),
                          QLatin1String(m.table), c.partyMst, type, c.where(),
                          m.byExchange ? QStringLiteral(", M.EXCHANGE") : QString());
    }
    c.each(QStringLiteral("SELECT X.B, X.EX, X.MAPIN, X.WDATE, X.E, X.S FROM (%1) X ORDER BY X.WDATE, X.B, X.EX, X.MAPIN")
               .arg(parts.join(QStringLiteral(" UNION ALL "))),
           c.binds(from, to), [&, monText = DateText(monDate)](const Fields& r) mutable {
               const M& m = reads[std::clamp<qint64>(r.i64(0), 0, 3)];
               const QString ex = r.text(1);
               const QDate d = r.date(3);
               const QString& mon = monText(d);
               const QString mapin = r.text(2);
               const QString comm = ex == QLatin1String("MCX") ? QStringLiteral("MCXCOM") : QStringLiteral("NCDEXCOM");
               if (m.withExposure) {
                   const QString code = m.seg == Seg::Fo ? QStringLiteral("NSEFNO") : m.seg == Seg::Curr ? QStringLiteral("NSECR") : comm;
                   Line f;
                   f << code << mapin << QLatin1StringView("Notional Value of Futures for Stock(Exposure)") << mon << navNumber(r.num(4), 8)
                     << kZarvo;
                   exposure[d] << f.take();
               }
               if (m.withSpan) {
                   const QString code = m.seg == Seg::Fo     ? QStringLiteral("NSEFNO")
                                        : m.seg == Seg::Curr ? (ex == QLatin1String("NSE") ? QStringLiteral("NSECR") : QStringLiteral("BSECR"))
                                                             : comm;
                   Line f;
                   f << code << mapin << QLatin1StringView("Span Margin") << mon << navNumber(r.num(5), 8);
                   f.empty(2) << kZarvo;
                   spans[d] << f.take();
               }
           });
}

QString tradeSeg(Seg s, const QString& exchange)
{
    if (s == Seg::Fo)
        return QStringLiteral("NSEFNO");
    if (s == Seg::Curr)
        return exchange.isEmpty() || exchange == QLatin1String("NSE") ? QStringLiteral("NSECR") : QStringLiteral("BSECR");
    return commSeg(exchange);
}

const char* tradesOf(Seg s)
{
    return s == Seg::Fo ? "SYSADM.FOTRNMAST" : s == Seg::Curr ? "CURR.CUTRNMAST" : "COMM.COTRNMAST";
}

// The rows of `sql` from..to of the three segments in one statement, `columns` of it in the
// order `order`, each row with its segment last: in `sql` %1 is the segment's number, %2 its
// table (`table`), %3 the clients, %4 the client filter.
template <class F>
void allSegments(const Ctx& c, const QString& sql, const QString& columns, const QString& order, const char* (*table)(Seg),
                 const QDate& from, const QDate& to, F line)
{
    QStringList parts;
    for (Seg s : {Seg::Fo, Seg::Curr, Seg::Comm})
        parts << QString(sql).arg(QString::number(int(s)), QLatin1String(table(s)), c.partyMst, c.where());
    c.each(QStringLiteral("SELECT %1, X.SEG FROM (%2) X ORDER BY %3").arg(columns, parts.join(QStringLiteral(" UNION ALL ")), order),
           c.binds(from, to), line);
}

Seg segOf(const Fields& r, int i)
{
    const qint64 s = r.i64(i);
    return s == int(Seg::Curr) ? Seg::Curr : s == int(Seg::Comm) ? Seg::Comm : Seg::Fo;
}

void tradeLines(const Ctx& c, const QDate& from, const QDate& to, DayLines& out)
{
    allSegments(c,
                QStringLiteral("SELECT %1 AS SEG, T.TRADE_DATE, P.MAPIN, T.TRADENO, T.TRN_QTY, T.EXCHANGE, T.INSTRUMENT_TYPE, T.SYMBOL,"
                               " T.EXPIRYDATE, T.STRIKEPRICE, T.OPTIONTYPE, T.TRADEPRICE, T.ORDERNO, T.TMID FROM %2 T JOIN %3 P"
                               " ON T.CLIENTCODE = P.PAR_CODE WHERE T.TRADE_DATE >= :D AND T.TRADE_DATE <= :T AND T.TRADESTATUS = '11'%4"),
                QStringLiteral("X.TRADE_DATE, X.MAPIN, X.TRADENO, X.TRN_QTY, X.EXCHANGE, X.INSTRUMENT_TYPE, X.SYMBOL, X.EXPIRYDATE,"
                               " X.STRIKEPRICE, X.OPTIONTYPE, X.TRADEPRICE, X.ORDERNO, X.TMID"),
                QStringLiteral("X.TRADE_DATE, X.SEG, X.MAPIN, X.TRADENO, X.ORDERNO"), tradesOf, from, to, [&](const Fields& r) {
                    const Seg s = segOf(r, 13);
                    QStringList f{dateTime(r.date(0)), r.text(1), r.text(2), r.num(3) > 0 ? QStringLiteral("B") : QStringLiteral("S"),
                                  tradeSeg(s, r.text(4)), r.text(5), r.text(6), expiryText(r.date(7)),
                                  r.isNull(8) ? QString() : oracleNumberText(r.num(8)), optionType(r.text(9)),
                                  r.isNull(3) ? QString() : navNumber(std::abs(r.num(3)), 6), maskOrEmpty(r, 10, 8)};
                    f << empties(4) << r.text(11) << r.text(2) << r.text(12) << kZarvo;
                    out[r.date(0)] << join(f);
                });
}

void tradeValueLines(const Ctx& c, const QDate& from, const QDate& to, DayLines& out)
{
    // The F&O values are per client, the others per exchange too.
    allSegments(c,
                QStringLiteral("SELECT %1 AS SEG, CASE WHEN %1 = 0 THEN NULL ELSE T.EXCHANGE END AS EX, T.TRADE_DATE, P.MAPIN,"
                               " T.INSTRUMENT_TYPE, T.SYMBOL, T.EXPIRYDATE, T.STRIKEPRICE, T.OPTIONTYPE, SUM(-(T.TRN_QTY * T.TRADEPRICE)) AS V"
                               " FROM %2 T JOIN %3 P ON T.CLIENTCODE = P.PAR_CODE WHERE T.TRADE_DATE >= :D AND T.TRADE_DATE <= :T%4"
                               " GROUP BY T.TRADE_DATE, P.MAPIN, T.INSTRUMENT_TYPE, T.SYMBOL, T.EXPIRYDATE, T.STRIKEPRICE, T.OPTIONTYPE,"
                               " CASE WHEN %1 = 0 THEN NULL ELSE T.EXCHANGE END"),
                QStringLiteral("X.EX, X.TRADE_DATE, X.MAPIN, X.INSTRUMENT_TYPE, X.SYMBOL, X.EXPIRYDATE, X.STRIKEPRICE, X.OPTIONTYPE, X.V"),
                QStringLiteral("X.TRADE_DATE, X.SEG, X.MAPIN, X.INSTRUMENT_TYPE, X.SYMBOL, X.EXPIRYDATE, X.STRIKEPRICE, X.OPTIONTYPE, X.EX"),
                tradesOf, from, to, [&](const Fields& r) {
                    const Seg s = segOf(r, 9);
                    const QString type = r.text(3);
                    const QString sum = maskOrEmpty(r, 8, 8);
                    const QString zero = QStringLiteral("0.00000000");
                    out[r.date(1)] << join({tradeSeg(s, r.text(0)), dateTime(r.date(1)), r.text(2), type, r.text(4), monDate(r.date(5)),
                                            r.isNull(6) ? QString() : oracleNumberText(r.num(6)), optionType(r.text(7)),
                                            type.startsWith(QLatin1String("FUT")) ? sum : zero,
                                            type.startsWith(QLatin1String("OPT")) ? sum : zero, QStringLiteral("0"), QStringLiteral("0"),
                                            kZarvo});
                });
}

}  // namespace

QString navNumber(double v, int decimals)
{
    // Rounded half away from zero at the mask's decimals, as the database's mask does.
    const double rounded = roundHalfAway(std::abs(v), decimals);
    QString text = QString::number(rounded, 'f', decimals);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    return v < 0 && rounded != 0 ? QLatin1Char('-') + text : text;
}

void navDays(Session& session, const QDate& from, const QDate& to, const QString& client, bool ignoreTrades,
             const std::function<void(const QDate&, const QStringList&)>& dayLines)
{
    if (!from.isValid() || !to.isValid() || from > to)
        return;
    const Ctx c{session.db(), client};
    emptyTempTable(c.db, kNavClients);
    c.db.exec(QStringLiteral("INSERT INTO NAV_CLIENTS (PAR_CODE, MARGINACCOUNT, MAPIN, GROUPLEVEL1) SELECT P.PAR_CODE, P.MARGINACCOUNT,"
                             " P.MAPIN, P.GROUPLEVEL1 FROM SYSADM.PARTYMST P WHERE P.MAPIN IS NOT NULL%1")
                  .arg(client.isEmpty() ? QString() : QStringLiteral(" AND P.PAR_CODE = :CLIENT")),
              client.isEmpty() ? Binds{} : Binds{{"CLIENT", client}});
    indexTempTable(c.db, kNavClients);
    ddl::analyze(c.db, QString(), QStringLiteral("NAV_CLIENTS"));
    Positions positions(c);
    positions.addUntil(from);
    // Each block is read once for a span of days, not once a day; a span bounds what is held.
    constexpr int kSpan = 10;
    for (QDate start = from; start <= to; start = start.addDays(kSpan)) {
        const QDate end = std::min(to, start.addDays(kSpan - 1));
        if (start > from)
            positions.readDays(start, end);
        else if (end > from)
            positions.readDays(start.addDays(1), end);
        DayLines movements, exposure, span, trades, values, journal;
        movementLines(c, start, end, movements, journal);
        marginLines(c, start, end, exposure, span);
        if (!ignoreTrades) {
            tradeLines(c, start, end, trades);
            tradeValueLines(c, start, end, values);
        }
        for (QDate day = start; day <= end; day = day.addDays(1)) {
            if (day > from)
                positions.moveTo(day);
            QStringList lines;
            const auto block = [&](DayLines& of) {
                const auto it = of.find(day);
                if (it != of.end())
                    lines << it->second;
            };
            const auto sep = [&] { lines << kSeparator; };
            block(movements);
            sep();
            positions.lines(day, lines);
            sep();
            block(exposure);
            sep();
            block(span);
            sep();
            block(trades);
            sep();
            block(values);
            sep();
            sep();
            block(journal);
            sep();
            sep();
            sep();
            dayLines(day, lines);
        }
    }
}

NavRun exportNav(Session& session, const NavExportOptions& options, const std::function<void()>& step)
{
    Ui& ui = session.ui();
    NavRun run;
    if (options.fromText.trimmed().isEmpty()) {
        ui.message(QStringLiteral("Date Is Missing"), QStringLiteral("Validate"));
        return run;
    }
    QString fromText = options.fromText, toText = options.toText;
    if (!NormalizeDateText(session, fromText) || !NormalizeDateText(session, toText)) {
        ui.message(QStringLiteral("Invalid Date"), QStringLiteral("Validate"));
        return run;
    }
    const QDate from = QDate::fromString(fromText, QStringLiteral("dd-MM-yyyy"));
    const QDate to = QDate::fromString(toText, QStringLiteral("dd-MM-yyyy"));
    const QString folder = session.programFolder();
    navDays(session, from, to, options.client.trimmed(), options.ignoreTrades, [&](const QDate& day, const QStringList& lines) {
        TextFile file(QDir(folder).filePath(safeFileName(QStringLiteral("NAV_") + day.toString(QStringLiteral("ddMMyyyy")) +
                                                         QStringLiteral(".txt"))),
                      Encoding::Windows1252, LineEnd::CrLf);
        file.writeLines(lines);
        file.commit();
        ++run.files;
        run.paths << QDir::toNativeSeparators(file.path());
        run.lastDay = day.toString(QStringLiteral("dd-MM-yyyy"));
        if (step)
            step();
    });
    if (run.files == 0) ui.message(QStringLiteral("No day of the range has NAV rows: no file was written."), QStringLiteral("Message"));
    else ui.message(QStringLiteral("Exported Successfully : ") + run.paths.join(QLatin1Char('\n')), QStringLiteral("Message"));
    return run;
}

}  // namespace tamvex::zarvo::daily
