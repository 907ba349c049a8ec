#include "platform/ui/ReportLayout.h"

#include <algorithm>

#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Report.h"

namespace tamvex {

namespace {

using Kind = ReportLine::Kind;

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
        return true;
    default:
        return false;
    }
}

QString valueText(const QVariant& v, const QString& format)
{
    if (v.isNull()) return {};
    const FormatKind kind = formatKind(format);
    if (const auto d = dateOf(v)) return d->toString(kind == FormatKind::Date ? format : QStringLiteral("dd-MM-yyyy"));
    if (isNumber(v))
        return formatNumber(v.toDouble(), kind == FormatKind::Number ? format : QStringLiteral("0.##########"));
    return formatText(v.toString(), format);
}

double numberOf(const QVariant& v)
{
    if (v.isNull()) return 0;
    if (isNumber(v)) return v.toDouble();
    return parseNumber(v.toString()).value_or(0);
}

// Text fitted into a column: cut when too long, a number that does not fit as "###".
QString fit(const QString& text, int width, Qt::Alignment align, bool number)
{
    if (width <= 0) return {};
    if (text.size() > width) return number ? QString(width, QLatin1Char('#')) : text.left(width);
    if (align & Qt::AlignRight) return text.rightJustified(width, QLatin1Char(' '));
    if (align & Qt::AlignHCenter) {
        const int left = int(width - text.size()) / 2;
        return QString(left, QLatin1Char(' ')) + text.leftJustified(width - left, QLatin1Char(' '));
    }
    return text.leftJustified(width, QLatin1Char(' '));
}

QString rtrim(QString s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
    s.truncate(n);
    return s;
}

QString centred(const QString& text, int width)
{
    const int left = std::max(0, int(width - text.size()) / 2);
    return QString(left, QLatin1Char(' ')) + text;
}

struct Col {
    int source = -1;  // data index; -1: no data
    int offset = 0;
    ReportColumn def;
};

}  // namespace

bool ReportLine::bold() const
{
    switch (kind) {
    case Kind::Title:
    case Kind::Captions:
    case Kind::GroupHeader:
    case Kind::Subtotal:
    case Kind::GrandTotal:
        return true;
    default:
        return false;
    }
}

ReportLayout::ReportLayout(const Report& report) : title_(report.title), headings_(report.headerLines)
{
    const bool haveFields = !report.fields().isEmpty();
    auto resolve = [&](const QString& field, int position, const QString& what) {
        const int i = field.isEmpty() ? position : report.fieldIndex(field);
        if (i < 0 || i >= report.fields().size()) {
            if (haveFields)
                throw ReportError(QStringLiteral("The report's %1 \"%2\" is not a field of its data.")
                                      .arg(what, field.isEmpty() ? QString::number(position + 1) : field));
            return -1;
        }
        return i;
    };

    std::vector<Col> cols;
    int offset = 0;
    for (size_t i = 0; i < report.columns.size(); ++i) {
        Col c;
        c.def = report.columns[i];
        c.def.width = std::max(c.def.width, 1);
        c.source = resolve(c.def.field, int(i), QStringLiteral("column"));
        c.offset = offset;
        offset += c.def.width + 1;
        cols.push_back(c);
    }
    width_ = std::max(offset - 1, 0);

    std::vector<int> groupSource;
    for (const ReportGroup& g : report.groups) groupSource.push_back(resolve(g.field, -1, QStringLiteral("group")));
    // A group value is shown with the format of the column that shows the same field.
    std::vector<QString> groupFormat;
    for (int src : groupSource) {
        QString f;
        for (const Col& c : cols)
            if (c.source == src && src >= 0) f = c.def.format;
        groupFormat.push_back(f);
    }

    // Captions and their rule.
    {
        QString caps, rule;
        for (const Col& c : cols) {
            if (c.offset > 0) {
                caps += QLatin1Char(' ');
                rule += QLatin1Char(' ');
            }
            caps += fit(c.def.caption, c.def.width, c.def.alignment, false);
            rule += QString(c.def.width, QLatin1Char('-'));
        }
        captions_ = rtrim(caps);
        captionRule_ = rule;
    }

    int firstTotal = -1;
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i].def.total) {
            firstTotal = int(i);
            break;
        }

    auto push = [&](Kind k, const QString& text) {
        if (k == Kind::Blank && (body_.empty() || body_.back().kind == Kind::Blank)) return;
        body_.push_back({k, rtrim(text)});
    };
    auto ruleLine = [&](QChar ch) {
        QString s(width_, QLatin1Char(' '));
        for (const Col& c : cols)
            if (c.def.total)
                for (int k = 0; k < c.def.width; ++k) s[c.offset + k] = ch;
        return s;
    };
    auto totalsLine = [&](const QString& label, const std::vector<long double>& sums) {
        QString s(width_, QLatin1Char(' '));
        for (size_t i = 0; i < cols.size(); ++i) {
            const Col& c = cols[i];
            if (!c.def.total) continue;
            const QString fmt = formatKind(c.def.format) == FormatKind::Number ? c.def.format : QStringLiteral("0.00");
            const QString t = fit(formatNumber(double(sums[i]), fmt), c.def.width, Qt::AlignRight, true);
            s.replace(c.offset, c.def.width, t);
        }
        if (firstTotal > 0) {
            const int room = cols[size_t(firstTotal)].offset - 1;
            s.replace(0, room, label.left(room).leftJustified(room, QLatin1Char(' ')));
            return std::vector<QString>{s};
        }
        return std::vector<QString>{label, s};
    };

    const size_t G = report.groups.size();
    std::vector<std::vector<long double>> groupSums(G, std::vector<long double>(cols.size(), 0));
    std::vector<long double> grand(cols.size(), 0);
    std::vector<QString> keys(G), shown(G);
    bool first = true;

    auto closeLevel = [&](size_t level) {
        if (firstTotal >= 0) {
            push(Kind::SubtotalRule, ruleLine(QLatin1Char('-')));
            const QString label = QStringLiteral("Total %1 : %2").arg(report.groups[level].caption, shown[level]);
            for (const QString& line : totalsLine(label, groupSums[level])) push(Kind::Subtotal, line);
        }
        push(Kind::Blank, QString());
    };

    for (const QVariantList& row : report.rows()) {
        auto value = [&](int src) { return src >= 0 && src < row.size() ? row[src] : QVariant(); };
        size_t change = G;
        for (size_t l = 0; l < G; ++l) {
            const QString k = valueText(value(groupSource[l]), QString());
            if (first || k != keys[l]) {
                change = std::min(change, l);
            }
        }
        if (!first)
            for (size_t l = G; l-- > change;) closeLevel(l);
        for (size_t l = change; l < G; ++l) {
            const QVariant v = value(groupSource[l]);
            keys[l] = valueText(v, QString());
            shown[l] = valueText(v, groupFormat[l]);
            std::fill(groupSums[l].begin(), groupSums[l].end(), 0.0L);
            push(Kind::GroupHeader,
                 QString(int(l) * 2, QLatin1Char(' ')) + QStringLiteral("%1 : %2").arg(report.groups[l].caption, shown[l]));
        }
        first = false;

        QString line;
        line.reserve(width_);
        for (size_t i = 0; i < cols.size(); ++i) {
            const Col& c = cols[i];
            const QVariant v = value(c.source);
            const bool number = isNumber(v) || (formatKind(c.def.format) == FormatKind::Number &&
                                                !v.isNull() && parseNumber(v.toString()).has_value());
            if (i) line += QLatin1Char(' ');
            line += fit(valueText(v, c.def.format), c.def.width, c.def.alignment, number);
            if (c.def.total) {
                const long double n = numberOf(v);
                grand[i] += n;
                for (size_t l = 0; l < G; ++l) groupSums[l][i] += n;
            }
        }
        push(Kind::Detail, line);
    }
    if (!first)
        for (size_t l = G; l-- > 0;) closeLevel(l);
    if (report.grandTotal && firstTotal >= 0) {
        push(Kind::GrandTotalRule, ruleLine(QLatin1Char('=')));
        for (const QString& line : totalsLine(report.grandTotalCaption, grand)) push(Kind::GrandTotal, line);
    }
    while (!body_.empty() && body_.back().kind == Kind::Blank) body_.pop_back();
}

int ReportLayout::pageHeaderLines() const { return int(headings_.size()) + 4; }

std::vector<ReportLine> ReportLayout::pageHeader(int page, int lineWidth) const
{
    const int w = std::min(lineWidth, std::max(width_, 1));
    std::vector<ReportLine> out;
    out.push_back({Kind::Title, centred(title_, w)});
    for (const QString& h : headings_) out.push_back({Kind::Heading, centred(h, w)});
    const QString pageText = QStringLiteral("Page %1").arg(page);
    out.push_back({Kind::PageNumber, pageText.rightJustified(std::max(w, int(pageText.size())), QLatin1Char(' '))});
    out.push_back({Kind::Captions, captions_});
    out.push_back({Kind::CaptionRule, captionRule_});
    return out;
}

std::vector<ReportPage> ReportLayout::paginate(int linesPerPage) const
{
    auto keepWithNext = [](Kind k) {
        return k == Kind::GroupHeader || k == Kind::SubtotalRule || k == Kind::GrandTotalRule;
    };
    const int cap = std::max(1, linesPerPage - pageHeaderLines());
    const int n = int(body_.size());
    std::vector<ReportPage> pages;
    int i = 0;
    while (i < n) {
        if (!pages.empty())
            while (i < n && body_[size_t(i)].kind == Kind::Blank) ++i;
        if (i >= n) break;
        int end = std::min(i + cap, n);
        if (end < n) {
            int e = end;
            while (e > i + 1 && keepWithNext(body_[size_t(e - 1)].kind)) --e;
            if (!keepWithNext(body_[size_t(e - 1)].kind)) end = e;
        }
        pages.push_back({i, end});
        i = end;
    }
    if (pages.empty()) pages.push_back({0, 0});
    return pages;
}

}  // namespace tamvex
