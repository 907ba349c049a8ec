#include "platform/ui/ReportLayout.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstring>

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

QStringView rtrimmed(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
    return QStringView(s).left(n);
}

QString centred(const QString& text, int width)
{
    const int left = std::max(0, int(width - text.size()) / 2);
    return QString(left, QLatin1Char(' ')) + text;
}

struct Col {
    int source = -1;  // data index; -1: no data
    ReportColumn def;
    ReportAggregate agg = ReportAggregate::None;
    int reset = -1;  // running: the group level whose start restarts the sum
};

// A body line before it is cut into bands: the texts of a detail or totals line per
// column, the others as text.
struct Logical {
    ReportLine::Kind kind;
    QString text;                // non-column lines; the label of a totals line
    std::vector<QString> cells;  // per column, fitted; empty: not a column line
    QChar rule;                  // rules: the character under the aggregated columns
    bool newPage = false;
};

// A "{FIELD}" part of a group heading line.
struct Template {
    QString text;
    std::vector<std::pair<qsizetype, qsizetype>> spans;  // position and length of each "{FIELD}"
    std::vector<int> sources;
    std::vector<QString> formats;
};

// A text cut into lines of at most `width` characters, at blanks where it can; width <= 0:
// as it is.
QStringList wrapped(const QString& text, int width)
{
    if (width <= 0 || text.size() <= width) return {rtrim(text)};
    QStringList out;
    QString line;
    for (QString word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        while (word.size() > width) {
            if (!line.isEmpty()) out << line;
            line.clear();
            out << word.left(width);
            word.remove(0, width);
        }
        if (word.isEmpty()) continue;
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            out << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty() || out.isEmpty()) out << line;
    return out;
}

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

std::vector<std::vector<int>> ReportLayout::columnBands(const std::vector<ReportColumn>& columns, int width)
{
    const int n = int(columns.size());
    auto w = [&](int i) { return std::max(columns[size_t(i)].width, 1); };
    int total = -1, keysWidth = -1;
    std::vector<int> keys;
    for (int i = 0; i < n; ++i) {
        total += w(i) + 1;
        if (columns[size_t(i)].key) {
            keys.push_back(i);
            keysWidth += w(i) + 1;
        }
    }
    std::vector<int> all(size_t(n), 0);
    for (int i = 0; i < n; ++i) all[size_t(i)] = i;
    if (width <= 0 || total <= width) return {all};
    // Keys that take more than half the line are not repeated.
    if (2 * keysWidth > width) {
        keys.clear();
        keysWidth = -1;
    }
    std::vector<std::vector<int>> bands;
    std::vector<int> band = keys;
    int used = keysWidth;
    bool any = false;  // the band holds a column other than the keys
    for (int i = 0; i < n; ++i) {
        if (std::find(keys.begin(), keys.end(), i) != keys.end()) continue;
        if (any && used + 1 + w(i) > width) {
            bands.push_back(band);
            band = keys;
            used = keysWidth;
        }
        band.push_back(i);
        used += w(i) + 1;
        any = true;
    }
    if (any || bands.empty()) bands.push_back(band);
    for (auto& b : bands) std::sort(b.begin(), b.end());
    return bands;
}

ReportLayout::ReportLayout(const Report& report, int bandWidth) : title_(report.title), headings_(report.headerLines)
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

    const size_t G = report.groups.size();
    std::vector<Col> cols;
    for (size_t i = 0; i < report.columns.size(); ++i) {
        Col c;
        c.def = report.columns[i];
        c.def.width = std::max(c.def.width, 1);
        c.source = resolve(c.def.field, int(i), QStringLiteral("column"));
        c.agg = c.def.aggregateKind();
        c.reset = G == 0 ? -1 : c.def.runningReset < 0 ? int(G) - 1 : std::min(c.def.runningReset, int(G) - 1);
        cols.push_back(c);
    }

    // A value is shown with the format of the column that shows the same field.
    auto formatOf = [&](int src) {
        QString f;
        for (const Col& c : cols)
            if (c.source == src && src >= 0 && !c.def.running) f = c.def.format;
        return f;
    };
    std::vector<int> groupSource;
    for (const ReportGroup& g : report.groups) groupSource.push_back(resolve(g.field, -1, QStringLiteral("group")));
    std::vector<QString> groupFormat;
    for (int src : groupSource) groupFormat.push_back(formatOf(src));

    static const QRegularExpression fieldRef(QStringLiteral("\\{([^{}]+)\\}"));
    std::vector<std::vector<Template>> blocks(G);
    for (size_t l = 0; l < G; ++l)
        for (const QString& line : report.groups[l].headerBlock) {
            Template t;
            t.text = line;
            for (auto it = fieldRef.globalMatch(line); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const int src = resolve(m.captured(1).trimmed(), -1, QStringLiteral("group heading field"));
                t.spans.push_back({m.capturedStart(), m.capturedLength()});
                t.sources.push_back(src);
                t.formats.push_back(formatOf(src));
            }
            blocks[l].push_back(std::move(t));
        }

    int firstTotal = -1;
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i].agg != ReportAggregate::None) {
            firstTotal = int(i);
            break;
        }

    // The bands, and each line made into every band's text as soon as it is final.
    const std::vector<std::vector<int>> bandColumns = columnBands(report.columns, bandWidth);
    struct Place {
        std::vector<int> offset;  // per column: its first character in the band; -1: not in it
        int firstAgg = -1;
    };
    std::vector<Place> places;
    for (const std::vector<int>& columns : bandColumns) {
        Band b;
        Place pl;
        b.columns = columns;
        pl.offset.assign(cols.size(), -1);
        int at = 0;
        for (int i : columns) {
            pl.offset[size_t(i)] = at;
            at += cols[size_t(i)].def.width + 1;
        }
        b.width = std::max(at - 1, 0);
        for (int i : columns)
            if (cols[size_t(i)].agg != ReportAggregate::None) {
                pl.firstAgg = i;
                break;
            }
        QString caps, ruleText;
        for (int i : columns) {
            const Col& c = cols[size_t(i)];
            if (pl.offset[size_t(i)] > 0) {
                caps += QLatin1Char(' ');
                ruleText += QLatin1Char(' ');
            }
            caps += fit(c.def.caption, c.def.width, c.def.alignment, false);
            ruleText += QString(c.def.width, QLatin1Char('-'));
        }
        b.captions = rtrim(caps);
        b.captionRule = ruleText;
        bands_.push_back(std::move(b));
        places.push_back(std::move(pl));
    }
    QString lineText;
    auto makeLine = [&](const Logical& line) {
        for (size_t bi = 0; bi < bands_.size(); ++bi) {
            Band& b = bands_[bi];
            const std::vector<int>& columns = b.columns;
            const std::vector<int>& offset = places[bi].offset;
            const int firstAgg = places[bi].firstAgg;
            bool newPage = line.newPage;
            if (!line.rule.isNull()) {
                lineText = QString(b.width, QLatin1Char(' '));
                for (int i : columns)
                    if (cols[size_t(i)].agg != ReportAggregate::None)
                        lineText.replace(offset[size_t(i)], cols[size_t(i)].def.width,
                                         QString(cols[size_t(i)].def.width, line.rule));
            } else if (line.cells.empty()) {
                lineText = line.text;
            } else if (line.kind == Kind::Detail) {
                lineText.resize(0);
                for (int i : columns) {
                    if (offset[size_t(i)] > 0) lineText += QLatin1Char(' ');
                    lineText += line.cells[size_t(i)];
                }
            } else {
                lineText = QString(b.width, QLatin1Char(' '));
                for (int i : columns)
                    if (!line.cells[size_t(i)].isEmpty())
                        lineText.replace(offset[size_t(i)], cols[size_t(i)].def.width, line.cells[size_t(i)]);
                if (firstAgg < 0) {
                    lineText = line.text.left(b.width);
                } else if (offset[size_t(firstAgg)] > 0) {
                    const int room = offset[size_t(firstAgg)] - 1;
                    if (line.text.size() > room) {
                        // a label longer than the room before the totals stands on a line of its own
                        b.add(line.kind, rtrimmed(line.text), newPage);
                        newPage = false;
                    } else {
                        lineText.replace(0, room, line.text.leftJustified(room, QLatin1Char(' ')));
                    }
                }
            }
            b.add(line.kind, rtrimmed(lineText), newPage);
        }
    };
    // Lines not yet made into text: those of the row at hand, and blank lines that may end the body.
    std::vector<Logical> lines;
    size_t made = 0;
    Kind lastMade = Kind::Blank;
    auto flush = [&]() {
        size_t n = lines.size();
        while (n > 0 && lines[n - 1].kind == Kind::Blank) --n;
        for (size_t i = 0; i < n; ++i) makeLine(lines[i]);
        if (n > 0) lastMade = lines[n - 1].kind;
        made += n;
        lines.erase(lines.begin(), lines.begin() + qsizetype(n));
    };
    auto push = [&](Kind k, const QString& text) {
        if (k == Kind::Blank && (lines.empty() ? made == 0 || lastMade == Kind::Blank : lines.back().kind == Kind::Blank))
            return;
        lines.push_back({k, text, {}, QChar(), false});
    };
    auto totals = [&](Kind k, const QString& label, const std::vector<long double>& sums) {
        Logical line{k, label, std::vector<QString>(cols.size()), QChar(), false};
        for (size_t i = 0; i < cols.size(); ++i) {
            const Col& c = cols[i];
            if (c.agg == ReportAggregate::None) continue;
            const QString fmt = formatKind(c.def.format) == FormatKind::Number ? c.def.format : QStringLiteral("0.00");
            line.cells[i] = fit(formatNumber(double(sums[i]), fmt), c.def.width, Qt::AlignRight, true);
        }
        if (firstTotal == 0) {
            push(k, label);
            line.text.clear();
        }
        lines.push_back(std::move(line));
    };
    auto rule = [&](Kind k, QChar ch) { lines.push_back({k, QString(), {}, ch, false}); };

    std::vector<std::vector<long double>> groupSums(G, std::vector<long double>(cols.size(), 0));
    std::vector<long double> grand(cols.size(), 0);
    std::vector<long double> running(cols.size(), 0);
    std::vector<QString> keys(G), shown(G);
    bool first = true;

    auto closeLevel = [&](size_t level) {
        if (level + 1 == G)
            for (size_t i = 0; i < cols.size(); ++i)
                if (cols[i].agg == ReportAggregate::SumOfLast) {
                    for (size_t l = 0; l < level; ++l) groupSums[l][i] += groupSums[level][i];
                    grand[i] += groupSums[level][i];
                }
        if (firstTotal >= 0) {
            rule(Kind::SubtotalRule, QLatin1Char('-'));
            totals(Kind::Subtotal, QStringLiteral("Total %1 : %2").arg(report.groups[level].caption, shown[level]),
                   groupSums[level]);
        }
        push(Kind::Blank, QString());
    };

    for (int row = 0; row < report.rowCount(); ++row) {
        flush();
        auto value = [&](int src) { return report.value(row, src); };
        size_t change = G;
        for (size_t l = 0; l < G; ++l) {
            const QString k = valueText(value(groupSource[l]), QString());
            if (first || k != keys[l]) {
                change = std::min(change, l);
            }
        }
        if (!first)
            for (size_t l = G; l-- > change;) closeLevel(l);
        bool breakPage = false;
        for (size_t l = change; l < G; ++l) breakPage = breakPage || report.groups[l].newPage;
        breakPage = breakPage && !first;
        const size_t headed = lines.size();  // the first heading line of the new groups
        for (size_t l = change; l < G; ++l) {
            const QVariant v = value(groupSource[l]);
            keys[l] = valueText(v, QString());
            shown[l] = valueText(v, groupFormat[l]);
            std::fill(groupSums[l].begin(), groupSums[l].end(), 0.0L);
            const QString indent(int(l) * 2, QLatin1Char(' '));
            if (blocks[l].empty()) {
                push(Kind::GroupHeader, indent + QStringLiteral("%1 : %2").arg(report.groups[l].caption, shown[l]));
            } else {
                for (const Template& t : blocks[l]) {
                    QString text = t.text;
                    for (size_t k = t.spans.size(); k-- > 0;)
                        text.replace(t.spans[k].first, t.spans[k].second, valueText(value(t.sources[k]), t.formats[k]));
                    lines.push_back({Kind::GroupBlock, indent + text, {}, QChar(), false});
                }
            }
        }
        if (breakPage && headed < lines.size()) lines[headed].newPage = true;
        for (size_t i = 0; i < cols.size(); ++i)
            if (cols[i].def.running && int(change) <= cols[i].reset) running[i] = 0;
        first = false;

        Logical line{Kind::Detail, QString(), std::vector<QString>(cols.size()), QChar(), false};
        for (size_t i = 0; i < cols.size(); ++i) {
            const Col& c = cols[i];
            QVariant v = value(c.source);
            if (c.def.running) {
                running[i] += numberOf(v);
                v = double(running[i]);
            }
            const bool number = isNumber(v) || (formatKind(c.def.format) == FormatKind::Number &&
                                                !v.isNull() && parseNumber(v.toString()).has_value());
            line.cells[i] = fit(valueText(v, c.def.format), c.def.width, c.def.alignment, number);
            if (c.agg == ReportAggregate::None) continue;
            const long double n = c.def.running ? running[i] : numberOf(v);
            switch (c.agg) {
            case ReportAggregate::Sum:
                grand[i] += n;
                for (size_t l = 0; l < G; ++l) groupSums[l][i] += n;
                break;
            case ReportAggregate::Last:
                grand[i] = n;
                for (size_t l = 0; l < G; ++l) groupSums[l][i] = n;
                break;
            case ReportAggregate::SumOfLast:
                if (G == 0) grand[i] = n;
                else groupSums[G - 1][i] = n;
                break;
            case ReportAggregate::None:
                break;
            }
        }
        lines.push_back(std::move(line));
    }
    if (!first)
        for (size_t l = G; l-- > 0;) closeLevel(l);
    if (report.grandTotal && firstTotal >= 0) {
        rule(Kind::GrandTotalRule, QLatin1Char('='));
        totals(Kind::GrandTotal, report.grandTotalCaption, grand);
    }
    if (!report.footerLines.isEmpty()) {
        int narrowest = 0;
        for (const std::vector<int>& columns : bandColumns) {
            int w = -1;
            for (int i : columns) w += cols[size_t(i)].def.width + 1;
            if (w > 0 && (narrowest == 0 || w < narrowest)) narrowest = w;
        }
        static const QRegularExpression lineEnd(QStringLiteral("\\r\\n|\\r|\\n"));
        push(Kind::Blank, QString());
        for (const QString& footer : report.footerLines)
            for (const QString& part : footer.split(lineEnd))
                for (const QString& line : wrapped(part, narrowest)) lines.push_back({Kind::Footer, line, {}, QChar(), false});
    }
    while (!lines.empty() && (lines.back().kind == Kind::Blank || (lines.back().kind == Kind::Footer && lines.back().text.isEmpty())))
        lines.pop_back();

    for (const Logical& line : lines) makeLine(line);
}

int ReportLayout::width(int band) const { return bands_[size_t(band)].width; }

// Latin-1 lines are kept with each run of three blanks or more as '\x01' and its length,
// unless they hold a control character.
void ReportLayout::Band::add(ReportLine::Kind kind, QStringView text, bool newPage)
{
    bool narrow = true, packed = true;
    for (QChar c : text) {
        if (c.unicode() > 0xff) {
            narrow = false;
            break;
        }
        if (c.unicode() < 0x20) packed = false;
    }
    Entry e{0, 0, quint8(kind), newPage, !narrow, narrow && packed};
    const char* bytes = nullptr;
    if (narrow) {
        scratch.resize(0);
        for (qsizetype i = 0; i < text.size();) {
            const char c = char(text[i].unicode());
            qsizetype run = 1;
            if (c == ' ' && e.packed)
                while (i + run < text.size() && run < 255 && text[i + run] == QLatin1Char(' ')) ++run;
            if (run >= 3) {
                scratch.append('\x01');
                scratch.append(char(run));
            } else {
                scratch.append(c);
                run = 1;
            }
            i += run;
        }
        e.length = quint32(scratch.size());
        bytes = scratch.constData();
    } else {
        e.length = quint32(text.size());
    }
    if (lastOfKind.size() <= size_t(kind)) lastOfKind.resize(size_t(kind) + 1, Entry{0, 0, 0, false, false, false});
    Entry& last = lastOfKind[size_t(kind)];
    if (kind != Kind::Detail && e.length > 0 && last.length == e.length && last.wide == e.wide && last.packed == e.packed) {
        const bool same = narrow ? std::memcmp(latin1.constData() + last.offset, bytes, e.length) == 0
                                 : QStringView(utf16.data() + last.offset, text.size()) == text;
        if (same) {
            e.offset = last.offset;
            lines.push_back(e);
            return;
        }
    }
    if (narrow) {
        e.offset = quint64(latin1.size());
        latin1.append(bytes, e.length);
    } else {
        e.offset = utf16.size();
        utf16.insert(utf16.end(), text.utf16(), text.utf16() + text.size());
    }
    if (kind != Kind::Detail) last = e;
    lines.push_back(e);
}

QString ReportLayout::lineText(int band, size_t i) const
{
    const Band& b = bands_[size_t(band)];
    const Band::Entry& e = b.lines[i];
    if (e.wide) return QString(reinterpret_cast<const QChar*>(b.utf16.data() + e.offset), qsizetype(e.length));
    const char* at = b.latin1.constData() + e.offset;
    if (!e.packed) return QString::fromLatin1(at, qsizetype(e.length));
    qsizetype n = 0;
    for (quint32 k = 0; k < e.length; ++k, ++n)
        if (at[k] == '\x01') n += quint8(at[++k]) - 1;
    QString out(n, Qt::Uninitialized);
    QChar* to = out.data();
    for (quint32 k = 0; k < e.length; ++k) {
        if (at[k] == '\x01') {
            for (int r = quint8(at[++k]); r > 0; --r) *to++ = QLatin1Char(' ');
        } else {
            *to++ = QLatin1Char(at[k]);
        }
    }
    return out;
}

ReportLine ReportLayout::line(int band, size_t i) const
{
    const Band::Entry& e = bands_[size_t(band)].lines[i];
    return {Kind(e.kind), lineText(band, i), e.newPage};
}

size_t ReportLayout::lineCount(int band) const { return bands_[size_t(band)].lines.size(); }

int ReportLayout::pageHeaderLines() const { return int(headings_.size()) + 4; }

std::vector<ReportLine> ReportLayout::pageHeader(int page, int lineWidth, int band) const
{
    const Band& b = bands_[size_t(band)];
    const int w = std::min(lineWidth, std::max(b.width, 1));
    std::vector<ReportLine> out;
    out.push_back({Kind::Title, centred(title_, w)});
    for (const QString& h : headings_) out.push_back({Kind::Heading, centred(h, w)});
    const QString pageText = QStringLiteral("Page %1").arg(page);
    out.push_back({Kind::PageNumber, pageText.rightJustified(std::max(w, int(pageText.size())), QLatin1Char(' '))});
    out.push_back({Kind::Captions, b.captions});
    out.push_back({Kind::CaptionRule, b.captionRule});
    return out;
}

std::vector<ReportPage> ReportLayout::paginate(int linesPerPage) const
{
    auto keepWithNext = [](Kind k) {
        return k == Kind::GroupHeader || k == Kind::GroupBlock || k == Kind::SubtotalRule || k == Kind::GrandTotalRule;
    };
    const std::vector<Band::Entry>& body = bands_.front().lines;
    const int cap = std::max(1, linesPerPage - pageHeaderLines());
    const int n = int(body.size());
    std::vector<ReportPage> pages;
    int i = 0;
    while (i < n) {
        if (!pages.empty())
            while (i < n && Kind(body[size_t(i)].kind) == Kind::Blank) ++i;
        if (i >= n) break;
        int end = std::min(i + cap, n);
        bool forced = false;
        for (int k = i + 1; k < end; ++k)
            if (body[size_t(k)].newPage) {
                end = k;
                forced = true;
                break;
            }
        if (!forced && end < n && !body[size_t(end)].newPage) {
            int e = end;
            while (e > i + 1 && keepWithNext(Kind(body[size_t(e - 1)].kind))) --e;
            if (!keepWithNext(Kind(body[size_t(e - 1)].kind))) end = e;
        }
        pages.push_back({i, end});
        i = end;
    }
    if (pages.empty()) pages.push_back({0, 0});
    return pages;
}

}  // namespace tamvex
