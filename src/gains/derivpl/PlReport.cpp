#include "gains/derivpl/PlReport.h"

#include <QDir>
#include <QLocale>
#include <algorithm>
#include <array>
#include <optional>

#include "core/screen/DateBoxes.h"
#include "core/session/Session.h"
#include "gains/capgain/StatementWriter.h"
#include "platform/io/SafeFileName.h"

namespace tamvex::gains {

// ---- sheet ----

namespace {

constexpr size_t kPlBlock = size_t(1) << 20;  // bytes of row text per block

// The n-th tab-separated field of a row.
std::string_view plField(std::string_view row, int n)
{
    size_t start = 0;
    for (int i = 0; i < n; ++i) {
        const size_t tab = row.find('\t', start);
        if (tab == std::string_view::npos) return {};
        start = tab + 1;
    }
    const size_t end = row.find('\t', start);
    return row.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

QString plDecoded(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Row text from column 0 of the fields of `tabbed` put in columns 1 on, those past the last
// column dropped, empty ones at the end left out.
QByteArray plRowBytes(QStringView tabbed, int cols)
{
    if (cols <= 1) return {};
    qsizetype cut = tabbed.size();
    int fields = 1;
    for (qsizetype i = 0; i < tabbed.size(); ++i)
        if (tabbed[i] == QLatin1Char('\t') && ++fields > cols - 1) {
            cut = i;
            break;
        }
    QByteArray out = tabbed.left(cut).toUtf8();
    out.prepend('\t');
    while (out.endsWith('\t')) out.chop(1);
    return out;
}

}  // namespace

std::string_view PlSheet::bytes(int row) const
{
    const RowAt& a = at(row);
    if (a.size == 0) return {};
    return std::string_view(blocks_[a.block]).substr(a.begin, a.size);
}

void PlSheet::place(RowAt& a, std::string_view row)
{
    a.size = quint32(row.size());
    if (row.empty()) return;
    if (blocks_.empty() || blocks_.back().size() + row.size() > blocks_.back().capacity()) {
        blocks_.emplace_back();
        blocks_.back().reserve(std::max(kPlBlock, row.size()));
    }
    a.block = quint32(blocks_.size() - 1);
    a.begin = quint32(blocks_.back().size());
    blocks_.back().append(row);
}

void PlSheet::append(std::string_view row)
{
    RowAt a;
    place(a, row);
    const size_t chunk = size_t(rows_ >> kChunkBits);
    if (chunk == chunks_.size()) {
        chunks_.emplace_back();
        chunks_.back().reserve(size_t(1) << kChunkBits);
    }
    chunks_[chunk].push_back(a);
    ++rows_;
}

void PlSheet::setRows(int n)
{
    if (cols > kMaxCols) throw std::logic_error("A report sheet has at most 32 columns.");
    n = std::max(n, 0);
    if (n < rowCount()) {
        rows_ = n;
        chunks_.resize(size_t((n + (1 << kChunkBits) - 1) >> kChunkBits));
        if (!chunks_.empty()) chunks_.back().resize(size_t(n - (int(chunks_.size()) - 1) * (1 << kChunkBits)));
        if (n == 0) blocks_.clear();
    }
    while (rowCount() < n) append({});
    // The merges are kept in row order: those past the end are the last ones.
    while (!merges.empty() && merges.back().row1 >= rowCount()) merges.pop_back();
}

void PlSheet::addItem(const QString& tabbed)
{
    if (cols > kMaxCols) throw std::logic_error("A report sheet has at most 32 columns.");
    const QByteArray row = plRowBytes(tabbed, cols);
    append(std::string_view(row.constData(), size_t(row.size())));
}

void PlSheet::addCells(const QStringList& cells)
{
    QString line;
    line.reserve(256);
    for (qsizetype i = 0; i < cells.size() && i + 1 < cols; ++i) {
        if (i > 0) line += QLatin1Char('\t');
        if (cells[i].contains(QLatin1Char('\t'))) line += QString(cells[i]).replace(QLatin1Char('\t'), QLatin1Char(' '));
        else line += cells[i];
    }
    addItem(line);
}

QString PlSheet::text(int row, int col) const { return plDecoded(plField(bytes(row), col)); }

QString PlSheet::rowText(int row) const { return plDecoded(bytes(row)); }

void PlSheet::setText(int row, int col, const QString& text)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= cols) return;
    QStringList fields = rowText(row).split(QLatin1Char('\t'));
    while (fields.size() <= col) fields.append(QString());
    fields[col] = QString(text).replace(QLatin1Char('\t'), QLatin1Char(' '));
    while (!fields.isEmpty() && fields.last().isEmpty()) fields.removeLast();
    // The new text goes to the end of the blocks; the old one stays there unused.
    const QByteArray bytes = fields.join(QLatin1Char('\t')).toUtf8();
    place(at(row), std::string_view(bytes.constData(), size_t(bytes.size())));
}

PlCell PlSheet::cell(int row, int col) const
{
    PlCell c;
    c.text = text(row, col);
    c.bold = isBold(row, col);
    c.color = colorAt(row, col);
    c.alignment = alignmentAt(row, col);
    return c;
}

QColor PlSheet::colorAt(int row, int col) const
{
    const RowAt& a = at(row);
    return bit(a.colored, col) ? colors_[a.color] : QColor();
}

quint32 PlSheet::mask(int col1, int col2) const
{
    quint32 m = 0;
    for (int c = std::max(col1, 0); c <= col2 && c < cols && c < kMaxCols; ++c) m |= 1u << c;
    return m;
}

void PlSheet::bold(int row, int col1, int col2) { at(row).bold |= mask(col1, col2); }

void PlSheet::color(int row1, int row2, int col1, int col2, const QColor& c)
{
    const quint32 m = mask(col1, col2);
    quint8 index = 0;
    if (c.isValid()) {
        const auto known = std::find(colors_.begin() + 1, colors_.end(), c);
        if (known != colors_.end()) {
            index = quint8(known - colors_.begin());
        } else {
            if (colors_.size() > 255) throw std::logic_error("A report sheet has at most 255 text colours.");
            colors_.push_back(c);
            index = quint8(colors_.size() - 1);
        }
    }
    for (int r = std::max(row1, 0); r <= row2 && r < rowCount(); ++r) {
        RowAt& l = at(r);
        if (index == 0) {
            l.colored &= ~m;
        } else {
            l.colored |= m;
            l.color = index;  // one colour per row: the last given
        }
    }
}

void PlSheet::mergeCentred(int row, int col1, int col2)
{
    const auto pos = std::upper_bound(merges.begin(), merges.end(), row, [](int r, const PlRange& m) { return r < m.row1; });
    merges.insert(pos, {row, col1, row, col2});
    at(row).centred |= mask(col1, col2);
}

// ---- helpers ----

namespace {

// A box's date; an empty or unreadable text binds as null, which matches no row.
QVariant plBoxDate(const QString& text)
{
    const QDate d = kit::boxDate(text.trimmed());
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

QString plCaption(Session& session, const char* type, const char* exchange, const QString& noRow, const QString& nullNarration)
{
    const auto r = session.db().first(
        QStringLiteral("SELECT NARRATION FROM %1 WHERE TAXTYPE = :T AND EXCHANGE = :E").arg(session.table(QStringLiteral("TAX_DETAIL"))),
        {{QStringLiteral("T"), QLatin1String(type)}, {QStringLiteral("E"), QLatin1String(exchange)}});
    if (!r) return noRow;
    return r->isNull(0) ? nullNarration : r->text(0);
}

void plRequireCurrencyLink(Session& session)
{
    if (session.gCurrLink.isEmpty())
        throw PlValidate(QStringLiteral("No currency database link is configured (LINKNAME of the NCUR row of SYSTEM.DBMAST):"
                                        " the currency profit and loss cannot be shown."));
}

QString plCurrencyTable(Session& session, const char* name)
{
    plRequireCurrencyLink(session);
    return session.table(QLatin1String(name), session.gCurrLink, session.gCurrDbUser);
}

// The client range: applied when the first client is given; an empty last client matches none.
void plClientRange(const PlOptions& o, Binds& binds)
{
    binds.push_back({QStringLiteral("C1"), o.clientFrom.trimmed()});
    binds.push_back({QStringLiteral("C2"), o.clientTo.trimmed()});
}

QString plRangeCondition(const PlOptions& o, const QString& column)
{
    if (o.clientFrom.trimmed().isEmpty()) return {};
    return QStringLiteral(" AND %1 >= :C1 AND %1 <= :C2").arg(column);
}

struct PlTables {
    QString trades, parties, prices, bills, margins;
    bool currency = false;
};

PlQuery plQuery(Session& session, const PlOptions& o, const PlTables& t)
{
    const bool cur = t.currency;
    const int d = cur ? 4 : 2;
    const QString value = cur ? QStringLiteral("T.TRN_QTY * ROUND(T.TRADEPRICE * COALESCE(T.REF_PRICE, 1), 4) * T.MULTIPLIER")
                              : QStringLiteral("T.TRN_QTY * T.TRADEPRICE");
    const QString mult = cur ? QStringLiteral(", T.MULTIPLIER") : QString();
    const QString keys = QStringLiteral("T.CLIENTCODE, T.SYMBOL, T.EXPIRYDATE, T.STRIKEPRICE, T.OPTIONTYPE,"
                                        " T.INSTRUMENT_TYPE, T.SECURITYNAME, T.EXCHANGE") + mult;
    const QString head = QStringLiteral("SELECT T.CLIENTCODE AS CODE, T.SYMBOL, T.EXPIRYDATE, T.STRIKEPRICE,"
                                        " T.OPTIONTYPE, T.INSTRUMENT_TYPE, T.SECURITYNAME, T.EXCHANGE") + mult;
    // The client's name is joined to the contracts' rows, not to every trade.
    const QString from = QStringLiteral(" FROM %1 T").arg(t.trades);
    const QString clients = plRangeCondition(o, QStringLiteral("T.CLIENTCODE"));
    // Futures match a price on contract name, strike and exchange; options on the option type too.
    const auto priceJoin = [&](const QString& a) {
        const QString exch = cur ? QStringLiteral(" AND %1.EXCHANGE = R.EXCHANGE").arg(a)
                                 : QStringLiteral(" AND COALESCE(%1.EXCHANGE, 'NFO') = COALESCE(R.EXCHANGE, 'NFO')").arg(a);
        return QStringLiteral(" LEFT JOIN %1 R ON R.WDATE = :CLOSE AND R.CONTNAME = %2.SECURITYNAME"
                              " AND COALESCE(R.STRIKEPRICE, 0) = COALESCE(%2.STRIKEPRICE, 0)"
                              " AND (CASE WHEN SUBSTR(%2.INSTRUMENT_TYPE, 1, 3) = 'FUT' THEN 'FX' ELSE %2.OPTIONTYPE END)"
                              " = (CASE WHEN SUBSTR(%2.INSTRUMENT_TYPE, 1, 3) = 'FUT' THEN 'FX' ELSE R.OPTIONTYPE END)")
                   .arg(t.prices, a) +
               exch;
    };
    const QString bf = head +
                       QStringLiteral(", SUM(T.TRN_QTY) AS BF_QTY, SUM(0 - (%1)) AS BF_VALUE, 0 AS PURQTY, 0 AS SALEQTY,"
                                      " SUM(T.TRN_QTY) AS NET_QTY, 0 AS PUR_VALUE, 0 AS SALE_VALUE, SUM(0 - (%1)) AS NET_VALUE")
                           .arg(value) +
                       from +
                       QStringLiteral(" WHERE T.TRADESTATUS = 'BF' AND T.TRADE_DATE = :BFDATE AND T.INSTRUMENT_TYPE LIKE 'FUT%'") +
                       clients + QStringLiteral(" GROUP BY ") + keys;
    const QString open = head +
                         QStringLiteral(", SUM(T.TRN_QTY) AS BF_QTY, SUM(0 - (T.TRN_QTY * R.CLOSPRICE)) AS BF_VALUE, 0 AS PURQTY,"
                                        " 0 AS SALEQTY, SUM(T.TRN_QTY) AS NET_QTY, 0 AS PUR_VALUE, 0 AS SALE_VALUE,"
                                        " SUM(0 - (T.TRN_QTY * R.CLOSPRICE)) AS NET_VALUE") +
                         from + priceJoin(QStringLiteral("T")) +
                         QStringLiteral(" WHERE T.INSTRUMENT_TYPE LIKE 'OPT%' AND T.TRADE_DATE < :DFROM") + clients +
                         QStringLiteral(" GROUP BY ") + keys + QStringLiteral(" HAVING SUM(T.TRN_QTY) <> 0");
    const QString period =
        head +
        QStringLiteral(", 0 AS BF_QTY, 0 AS BF_VALUE, SUM(CASE WHEN T.TRN_QTY > 0 THEN T.TRN_QTY ELSE 0 END) AS PURQTY,"
                       " SUM(CASE WHEN T.TRN_QTY < 0 THEN ABS(T.TRN_QTY) ELSE 0 END) AS SALEQTY, SUM(T.TRN_QTY) AS NET_QTY,"
                       " SUM(CASE WHEN T.TRN_QTY > 0 THEN %1 ELSE 0 END) AS PUR_VALUE,"
                       " SUM(ABS(CASE WHEN T.TRN_QTY < 0 THEN %1 ELSE 0 END)) AS SALE_VALUE, SUM(0 - (%1)) AS NET_VALUE")
            .arg(value) +
        from +
        QStringLiteral(" WHERE T.TRADESTATUS NOT IN ('BF', 'CF') AND T.TRADE_DATE >= :DFROM AND T.TRADE_DATE <= :DTO") + clients +
        QStringLiteral(" GROUP BY ") + keys;

    const QString amult = cur ? QStringLiteral(" * A.MULTIPLIER") : QString();
    const auto avgOf = [&](const char* v, const char* q) {
        return QStringLiteral("CASE WHEN SUM(A.%2) = 0 THEN 0 ELSE ROUND(ABS(SUM(A.%1)) * 1.0 / ABS(SUM(A.%2)), %3) END")
            .arg(QLatin1String(v), QLatin1String(q))
            .arg(d);
    };
    const QString avg = avgOf("NET_VALUE", "NET_QTY");
    const QString contracts =
        QStringLiteral("SELECT A.EXCHANGE, A.CODE, A.SYMBOL, A.EXPIRYDATE, A.STRIKEPRICE, A.OPTIONTYPE,"
                       " SUM(A.BF_QTY) AS BF_QTY, SUM(A.BF_VALUE) AS BF_VALUE,"
                       " ABS(ROUND(CASE WHEN SUM(A.BF_QTY) = 0 THEN 0 ELSE SUM(A.BF_VALUE) * 1.0 / SUM(A.BF_QTY) END, %1)) AS BF_RATE,"
                       " SUM(A.PURQTY) AS PURQTY, SUM(A.PUR_VALUE) AS PUR_VALUE, SUM(A.SALEQTY) AS SALEQTY,"
                       " SUM(A.SALE_VALUE) AS SALE_VALUE, SUM(A.NET_QTY) AS NET_QTY, SUM(A.NET_VALUE) AS NET_VALUE,")
            .arg(d) +
        avg + QStringLiteral(" AS AVGRATE, COALESCE(R.CLOSPRICE, 0) AS CLOSE_RATE,") +
        QStringLiteral(" CASE WHEN A.OPTIONTYPE = 'FX' THEN SUM(A.NET_QTY) * (CASE WHEN COALESCE(A.STRIKEPRICE, 0) = 0"
                       " THEN COALESCE(R.CLOSPRICE, 0)%1 ELSE 0 END) + SUM(A.NET_VALUE) ELSE SUM(A.SALE_VALUE - A.PUR_VALUE) END AS MTM,"
                       " SUM(A.NET_QTY) * COALESCE(R.CLOSPRICE, 0)%1 + SUM(A.NET_VALUE) AS MTM_NOTIONAL, ")
            .arg(amult) +
        avgOf("PUR_VALUE", "PURQTY") + QStringLiteral(" AS PUR_AVG_RATE, ") + avgOf("SALE_VALUE", "SALEQTY") +
        QStringLiteral(" AS SALE_AVG_RATE FROM (") + bf + QStringLiteral(" UNION ALL ") + open + QStringLiteral(" UNION ALL ") +
        period + QStringLiteral(") A") + priceJoin(QStringLiteral("A")) +
        QStringLiteral(" GROUP BY A.EXCHANGE, A.CODE, A.SYMBOL, A.EXPIRYDATE, A.STRIKEPRICE, A.OPTIONTYPE, R.CLOSPRICE") +
        (cur ? QStringLiteral(", A.MULTIPLIER") : QString());

    const QString stt = cur ? QStringLiteral("0") : QStringLiteral("SUM(COALESCE(D.STTAMT, 0))");
    const QString charges =
        QStringLiteral("SELECT D.CLIENTID, SUM(COALESCE(D.BROK, 0)) AS BROK, SUM(COALESCE(D.NSETAX, 0)) AS NSETAX, %1 AS TOTALSTT,"
                       " SUM(COALESCE(D.STAMP, 0)) AS STAMP, SUM(COALESCE(D.TAX1, 0)) AS TAX1, SUM(COALESCE(D.TAX2, 0)) AS TAX2,"
                       " SUM(COALESCE(D.TAX3, 0)) AS TAX3, SUM(COALESCE(D.CGST, 0)) AS CGST, SUM(COALESCE(D.SGST, 0)) AS SGST,"
                       " SUM(COALESCE(D.IGST, 0)) AS IGST, SUM(COALESCE(D.UTT, 0)) AS UTT FROM %2 D"
                       " WHERE D.BDATE >= :DFROM AND D.BDATE <= :DTO")
            .arg(stt, t.bills) +
        plRangeCondition(o, QStringLiteral("D.CLIENTID")) + QStringLiteral(" GROUP BY D.CLIENTID");

    PlQuery q;
    q.sql = QStringLiteral("SELECT A.CODE, P.PAR_NAME AS NAME, A.EXCHANGE, A.SYMBOL, A.EXPIRYDATE, A.STRIKEPRICE, A.OPTIONTYPE, A.BF_QTY,"
                           " A.BF_RATE, A.BF_VALUE, A.PURQTY, A.PUR_AVG_RATE, ROUND(A.PUR_VALUE, %1) AS PUR_VALUE, A.SALEQTY,"
                           " A.SALE_AVG_RATE, ROUND(A.SALE_VALUE, %1) AS SALE_VALUE, A.NET_QTY, A.AVGRATE,"
                           " ROUND(A.NET_VALUE, %1) AS NET_VALUE, A.CLOSE_RATE, ROUND(A.MTM, 2) AS BILL_VALUE,"
                           " CASE WHEN A.NET_QTY = 0 THEN 0 ELSE ROUND(COALESCE(A.MTM_NOTIONAL, 0), 2) END AS MTM_NOTIONAL,"
                           " B.BROK, COALESCE(B.NSETAX, 0) AS NSETAX, COALESCE(B.TOTALSTT, 0) AS TOTALSTT,"
                           " COALESCE(B.STAMP, 0) AS STAMP, B.TAX1, B.TAX2, B.TAX3, B.CGST, B.SGST, B.IGST, B.UTT FROM (")
                .arg(d) +
            contracts + QStringLiteral(") A JOIN %1 P ON A.CODE = P.PAR_CODE LEFT JOIN (").arg(t.parties) + charges +
            QStringLiteral(") B ON A.CODE = B.CLIENTID WHERE A.EXCHANGE = :EXCH ORDER BY A.CODE, A.SYMBOL");
    const QDate bfd = bfDate(session, o, cur);
    q.binds = {{QStringLiteral("BFDATE"), bfd.isValid() ? QVariant(bfd) : QVariant(QMetaType(QMetaType::QDate))},
               {QStringLiteral("CLOSE"), plBoxDate(o.closeDate)},
               {QStringLiteral("DFROM"), plBoxDate(o.from)},
               {QStringLiteral("DTO"), plBoxDate(o.to)},
               {QStringLiteral("EXCH"), cur ? o.exchange.left(3) : o.exchange}};
    plClientRange(o, q.binds);
    return q;
}

}  // namespace

TaxCaptions loadTaxCaptions(Session& session)
{
    TaxCaptions c;
    c.tax1 = plCaption(session, "TAX1", "NSE", QStringLiteral("TAX1"), QStringLiteral("TAX1"));
    c.tax3 = plCaption(session, "TAX3", "NSE", QStringLiteral("TAX3"), QStringLiteral("TAX3"));
    c.tax2 = plCaption(session, "TAX2", "FO", QStringLiteral("Tax2"), QStringLiteral("TAX2"));
    return c;
}

QString closingPriceDate(Session& session, const QString& date)
{
    const QVariant d = plBoxDate(date);
    if (d.isNull()) return {};
    const QVariant v = session.db().scalar(
        QStringLiteral("SELECT MAX(WDATE) FROM %1 WHERE WDATE <= :D").arg(session.table(QStringLiteral("FODAILYPRICE"))),
        {{QStringLiteral("D"), d}});
    if (v.isNull()) return {};
    const QDate day = v.typeId() == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
    return kit::dateText(day);
}

bool isFoExchange(const QString& exchange) { return exchange.mid(1, 2) == QLatin1String("FO"); }

QDate bfDate(Session& session, const PlOptions& o, bool currency)
{
    const QString margins = currency ? plCurrencyTable(session, "CUMARGIN") : session.table(QStringLiteral("FOMARGIN"));
    const QVariant v = session.db().scalar(
        QStringLiteral("SELECT MIN(WDATE) FROM %1 WHERE WDATE >= :F AND WDATE <= :T").arg(margins),
        {{QStringLiteral("F"), plBoxDate(o.from)}, {QStringLiteral("T"), plBoxDate(o.to)}});
    if (!v.isNull()) {
        const QDate day = v.typeId() == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
        if (day.isValid()) return day;
    }
    return kit::boxDate(o.from.trimmed());
}

PlQuery SHOWDATA(Session& session, const PlOptions& options)
{
    PlTables t;
    t.trades = QStringLiteral("SYSADM.FOTRNMAST_SUMM");
    t.parties = QStringLiteral("SYSADM.PARTYMST");
    t.prices = QStringLiteral("SYSADM.FODAILYPRICE");
    t.bills = QStringLiteral("SYSADM.FOBILL");
    return plQuery(session, options, t);
}

PlQuery SHOWDATA_CURR(Session& session, const PlOptions& options)
{
    PlTables t;
    t.currency = true;
    t.trades = plCurrencyTable(session, "CUTRNMAST");
    t.parties = plCurrencyTable(session, "CUPARTYMST");
    t.prices = plCurrencyTable(session, "CUDAILYPRICE");
    t.bills = plCurrencyTable(session, "CUBILL");
    return plQuery(session, options, t);
}

PlQuery CONF(Session& /*session*/, const PlOptions& o)
{
    const bool fo = o.exchange == QLatin1String("FO");
    // The currency listing reads the fixed currency schema, with or without a link.
    const QString trades = fo ? QStringLiteral("SYSADM.FOTRNMAST") : QStringLiteral("CURR.CUTRNMAST");
    const QString bills = fo ? QStringLiteral("SYSADM.FOBILL") : QStringLiteral("CURR.CUBILL");
    const QString side = QStringLiteral("CASE WHEN F.TRN_QTY < 0 THEN 'S' ELSE 'B' END");
    const QString charges =
        QStringLiteral("SELECT CLIENTID, %1 AS STT, SUM(STAMP) AS STAMP, SUM(NSETAX) AS TRXNTAX, SUM(TAX1) AS SEBIFEE,"
                       " SUM(TAX3) AS OTHCHRG, SUM(COALESCE(IGST, 0) + COALESCE(SGST, 0) + COALESCE(CGST, 0) + COALESCE(UTT, 0))"
                       " AS TOTGST FROM %2 WHERE BDATE >= :DFROM AND BDATE <= :DTO")
            .arg(fo ? QStringLiteral("SUM(STTAMT)") : QStringLiteral("0"), bills) +
        plRangeCondition(o, QStringLiteral("CLIENTID")) + QStringLiteral(" GROUP BY CLIENTID");
    PlQuery q;
    // The trades grouped first, then their client and charges (one row each per client). A
    // group whose quantities sum to 0 has no average: null, shown as 0.00.
    q.sql = QStringLiteral("SELECT F.CLIENTCODE, P.PAR_NAME, F.TRADE_DATE, F.SYMBOL, F.EXCH, F.TRADESTATUS, F.EXPIRYDATE,"
                           " F.STRIKEPRICE, F.OPTIONTYPE, F.INSTRUMENT_TYPE, F.BS_FLAG, F.QTY,"
                           " CASE WHEN F.QTY = 0 THEN NULL ELSE ROUND(F.VAL * 1.0 / F.QTY, 5) END AS AVG, F.BROK,"
                           " C.STT, C.STAMP, C.TRXNTAX, C.SEBIFEE, C.OTHCHRG, C.TOTGST"
                           " FROM (SELECT F.CLIENTCODE, F.TRADE_DATE, F.SYMBOL, COALESCE(F.EXCHANGE, 'NFO') AS EXCH, F.TRADESTATUS,"
                           " F.EXPIRYDATE, F.STRIKEPRICE, F.OPTIONTYPE, F.INSTRUMENT_TYPE, %1 AS BS_FLAG, SUM(F.TRN_QTY) AS QTY,"
                           " SUM(F.TRN_QTY * F.TRADEPRICE) AS VAL, SUM(F.TRN_BROK) AS BROK FROM %2 F"
                           " WHERE F.TRADE_DATE >= :DFROM AND F.TRADE_DATE <= :DTO AND F.TRADESTATUS NOT IN ('BF', 'CF')")
                .arg(side, trades) +
            plRangeCondition(o, QStringLiteral("F.CLIENTCODE")) +
            QStringLiteral(" GROUP BY F.CLIENTCODE, F.TRADE_DATE, F.SYMBOL, COALESCE(F.EXCHANGE, 'NFO'), F.TRADESTATUS, F.EXPIRYDATE,"
                           " F.STRIKEPRICE, F.OPTIONTYPE, F.INSTRUMENT_TYPE, %1) F"
                           " JOIN SYSADM.PARTYMST P ON F.CLIENTCODE = P.PAR_CODE JOIN (")
                .arg(side) +
            charges + QStringLiteral(") C ON F.CLIENTCODE = C.CLIENTID ORDER BY F.CLIENTCODE, F.SYMBOL");
    q.binds = {{QStringLiteral("DFROM"), plBoxDate(o.from)}, {QStringLiteral("DTO"), plBoxDate(o.to)}};
    plClientRange(o, q.binds);
    return q;
}

// ---- the profit and loss grid ----

Decimal8 ClientTotals::netAmount() const
{
    return (BILL_VALUE - (TOTALSTT + GST + NSETAX + STAMP + TAX3 + TAX1 + TAX2 + BROK)).rounded(2);
}

QString shortDate(const QDate& d) { return QLocale::system().toString(d, QLocale::ShortFormat); }

QString shortTime(const QTime& t) { return QLocale::system().toString(t, QLocale::ShortFormat); }

namespace {

const int kPlCols = 22;
const int kPlConfCols = 12;

Decimal8 plDec(const Row& r, const char* col) { return Decimal8::fromDouble(r.num(col)); }
Decimal8 plDec(const Row& r, int col) { return Decimal8::fromDouble(r.num(col)); }

QString plPlainOf(const Row& r, const char* col) { return r.isNull(col) ? QStringLiteral("0") : plainText(r.num(col)); }
QString plPlainOf(const Row& r, int col) { return r.isNull(col) ? QStringLiteral("0") : plainText(r.num(col)); }

QString plFixedOf(const Row& r, const char* col, int places) { return fixedText(r.num(col), places); }
QString plFixedOf(const Row& r, int col, int places) { return fixedText(r.num(col), places); }

// The profit and loss query's columns, looked up by name once.
struct PlColumns {
    enum : int { CODE, NAME, EXCHANGE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, BF_QTY, BF_RATE, BF_VALUE, PURQTY,
                 PUR_AVG_RATE, PUR_VALUE, SALEQTY, SALE_AVG_RATE, SALE_VALUE, NET_QTY, AVGRATE, NET_VALUE, CLOSE_RATE,
                 BILL_VALUE, MTM_NOTIONAL, TOTALSTT, NSETAX, STAMP, TAX1, TAX2, TAX3, BROK, CGST, SGST, IGST, UTT, COUNT };
    std::array<int, COUNT> at{};
    explicit PlColumns(const Row& r)
    {
        static const char* const names[COUNT] = {
            "CODE",       "NAME",      "EXCHANGE",      "SYMBOL",     "EXPIRYDATE", "STRIKEPRICE", "OPTIONTYPE",
            "BF_QTY",     "BF_RATE",   "BF_VALUE",      "PURQTY",     "PUR_AVG_RATE", "PUR_VALUE", "SALEQTY",
            "SALE_AVG_RATE", "SALE_VALUE", "NET_QTY",  "AVGRATE",    "NET_VALUE",  "CLOSE_RATE",  "BILL_VALUE",
            "MTM_NOTIONAL", "TOTALSTT", "NSETAX",       "STAMP",      "TAX1",       "TAX2",        "TAX3",
            "BROK",       "CGST",      "SGST",          "IGST",       "UTT"};
        for (int i = 0; i < COUNT; ++i) {
            at[size_t(i)] = r.indexOf(QLatin1String(names[i]));
            if (at[size_t(i)] < 0) throw DbError(QStringLiteral("The profit and loss query has no column %1.").arg(QLatin1String(names[i])));
        }
    }
    int operator[](int c) const { return at[size_t(c)]; }
};

QString plPrinted(const QDateTime& at) { return shortDate(at.date()) + QStringLiteral(" (") + shortTime(at.time()) + QLatin1Char(')'); }

// "Client Net :" and the charge rows of one client, then two empty rows; the totals cleared.
void Clientnet(PlSheet& s, ClientTotals& t, const TaxCaptions& captions, bool fo)
{
    const int vd = fo ? 2 : 4;
    QStringList net(kPlCols - 1);
    net[0] = QStringLiteral("Client Net :");
    net[5] = t.BF_QTY.toText(0);
    net[7] = t.BF_VALUE.toText(vd);
    net[8] = t.PURQTY.toText(0);
    net[10] = t.PUR_VALUE.toText(vd);
    net[11] = t.SALEQTY.toText(0);
    net[13] = t.SALE_VALUE.toText(vd);
    net[14] = t.NET_QTY.toText(0);
    net[16] = t.NET_VALUE.toText(vd);
    net[18] = t.BILL_VALUE.toText(2);
    net[19] = t.MTM_NOTIONAL.toText(2);
    s.addItem(net.join(QLatin1Char('\t')));
    s.bold(s.last(), 1, s.cols - 1);
    s.color(s.last(), s.last(), 1, s.cols - 1, kPlBlue);
    const std::pair<QString, const Decimal8*> lines[] = {
        {QStringLiteral("GROSS Value"), &t.BILL_VALUE}, {QStringLiteral("BROK"), &t.BROK}, {QStringLiteral("STT"), &t.TOTALSTT},
        {QStringLiteral("STAMP Duty"), &t.STAMP},       {QStringLiteral("TRNX TAX"), &t.NSETAX}, {captions.tax1, &t.TAX1},
        {captions.tax2, &t.TAX2},                       {captions.tax3, &t.TAX3},             {QStringLiteral("CGST"), &t.CGST},
        {QStringLiteral("SGST"), &t.SGST},              {QStringLiteral("IGST"), &t.IGST},    {QStringLiteral("UTT"), &t.UTT},
    };
    for (const auto& [text, amount] : lines) s.addItem(text + QLatin1Char('\t') + amount->toText(2) + QStringLiteral("\t\t"));
    s.addItem(QStringLiteral("Net Amount\t") + t.netAmount().toText(2) + QLatin1Char('\t'));  // to the paisa, as the lines above
    s.bold(s.last(), 1, s.cols - 1);
    s.color(s.last() - 11, s.last(), 1, s.cols - 1, kPlBlue);
    t = ClientTotals{};
    s.setRows(s.rowCount() + 2);
}

void plTitle(PlSheet& s, int cols, const QString& text)
{
    s.cols = cols;
    s.fixedRows = 1;
    s.merges.clear();
    s.setRows(0);
    s.setRows(2);
    s.setText(0, 1, text);
    s.bold(0, 1, cols - 1);
    s.mergeCentred(0, 1, cols - 1);
}

}  // namespace

PlSheet plTitleSheet(const PlOptions& o, const QDateTime& at)
{
    PlSheet s;
    plTitle(s, kPlCols,
          QStringLiteral("             P/L  ( Date From  ") + o.from + QStringLiteral(" to ") + o.to + QStringLiteral(" )") +
              QString(53, QLatin1Char(' ')) + QStringLiteral("Print Date:") + plPrinted(at));
    return s;
}

PlSheet confTitleSheet(const PlOptions& o, const QDateTime& at)
{
    PlSheet s;
    plTitle(s, kPlConfCols,
          QStringLiteral("     TRADE CONF. ( Date From  ") + o.from + QStringLiteral(" to ") + o.to + QStringLiteral(" )") +
              QString(53, QLatin1Char(' ')) + QStringLiteral("Print Date:") + plPrinted(at));
    return s;
}

PlSheet showProfitLoss(Session& session, const PlOptions& o, const TaxCaptions& captions, const QDateTime& at)
{
    PlSheet s = plTitleSheet(o, at);
    const bool fo = isFoExchange(o.exchange);
    const PlQuery q = fo ? SHOWDATA(session, o) : SHOWDATA_CURR(session, o);
    const int d = fo ? 2 : 4;
    static const char* const kCaptions[] = {"EXCHANGE",     "SYMBOL",        "EXPIRYDATE", "STRIKEPRICE",  "OPTIONVALUE",
                                            "BF QTY",       "BF Rate",       "BF Value",   "PUR QTY",      "Pur Ayg Rate",
                                            "Pur Value",    "Sale Qty",      "SAle Avg Rate", "Sale Value", "Net Qty",
                                            "Avg Rate",     "Net Value",     "Clos Rate",  "Bill Value",   "MTM Notional"};
    QString captionRow;
    for (const char* c : kCaptions) captionRow += QLatin1String(c) + QLatin1Char('\t');

    Result rs = session.db().query(q.sql, q.binds);
    ClientTotals t;
    QString previous;
    std::optional<PlColumns> cols;
    while (rs.next()) {
        const Row& r = rs.row();
        if (!cols) cols.emplace(r);
        const PlColumns& c = *cols;
        const QString code = r.text(c[PlColumns::CODE]);
        if (code != previous) {
            if (!previous.isEmpty()) Clientnet(s, t, captions, fo);
            s.removeLast();
            s.addItem(QStringLiteral("Client:  ") + code + QStringLiteral("   ") + r.text(c[PlColumns::NAME]) + QLatin1Char('\t'));
            s.bold(s.last(), 1, s.cols - 1);
            s.mergeCentred(s.last(), 1, s.cols - 1);
            s.addItem(captionRow);
            s.bold(s.last(), 1, s.cols - 1);
        }
        const QDate expiry = r.date(c[PlColumns::EXPIRYDATE]);
        const QStringList cells{
            r.text(c[PlColumns::EXCHANGE]),
            r.text(c[PlColumns::SYMBOL]),
            r.isNull(c[PlColumns::EXPIRYDATE]) ? QStringLiteral("0") : expiry.toString(QStringLiteral("dd/MM/yyyy")),
            plPlainOf(r, c[PlColumns::STRIKEPRICE]),
            r.isNull(c[PlColumns::OPTIONTYPE]) ? QStringLiteral("0") : r.text(c[PlColumns::OPTIONTYPE]),
            plPlainOf(r, c[PlColumns::BF_QTY]),
            plFixedOf(r, c[PlColumns::BF_RATE], d),
            plFixedOf(r, c[PlColumns::BF_VALUE], d),
            plPlainOf(r, c[PlColumns::PURQTY]),
            plFixedOf(r, c[PlColumns::PUR_AVG_RATE], d),
            plFixedOf(r, c[PlColumns::PUR_VALUE], d),
            plPlainOf(r, c[PlColumns::SALEQTY]),
            plFixedOf(r, c[PlColumns::SALE_AVG_RATE], d),
            plFixedOf(r, c[PlColumns::SALE_VALUE], d),
            plPlainOf(r, c[PlColumns::NET_QTY]),
            plFixedOf(r, c[PlColumns::AVGRATE], d),
            plFixedOf(r, c[PlColumns::NET_VALUE], d),
            plFixedOf(r, c[PlColumns::CLOSE_RATE], d),
            plFixedOf(r, c[PlColumns::BILL_VALUE], 2),
            plFixedOf(r, c[PlColumns::MTM_NOTIONAL], 2),
        };
        s.addCells(cells);
        previous = code;
        ++s.listed;
        t.BF_QTY += plDec(r, c[PlColumns::BF_QTY]);
        t.BF_VALUE += plDec(r, c[PlColumns::BF_VALUE]);
        t.PURQTY += plDec(r, c[PlColumns::PURQTY]);
        t.PUR_VALUE += plDec(r, c[PlColumns::PUR_VALUE]);
        t.SALEQTY += plDec(r, c[PlColumns::SALEQTY]);
        t.SALE_VALUE += plDec(r, c[PlColumns::SALE_VALUE]);
        t.NET_QTY += plDec(r, c[PlColumns::NET_QTY]);
        t.NET_VALUE += plDec(r, c[PlColumns::NET_VALUE]);
        t.BILL_VALUE += plDec(r, c[PlColumns::BILL_VALUE]);
        t.MTM_NOTIONAL += plDec(r, c[PlColumns::MTM_NOTIONAL]);
        t.TOTALSTT = plDec(r, c[PlColumns::TOTALSTT]);
        t.NSETAX = plDec(r, c[PlColumns::NSETAX]);
        t.STAMP = plDec(r, c[PlColumns::STAMP]);
        t.TAX1 = plDec(r, c[PlColumns::TAX1]);
        t.TAX2 = plDec(r, c[PlColumns::TAX2]);
        t.TAX3 = plDec(r, c[PlColumns::TAX3]);
        t.BROK = plDec(r, c[PlColumns::BROK]);
        t.CGST = plDec(r, c[PlColumns::CGST]);
        t.SGST = plDec(r, c[PlColumns::SGST]);
        t.IGST = plDec(r, c[PlColumns::IGST]);
        t.UTT = plDec(r, c[PlColumns::UTT]);
        t.GST = t.SGST + t.CGST + t.IGST + t.UTT;
    }
    Clientnet(s, t, captions, fo);
    for (int c = 1; c < s.cols; ++c) s.autoFitCols.push_back(c);
    return s;
}

PlSheet ShowConfirmation(Session& session, const PlOptions& o, const QDateTime& at)
{
    PlSheet s = confTitleSheet(o, at);
    const PlQuery q = CONF(session, o);
    Result rs = session.db().query(q.sql, q.binds);
    Decimal8 netQty, brok, stt, stamp, trxn, sebi, oth, gst;
    QString previous;
    const auto clientNet = [&] {
        QStringList net(kPlConfCols - 1);
        net[0] = QStringLiteral("Client Net :");
        net[7] = netQty.toText(0);
        s.addItem(net.join(QLatin1Char('\t')));
        s.bold(s.last(), 1, s.cols - 1);
        const std::pair<const char*, Decimal8*> lines[] = {{"BROK", &brok},     {"STT", &stt},          {"STAMP Duty", &stamp},
                                                           {"TRNX TAX", &trxn}, {"SEBI FEE", &sebi},    {"OTH CHRG", &oth},
                                                           {"TOTAL GST", &gst}};
        for (const auto& [text, amount] : lines) s.addItem(QLatin1String(text) + QLatin1Char('\t') + amount->toText(2));
        s.color(s.last() - 7, s.last(), 1, s.cols - 1, kPlBlue);
        netQty = brok = stt = stamp = trxn = sebi = oth = gst = Decimal8{};
        s.setRows(s.rowCount() + 2);
    };
    while (rs.next()) {
        const Row& r = rs.row();
        const QString code = r.text("CLIENTCODE");
        if (code != previous) {
            if (!previous.isEmpty()) clientNet();
            s.removeLast();
            s.addItem(QStringLiteral("Client:  ") + code + QStringLiteral("   ") + r.text("PAR_NAME"));
            s.bold(s.last(), 1, s.cols - 1);
            s.mergeCentred(s.last(), 1, s.cols - 1);
            s.addItem(QStringLiteral("EXCHANGE\tTRADE_DATE\tSYMBOL\tEXPIRYDATE\tSTRIKEPRICE\tOPTIONTYPE\tBUY SELL\tQTY\tRATE"));
            s.bold(s.last(), 1, s.cols - 1);
        }
        const QStringList cells{
            r.text("EXCH"),
            r.isNull("TRADE_DATE") ? QString() : shortDate(r.date("TRADE_DATE")),
            r.text("SYMBOL"),
            r.isNull("EXPIRYDATE") ? QStringLiteral("0") : shortDate(r.date("EXPIRYDATE")),
            plPlainOf(r, "STRIKEPRICE"),
            r.isNull("OPTIONTYPE") ? QStringLiteral("0") : r.text("OPTIONTYPE"),
            r.text("BS_FLAG"),
            plPlainOf(r, "QTY"),
            plFixedOf(r, "AVG", 2),
        };
        s.addItem(cells.join(QLatin1Char('\t')));
        previous = code;
        ++s.listed;
        netQty += plDec(r, "QTY");
        brok += plDec(r, "BROK");
        stt = plDec(r, "STT");
        stamp = plDec(r, "STAMP");
        trxn = plDec(r, "TRXNTAX");
        sebi = plDec(r, "SEBIFEE");
        oth = plDec(r, "OTHCHRG");
        gst = plDec(r, "TOTGST");
    }
    clientNet();
    for (int c = 1; c < s.cols; ++c) s.autoFitCols.push_back(c);
    return s;
}

PlSheet showReport(Session& session, const PlOptions& options, const TaxCaptions& captions, const QDateTime& printed)
{
    // Open positions are valued at the closing prices: without their date they would count at 0.
    if (!options.confirmation && options.closeDate.isEmpty())
        throw PlValidate(QStringLiteral("Clos. Price Date is empty: there are no closing prices on or before the To date."));
    return options.confirmation ? ShowConfirmation(session, options, printed) : showProfitLoss(session, options, captions, printed);
}

QString plExportPath(Session& session, const QString& from, bool confirmation)
{
    QString name = from;
    name.remove(QLatin1Char('-'));
    return safeFilePath(session.programFolder(),
                        (confirmation ? QStringLiteral("CONFDetail") : QStringLiteral("PLDetail")) + name + QStringLiteral(".xlsx"));
}

}  // namespace tamvex::gains
