#include "platform/io/WorkbookTemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <charconv>
#include <functional>
#include <climits>
#include <cmath>
#include <map>
#include <set>

#include "platform/io/XlsxPackage.h"

namespace tamvex {

namespace {

// Start of the tag that ends at `end` (no '<' can stand inside a tag).
qsizetype tagStart(const QString& src, qsizetype end) { return src.lastIndexOf(QLatin1Char('<'), end - 1); }

// An element of a small part (workbook, relationships, styles), with its place in the text.
struct Elem {
    QString name;  // local name
    QString prefix;
    int depth = 0;
    qsizetype start = 0, startTagEnd = 0, end = 0;
    QXmlStreamAttributes attrs;
};

std::vector<Elem> scan(const QString& src, int maxDepth, const QString& what)
{
    std::vector<Elem> out;
    std::vector<size_t> open;
    QXmlStreamReader r(src);
    int depth = 0;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth <= maxDepth) {
                Elem e;
                e.name = r.name().toString();
                e.prefix = r.prefix().toString();
                e.depth = depth;
                e.startTagEnd = r.characterOffset();
                e.start = tagStart(src, e.startTagEnd);
                e.attrs = r.attributes();
                open.push_back(out.size());
                out.push_back(std::move(e));
            }
        } else if (t == QXmlStreamReader::EndElement) {
            if (depth <= maxDepth) {
                out[open.back()].end = r.characterOffset();
                open.pop_back();
            }
            --depth;
        }
    }
    if (r.hasError())
        throw WorkbookError(QStringLiteral("The workbook is damaged (%1): %2").arg(what, r.errorString()));
    return out;
}

// Position where a child of rank `rank` goes: before the first child that must follow it.
qsizetype insertPoint(const std::vector<std::pair<int, qsizetype>>& children, int rank, qsizetype rootEnd)
{
    for (const auto& [r, start] : children)
        if (r > rank)
            return start;
    return rootEnd;
}

// Each name's place in the order its parent element requires (from 1); -1 for a name not listed.
std::map<QString, int> ranksOf(std::initializer_list<const char*> names)
{
    std::map<QString, int> m;
    int i = 0;
    for (const char* n : names)
        m[QString::fromLatin1(n)] = ++i;
    return m;
}

int rankIn(const std::map<QString, int>& ranks, const QString& name)
{
    const auto it = ranks.find(name);
    return it == ranks.end() ? -1 : it->second;
}

// Order of a worksheet's children (ECMA-376, CT_Worksheet).
int worksheetRank(const QString& name)
{
    static const std::map<QString, int> ranks =
        ranksOf({"sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData", "sheetCalcPr",
                 "sheetProtection", "protectedRanges", "scenarios", "autoFilter", "sortState", "dataConsolidate",
                 "customSheetViews", "mergeCells", "phoneticPr", "conditionalFormatting", "dataValidations",
                 "hyperlinks", "printOptions", "pageMargins", "pageSetup", "headerFooter", "rowBreaks", "colBreaks",
                 "customProperties", "cellWatches", "ignoredErrors", "smartTags", "drawing", "legacyDrawing",
                 "legacyDrawingHF", "drawingHF", "picture", "oleObjects", "controls", "webPublishItems",
                 "tableParts", "extLst"});
    return rankIn(ranks, name);
}

int workbookRank(const QString& name)
{
    static const std::map<QString, int> ranks =
        ranksOf({"fileVersion", "fileSharing", "workbookPr", "workbookProtection", "bookViews", "sheets",
                 "functionGroups", "externalReferences", "definedNames", "calcPr", "oleSize", "customWorkbookViews",
                 "pivotCaches", "smartTagPr", "smartTagTypes", "webPublishing", "fileRecoveryPr",
                 "webPublishObjects", "extLst"});
    return rankIn(ranks, name);
}

// Splits "B12" into its column and row; false when it is not a cell name.
bool splitRef(QStringView ref, int& row, int& col)
{
    qsizetype i = 0;
    col = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        col = col * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        ++i;
    }
    bool ok = false;
    row = ref.mid(i).toInt(&ok);
    return ok && col > 0 && i > 0;
}

using xlsx::Kind;
using xlsx::kindOf;
using Out = xlsx::XmlOut;

}  // namespace

// ---------------------------------------------------------------------------------------
// Sheet

struct OrigCell {
    int col = 0;
    int style = 0;
    qsizetype start = 0, end = 0;
    qsizetype fStart = -1, fEnd = -1;  // the <f> element
    int sharedSi = -1;                  // shared formula group
    bool sharedMaster = false;
    bool hasRef = true;
    QVariant value;
};

struct OrigRow {
    int row = 0;
    qsizetype start = 0, contentStart = 0, contentEnd = 0, end = 0;
    bool hasRef = true;
    int style = -1;  // row format when customFormat is set
    QXmlStreamAttributes attrs;
    std::vector<OrigCell> cells;
};

struct Block {
    CellRange range;
    std::vector<QVariantList> values;
    const QVariant* at(int row, int col) const
    {
        const size_t r = size_t(row - range.top);
        if (r >= values.size())
            return nullptr;
        const QVariantList& l = values[r];
        const qsizetype c = col - range.left;
        return c < l.size() ? &l[c] : nullptr;
    }
};

struct SaveContext;

struct TemplateSheet::Impl {
    QString name;
    QString part;
    QString src;
    QString px;  // element prefix used by the part ("" or "x:")
    std::vector<std::pair<int, qsizetype>> children;  // rank, start
    struct Child {
        QString name;
        qsizetype start, end;
    };
    std::vector<Child> childList;
    qsizetype rootEnd = 0;
    std::vector<OrigRow> rows;
    std::vector<std::pair<CellRange, int>> colStyles;  // <col min max style>
    std::vector<CellRange> origMerges;
    bool origProtected = false;
    bool origPassword = false;

    std::vector<Block> blocks;
    std::vector<CellRange> newMerges;
    enum class Protection { Keep, On, Off } protection = Protection::Keep;

    bool edited() const { return !blocks.empty() || !newMerges.empty() || protection != Protection::Keep; }
    void parse(const QByteArray& xml, const std::vector<QString>& strings, const xlsx::Styles& styles);
    const OrigCell* origCell(int row, int col) const;
    const QVariant* written(int row, int col, bool& covered) const;
    int newCellStyle(const OrigRow* row, int col) const;
    QByteArray save(SaveContext& ctx) const;
};

TemplateSheet::TemplateSheet(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
TemplateSheet::~TemplateSheet() = default;

void TemplateSheet::Impl::parse(const QByteArray& xml, const std::vector<QString>& strings,
                                const xlsx::Styles& styles)
{
    src = QString::fromUtf8(xml);
    QXmlStreamReader r(src);
    int depth = 0;
    QString top;  // current child of the root
    OrigRow* row = nullptr;
    OrigCell* cell = nullptr;
    int lastRow = 0, lastCol = 0;
    QString cellType, vText, isText, fType;
    bool inV = false, inIsT = false;
    int isDepth = 0;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            ++depth;
            const qsizetype endTag = r.characterOffset();
            const QStringView nm = r.name();
            if (depth == 2) {
                top = nm.toString();
                if (top == QLatin1String("sheetData") || childList.empty())
                    px = r.prefix().isEmpty() ? QString() : r.prefix().toString() + QLatin1Char(':');
                const qsizetype s = tagStart(src, endTag);
                childList.push_back({top, s, -1});
                children.push_back({worksheetRank(top), s});
                if (top == QLatin1String("sheetProtection")) {
                    const auto a = r.attributes();
                    const QStringView sh = a.value(QLatin1String("sheet"));
                    origProtected = sh == QLatin1String("1") || sh == QLatin1String("true");
                    origPassword = !a.value(QLatin1String("password")).isEmpty()
                                   || !a.value(QLatin1String("hashValue")).isEmpty();
                }
            } else if (depth == 3 && top == QLatin1String("sheetData") && nm == QLatin1String("row")) {
                rows.emplace_back();
                row = &rows.back();
                row->contentStart = endTag;
                row->start = tagStart(src, endTag);
                row->attrs = r.attributes();
                bool ok = false;
                const int n = row->attrs.value(QLatin1String("r")).toInt(&ok);
                row->hasRef = ok;
                row->row = ok ? n : lastRow + 1;
                if (row->row <= lastRow)
                    throw WorkbookError(QStringLiteral("The sheet \"%1\" of the template has its rows out of order").arg(name));
                lastRow = row->row;
                lastCol = 0;
                const QStringView cf = row->attrs.value(QLatin1String("customFormat"));
                if (cf == QLatin1String("1") || cf == QLatin1String("true"))
                    row->style = row->attrs.value(QLatin1String("s")).toInt();
            } else if (depth == 3 && top == QLatin1String("cols") && nm == QLatin1String("col")) {
                const auto a = r.attributes();
                const int style = a.value(QLatin1String("style")).toInt();
                if (style > 0)
                    colStyles.push_back({CellRange{1, a.value(QLatin1String("min")).toInt(), kMaxSheetRows,
                                                   a.value(QLatin1String("max")).toInt()},
                                         style});
            } else if (depth == 3 && top == QLatin1String("mergeCells") && nm == QLatin1String("mergeCell")) {
                try {
                    origMerges.push_back(parseRange(r.attributes().value(QLatin1String("ref")).toString()));
                } catch (const WorkbookError&) {
                }
            } else if (depth == 4 && row && nm == QLatin1String("c")) {
                row->cells.emplace_back();
                cell = &row->cells.back();
                cell->start = tagStart(src, endTag);
                const auto a = r.attributes();
                int rr = 0, cc = 0;
                if (splitRef(a.value(QLatin1String("r")), rr, cc)) {
                    cell->col = cc;
                } else {
                    cell->hasRef = false;
                    cell->col = lastCol + 1;
                }
                lastCol = cell->col;
                cell->style = a.value(QLatin1String("s")).toInt();
                cellType = a.value(QLatin1String("t")).toString();
                vText.clear();
                isText.clear();
            } else if (depth == 5 && cell) {
                if (nm == QLatin1String("f")) {
                    cell->fStart = tagStart(src, endTag);
                    const auto a = r.attributes();
                    if (a.value(QLatin1String("t")) == QLatin1String("shared")) {
                        cell->sharedSi = a.value(QLatin1String("si")).toInt();
                        cell->sharedMaster = !a.value(QLatin1String("ref")).isEmpty();
                    }
                } else if (nm == QLatin1String("v")) {
                    inV = true;
                } else if (nm == QLatin1String("is")) {
                    isDepth = depth;
                }
            } else if (isDepth > 0 && nm == QLatin1String("t")) {
                // Text of an inline string; runs' texts (is/r/t) are joined, phonetic ones skipped.
                inIsT = true;
            } else if (isDepth > 0 && nm == QLatin1String("rPh")) {
                isDepth = -isDepth;  // skip phonetic runs
            }
        } else if (t == QXmlStreamReader::EndElement) {
            const qsizetype endTag = r.characterOffset();
            const QStringView nm = r.name();
            if (depth == 2) {
                childList.back().end = endTag;
            } else if (depth == 3 && row && nm == QLatin1String("row")) {
                row->end = endTag;
                row->contentEnd = row->end == row->contentStart ? row->contentStart : tagStart(src, endTag);
                row = nullptr;
            } else if (depth == 4 && cell) {
                cell->end = endTag;
                QVariant v;
                if (cellType == QLatin1String("s")) {
                    bool ok = false;
                    const int i = vText.trimmed().toInt(&ok);
                    if (ok && i >= 0 && i < int(strings.size()))
                        v = strings[size_t(i)];
                } else if (cellType == QLatin1String("inlineStr")) {
                    v = xlsx::unescapeExcel(isText);
                } else if (cellType == QLatin1String("str") || cellType == QLatin1String("e")) {
                    v = xlsx::unescapeExcel(vText);
                } else if (cellType == QLatin1String("b")) {
                    v = vText.trimmed() == QLatin1String("1");
                } else if (!vText.trimmed().isEmpty()) {
                    bool ok = false;
                    const double n = vText.trimmed().toDouble(&ok);
                    if (ok) {
                        if (styles.isDateStyle(cell->style) && n == std::floor(n) && dateFromExcelSerial(n).isValid())
                            v = dateFromExcelSerial(n);
                        else
                            v = n;
                    }
                }
                if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
                    v = QVariant();
                cell->value = v;
                cell = nullptr;
            } else if (depth == 5 && cell) {
                if (nm == QLatin1String("f"))
                    cell->fEnd = endTag;
                else if (nm == QLatin1String("v"))
                    inV = false;
                else if (nm == QLatin1String("is"))
                    isDepth = 0;
            } else if (nm == QLatin1String("t")) {
                inIsT = false;
            } else if (nm == QLatin1String("rPh") && isDepth < 0) {
                isDepth = -isDepth;
            }
            if (depth == 1)
                rootEnd = tagStart(src, endTag);
            --depth;
        } else if (t == QXmlStreamReader::Characters) {
            if (inV)
                vText += r.text();
            else if (inIsT && isDepth > 0)
                isText += r.text();
        }
    }
    if (r.hasError())
        throw WorkbookError(QStringLiteral("The sheet \"%1\" of the template is damaged: %2").arg(name, r.errorString()));
    for (OrigRow& rw : rows) {
        bool sorted = true;
        for (size_t i = 1; i < rw.cells.size(); ++i)
            if (rw.cells[i].col <= rw.cells[i - 1].col)
                sorted = false;
        if (!sorted) {
            std::stable_sort(rw.cells.begin(), rw.cells.end(),
                             [](const OrigCell& a, const OrigCell& b) { return a.col < b.col; });
            rw.hasRef = false;  // forces the row to be written anew
        }
    }
}

const OrigCell* TemplateSheet::Impl::origCell(int row, int col) const
{
    const auto rit = std::lower_bound(rows.begin(), rows.end(), row,
                                      [](const OrigRow& r, int n) { return r.row < n; });
    if (rit == rows.end() || rit->row != row)
        return nullptr;
    const auto cit = std::lower_bound(rit->cells.begin(), rit->cells.end(), col,
                                      [](const OrigCell& c, int n) { return c.col < n; });
    return cit != rit->cells.end() && cit->col == col ? &*cit : nullptr;
}

const QVariant* TemplateSheet::Impl::written(int row, int col, bool& covered) const
{
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        if (it->range.contains(row, col)) {
            covered = true;
            return it->at(row, col);
        }
    covered = false;
    return nullptr;
}

int TemplateSheet::Impl::newCellStyle(const OrigRow* row, int col) const
{
    if (row && row->style >= 0)
        return row->style;
    for (const auto& [range, style] : colStyles)
        if (col >= range.left && col <= range.right)
            return style;
    return 0;
}

QString TemplateSheet::name() const { return d->name; }

QVariant TemplateSheet::value(int row, int column) const
{
    bool covered = false;
    const QVariant* w = d->written(row, column, covered);
    if (covered)
        return w && kindOf(*w) != Kind::Empty ? *w : QVariant();
    const OrigCell* c = d->origCell(row, column);
    return c ? c->value : QVariant();
}

QVariant TemplateSheet::value(const QString& cell) const
{
    const CellRange r = parseRange(cell);
    return value(r.top, r.left);
}

void TemplateSheet::setValue(int row, int column, const QVariant& value)
{
    writeRange(row, column, 1, 1, {QVariantList{value}});
}

void TemplateSheet::setValue(const QString& cell, const QVariant& value)
{
    const CellRange r = parseRange(cell);
    setValue(r.top, r.left, value);
}

void TemplateSheet::writeRange(int row, int column, int rows, int columns, std::vector<QVariantList> values)
{
    if (row < 1 || column < 1 || rows < 1 || columns < 1 || row + rows - 1 > kMaxSheetRows
        || column + columns - 1 > kMaxSheetColumns)
        throw WorkbookError(QStringLiteral("The range of %1 rows and %2 columns at row %3, column %4 is outside the sheet")
                                .arg(rows)
                                .arg(columns)
                                .arg(row)
                                .arg(column));
    if (values.size() > size_t(rows))
        throw WorkbookError(QStringLiteral("%1 rows of values do not fit a range of %2 rows").arg(values.size()).arg(rows));
    for (QVariantList& l : values)
        if (l.size() > columns)
            l.resize(columns);
    Block b;
    b.range = CellRange{row, column, row + rows - 1, column + columns - 1};
    b.values = std::move(values);
    d->blocks.push_back(std::move(b));
}

void TemplateSheet::writeRange(const QString& range, std::vector<QVariantList> values)
{
    const CellRange r = parseRange(range);
    writeRange(r.top, r.left, r.rows(), r.columns(), std::move(values));
}

void TemplateSheet::writeRow(int row, int column, const QVariantList& values)
{
    if (values.isEmpty())
        return;
    writeRange(row, column, 1, int(values.size()), {values});
}

void TemplateSheet::merge(const QString& range)
{
    const CellRange r = parseRange(range);
    if (r.rows() == 1 && r.columns() == 1)
        return;
    auto& m = d->newMerges;
    m.erase(std::remove_if(m.begin(), m.end(), [&](const CellRange& o) { return o.overlaps(r); }), m.end());
    m.push_back(r);
}

void TemplateSheet::protect() { d->protection = Impl::Protection::On; }

void TemplateSheet::unprotect()
{
    if (d->protection == Impl::Protection::Keep && d->origProtected && d->origPassword)
        throw WorkbookError(QStringLiteral("The sheet \"%1\" is protected with a password").arg(d->name));
    d->protection = Impl::Protection::Off;
}

bool TemplateSheet::isProtected() const
{
    switch (d->protection) {
    case Impl::Protection::On: return true;
    case Impl::Protection::Off: return false;
    default: return d->origProtected;
    }
}

// ---------------------------------------------------------------------------------------
// Saving

// The styles part while a save runs: date formats added for date cells.
struct SaveContext {
    QString stylesSrc;
    const xlsx::Styles* styles = nullptr;
    std::vector<qsizetype> xfStart, xfStartTagEnd, xfEnd;  // cellXfs entries
    qsizetype cellXfsTagEnd = -1, cellXfsClose = -1;
    std::map<int, int> dateStyleOf;
    QString added;  // new <xf> elements
    int xfCount = 0;
    bool formulasTouched = false;
    QTemporaryDir* tmp = nullptr;

    int dateStyle(int base)
    {
        if (!styles || styles->isDateStyle(base) || xfStart.empty())
            return base;
        const auto it = dateStyleOf.find(base);
        if (it != dateStyleOf.end())
            return it->second;
        const size_t b = size_t(std::clamp(base, 0, int(xfStart.size()) - 1));
        QString tag = stylesSrc.mid(xfStart[b], xfStartTagEnd[b] - xfStart[b]);
        const bool selfClosing = tag.endsWith(QLatin1String("/>"));
        tag.chop(selfClosing ? 2 : 1);
        static const QRegularExpression numFmt(QStringLiteral("\\snumFmtId\\s*=\\s*(\"[^\"]*\"|'[^']*')"));
        static const QRegularExpression apply(QStringLiteral("\\sapplyNumberFormat\\s*=\\s*(\"[^\"]*\"|'[^']*')"));
        tag.remove(numFmt);
        tag.remove(apply);
        tag += QStringLiteral(" numFmtId=\"14\" applyNumberFormat=\"1\"");
        const QString elem = selfClosing ? tag + QStringLiteral("/>")
                                         : tag + QLatin1Char('>')
                                               + stylesSrc.mid(xfStartTagEnd[b], xfEnd[b] - xfStartTagEnd[b]);
        added += elem;
        const int index = xfCount++;
        dateStyleOf[base] = index;
        return index;
    }
};

QByteArray TemplateSheet::Impl::save(SaveContext& ctx) const
{
    // Shared formulas whose first cell is written over lose their text: the other cells
    // of such a group keep their last value instead of a formula.
    std::set<int> brokenShared;
    for (const OrigRow& rw : rows)
        for (const OrigCell& c : rw.cells)
            if (c.sharedMaster) {
                bool covered = false;
                written(rw.row, c.col, covered);
                if (covered)
                    brokenShared.insert(c.sharedSi);
            }

    // The extent of the sheet's cells.
    int minRow = INT_MAX, maxRow = 0, minCol = INT_MAX, maxCol = 0;
    auto extend = [&](int r, int c) {
        minRow = std::min(minRow, r);
        maxRow = std::max(maxRow, r);
        minCol = std::min(minCol, c);
        maxCol = std::max(maxCol, c);
    };
    for (const OrigRow& rw : rows)
        for (const OrigCell& c : rw.cells) {
            bool covered = false;
            const QVariant* w = written(rw.row, c.col, covered);
            if (!covered || c.style != 0 || (w && kindOf(*w) != Kind::Empty))
                extend(rw.row, c.col);
        }
    for (const Block& b : blocks)
        for (size_t r = 0; r < b.values.size(); ++r)
            for (qsizetype c = 0; c < b.values[r].size(); ++c)
                if (kindOf(b.values[r][c]) != Kind::Empty)
                    extend(b.range.top + int(r), b.range.left + int(c));

    QFile file(ctx.tmp->filePath(QStringLiteral("sheet%1.xml").arg(quintptr(this))));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw WorkbookError(QStringLiteral("Cannot write a temporary file: %1").arg(file.errorString()));
    Out out(file);
    const QByteArray pxBytes = px.toUtf8();

    const QString dimension =
        QStringLiteral("<%1dimension ref=\"%2\"/>")
            .arg(px, maxRow == 0 ? QStringLiteral("A1") : CellRange{minRow, minCol, maxRow, maxCol}.name());
    const bool mergesChanged = !newMerges.empty();
    std::vector<CellRange> merges;
    if (mergesChanged) {
        for (const CellRange& m : origMerges)
            if (std::none_of(newMerges.begin(), newMerges.end(), [&](const CellRange& n) { return n.overlaps(m); }))
                merges.push_back(m);
        merges.insert(merges.end(), newMerges.begin(), newMerges.end());
    }
    auto mergeText = [&] {
        QString s = QStringLiteral("<%1mergeCells count=\"%2\">").arg(px).arg(merges.size());
        for (const CellRange& m : merges)
            s += QStringLiteral("<%1mergeCell ref=\"%2\"/>").arg(px, m.name());
        return s + QStringLiteral("</%1mergeCells>").arg(px);
    };
    const QString protectionText = QStringLiteral("<%1sheetProtection sheet=\"1\" objects=\"1\" scenarios=\"1\"/>").arg(px);

    // Cells of one row.
    std::vector<int> stamp(size_t(kMaxSheetColumns) + 2, 0);
    int generation = 0;
    std::vector<std::pair<int, const QVariant*>> over;
    auto writeCell = [&](int row, int col, const QVariant* v, int style, bool hadCell) {
        const Kind k = v ? kindOf(*v) : Kind::Empty;
        if (k == Kind::Empty) {
            if (hadCell && style != 0) {
                out.add("<");
                out.add(px);
                out.add("c r=\"");
                out.addCellRef(row, col);
                out.add("\" s=\"");
                out.addInt(style);
                out.add("\"/>");
            }
            return;
        }
        if (k == Kind::Date)
            style = ctx.dateStyle(style);
        xlsx::appendCell(out, pxBytes, row, col, *v, k, style);
    };
    auto copyCell = [&](const OrigCell& c, int row) {
        qsizetype a = c.start;
        QString head;
        if (!c.hasRef) {
            // <c ...> without its r: add it after the name.
            const qsizetype nameEnd = c.start + 1 + px.size() + 1;
            out.add(QStringView(src).mid(a, nameEnd - a));
            out.add(" r=\"");
            out.addCellRef(row, c.col);
            out.add("\"");
            a = nameEnd;
        }
        if (c.sharedSi >= 0 && !c.sharedMaster && brokenShared.count(c.sharedSi) && c.fStart >= 0) {
            out.add(QStringView(src).mid(a, c.fStart - a));
            out.add(QStringView(src).mid(c.fEnd, c.end - c.fEnd));
            ctx.formulasTouched = true;
        } else {
            out.add(QStringView(src).mid(a, c.end - a));
        }
    };
    auto needsRewrite = [&](const OrigRow& rw) {
        if (!rw.hasRef)
            return true;
        for (const OrigCell& c : rw.cells)
            if (!c.hasRef || (c.sharedSi >= 0 && !c.sharedMaster && brokenShared.count(c.sharedSi)))
                return true;
        return false;
    };
    auto writeRowStart = [&](int row, const OrigRow* o, bool empty) {
        out.add("<");
        out.add(px);
        out.add("row r=\"");
        out.addInt(row);
        out.add("\"");
        if (o)
            for (const QXmlStreamAttribute& a : o->attrs) {
                if (a.qualifiedName() == QLatin1String("r") || a.qualifiedName() == QLatin1String("spans"))
                    continue;
                out.add(" ");
                out.add(a.qualifiedName());
                out.add("=\"");
                out.add(xlsx::escapeText(a.value(), true));
                out.add("\"");
            }
        out.add(empty ? "/>" : ">");
    };
    auto emitRow = [&](int row, const OrigRow* o) {
        ++generation;
        over.clear();
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
            if (row < it->range.top || row > it->range.bottom)
                continue;
            for (int c = it->range.left; c <= it->range.right; ++c)
                if (stamp[size_t(c)] != generation) {
                    stamp[size_t(c)] = generation;
                    over.emplace_back(c, it->at(row, c));
                }
        }
        if (over.empty()) {
            if (!o)
                return;
            if (!needsRewrite(*o)) {
                out.add(QStringView(src).mid(o->start, o->end - o->start));
                return;
            }
            writeRowStart(row, o, o->cells.empty());
            for (const OrigCell& c : o->cells)
                copyCell(c, row);
            if (!o->cells.empty()) {
                out.add("</");
                out.add(px);
                out.add("row>");
            }
            return;
        }
        std::sort(over.begin(), over.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // Anything to write at all?
        bool any = o != nullptr;
        for (const auto& [col, v] : over)
            if (v && kindOf(*v) != Kind::Empty)
                any = true;
        if (!any)
            return;
        writeRowStart(row, o, false);
        size_t oi = 0;
        const size_t on = o ? o->cells.size() : 0;
        for (const auto& [col, v] : over) {
            while (oi < on && o->cells[oi].col < col)
                copyCell(o->cells[oi++], row);
            if (oi < on && o->cells[oi].col == col) {
                const OrigCell& oc = o->cells[oi++];
                if (oc.fStart >= 0)
                    ctx.formulasTouched = true;
                writeCell(row, col, v, oc.style, true);
            } else {
                writeCell(row, col, v, newCellStyle(o, col), false);
            }
        }
        while (oi < on)
            copyCell(o->cells[oi++], row);
        out.add("</");
        out.add(px);
        out.add("row>");
    };
    auto nextBlockRow = [&](int from) {
        int best = INT_MAX;
        for (const Block& b : blocks)
            if (b.range.bottom >= from)
                best = std::min(best, std::max(from, b.range.top));
        return best;
    };
    auto writeSheetData = [&] {
        out.add("<");
        out.add(px);
        out.add("sheetData>");
        size_t oi = 0;
        int from = 1;
        while (true) {
            const int nextOrig = oi < rows.size() ? rows[oi].row : INT_MAX;
            const int nextOver = nextBlockRow(from);
            const int cur = std::min(nextOrig, nextOver);
            if (cur == INT_MAX)
                break;
            const OrigRow* o = nextOrig == cur ? &rows[oi++] : nullptr;
            emitRow(cur, o);
            from = cur + 1;
        }
        out.add("</");
        out.add(px);
        out.add("sheetData>");
    };

    // Assemble: the root's children in their order, the changed ones written anew and
    // missing ones put where the schema wants them.
    auto has = [&](const char* n) {
        return std::any_of(childList.begin(), childList.end(), [&](const Child& c) { return c.name == QLatin1String(n); });
    };
    struct Pending {
        int rank;
        std::function<void()> write;
        bool done = false;
    };
    std::vector<Pending> pending;
    if (!has("dimension"))
        pending.push_back({worksheetRank(QStringLiteral("dimension")), [&] { out.add(dimension); }});
    if (!has("sheetData"))
        pending.push_back({worksheetRank(QStringLiteral("sheetData")), writeSheetData});
    if (protection == Protection::On && !has("sheetProtection"))
        pending.push_back({worksheetRank(QStringLiteral("sheetProtection")), [&] { out.add(protectionText); }});
    if (mergesChanged && !merges.empty() && !has("mergeCells"))
        pending.push_back({worksheetRank(QStringLiteral("mergeCells")), [&] { out.add(mergeText()); }});
    auto flushPending = [&](int before) {
        for (Pending& p : pending)
            if (!p.done && p.rank < before) {
                p.write();
                p.done = true;
            }
    };
    qsizetype pos = 0;
    for (const Child& c : childList) {
        out.add(QStringView(src).mid(pos, c.start - pos));
        const int rank = worksheetRank(c.name);
        if (rank >= 0)
            flushPending(rank);
        if (c.name == QLatin1String("dimension")) {
            out.add(dimension);
        } else if (c.name == QLatin1String("sheetData")) {
            writeSheetData();
        } else if (c.name == QLatin1String("sheetProtection")) {
            if (protection == Protection::Keep)
                out.add(QStringView(src).mid(c.start, c.end - c.start));
            else if (protection == Protection::On)
                out.add(protectionText);
        } else if (c.name == QLatin1String("mergeCells")) {
            if (!mergesChanged)
                out.add(QStringView(src).mid(c.start, c.end - c.start));
            else if (!merges.empty())
                out.add(mergeText());
        } else {
            out.add(QStringView(src).mid(c.start, c.end - c.start));
        }
        pos = c.end;
    }
    out.add(QStringView(src).mid(pos, rootEnd - pos));
    flushPending(INT_MAX);
    out.add(QStringView(src).mid(rootEnd));
    out.flush();
    file.close();
    return QFile::encodeName(file.fileName());
}

// ---------------------------------------------------------------------------------------
// Workbook

struct WorkbookTemplate::Impl {
    QString path;
    std::unique_ptr<xlsx::ZipReader> zip;
    xlsx::Package package;
    std::vector<QString> strings;
    xlsx::Styles styles;
    QByteArray stylesXml;
    std::map<QString, std::unique_ptr<TemplateSheet>> opened;  // by part
};

WorkbookTemplate::WorkbookTemplate(const QString& templatePath) : d(std::make_unique<Impl>())
{
    d->path = templatePath;
    if (!QFileInfo(templatePath).isFile())
        throw WorkbookError(QStringLiteral("The workbook template %1 does not exist").arg(QDir::toNativeSeparators(templatePath)));
    d->zip = std::make_unique<xlsx::ZipReader>(templatePath);
    d->package = xlsx::readPackage(*d->zip);
    if (!d->package.sharedStringsPart.isEmpty() && d->zip->has(d->package.sharedStringsPart))
        d->strings = xlsx::readSharedStrings(d->zip->read(d->package.sharedStringsPart));
    if (!d->package.stylesPart.isEmpty() && d->zip->has(d->package.stylesPart)) {
        d->stylesXml = d->zip->read(d->package.stylesPart);
        d->styles = xlsx::readStyles(d->stylesXml);
    }
}

WorkbookTemplate::~WorkbookTemplate() = default;

QString WorkbookTemplate::path() const { return d->path; }

QStringList WorkbookTemplate::sheetNames() const
{
    QStringList out;
    for (const xlsx::SheetRef& s : d->package.sheets)
        out << s.name;
    return out;
}

bool WorkbookTemplate::hasSheet(const QString& name) const
{
    return std::any_of(d->package.sheets.begin(), d->package.sheets.end(), [&](const xlsx::SheetRef& s) {
        return s.worksheet && s.name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

TemplateSheet& WorkbookTemplate::sheet(const QString& name)
{
    const auto it = std::find_if(d->package.sheets.begin(), d->package.sheets.end(), [&](const xlsx::SheetRef& s) {
        return s.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (it == d->package.sheets.end() || !it->worksheet)
        throw WorkbookError(QStringLiteral("The workbook %1 has no sheet \"%2\"")
                                .arg(QDir::toNativeSeparators(d->path), name));
    auto& slot = d->opened[it->part];
    if (!slot) {
        auto impl = std::make_unique<TemplateSheet::Impl>();
        impl->name = it->name;
        impl->part = it->part;
        impl->parse(d->zip->read(it->part), d->strings, d->styles);
        slot.reset(new TemplateSheet(std::move(impl)));
    }
    return *slot;
}

namespace {

// workbook.xml with calcPr fullCalcOnLoad="1", so that formulas see the new values.
QByteArray withFullCalc(const QByteArray& xml)
{
    const QString src = QString::fromUtf8(xml);
    const std::vector<Elem> elems = scan(src, 2, QStringLiteral("workbook"));
    if (elems.empty())
        return xml;
    QString px = elems.front().prefix.isEmpty() ? QString() : elems.front().prefix + QLatin1Char(':');
    std::vector<std::pair<int, qsizetype>> children;
    for (const Elem& e : elems) {
        if (e.depth != 2)
            continue;
        if (e.name == QLatin1String("calcPr")) {
            QString tag = src.mid(e.start, e.startTagEnd - e.start);
            static const QRegularExpression full(QStringLiteral("\\sfullCalcOnLoad\\s*=\\s*(\"[^\"]*\"|'[^']*')"));
            tag.remove(full);
            const qsizetype close = tag.endsWith(QLatin1String("/>")) ? tag.size() - 2 : tag.size() - 1;
            tag.insert(close, QStringLiteral(" fullCalcOnLoad=\"1\""));
            return (src.left(e.start) + tag + src.mid(e.startTagEnd)).toUtf8();
        }
        children.push_back({workbookRank(e.name), e.start});
    }
    const qsizetype rootEnd = tagStart(src, elems.front().end);
    const qsizetype at = insertPoint(children, workbookRank(QStringLiteral("calcPr")), rootEnd);
    return (src.left(at) + QStringLiteral("<%1calcPr fullCalcOnLoad=\"1\"/>").arg(px) + src.mid(at)).toUtf8();
}

// Removes the elements at depth 2 for which `drop` says so.
QByteArray without(const QByteArray& xml, const QString& what, const std::function<bool(const Elem&)>& drop)
{
    QString src = QString::fromUtf8(xml);
    const std::vector<Elem> elems = scan(src, 2, what);
    for (auto it = elems.rbegin(); it != elems.rend(); ++it)
        if (it->depth == 2 && drop(*it))
            src.remove(it->start, it->end - it->start);
    return src.toUtf8();
}

}  // namespace

void WorkbookTemplate::saveAs(const QString& path)
{
    const QFileInfo target(path);
    const QFileInfo source(d->path);
    if (target.absoluteFilePath() == source.absoluteFilePath()
        || (target.exists() && target.canonicalFilePath() == source.canonicalFilePath()))
        throw WorkbookError(QStringLiteral("The template %1 cannot be saved over").arg(QDir::toNativeSeparators(d->path)));

    QTemporaryDir tmp;
    if (!tmp.isValid())
        throw WorkbookError(QStringLiteral("Cannot make a temporary folder"));
    SaveContext ctx;
    ctx.tmp = &tmp;
    if (!d->stylesXml.isEmpty()) {
        ctx.styles = &d->styles;
        ctx.stylesSrc = QString::fromUtf8(d->stylesXml);
        for (const Elem& e : scan(ctx.stylesSrc, 3, QStringLiteral("styles"))) {
            if (e.depth == 2 && e.name == QLatin1String("cellXfs")) {
                ctx.cellXfsTagEnd = e.startTagEnd;
                ctx.cellXfsClose = tagStart(ctx.stylesSrc, e.end);
            } else if (e.depth == 3 && e.name == QLatin1String("xf") && ctx.cellXfsTagEnd >= 0
                       && e.start >= ctx.cellXfsTagEnd && e.start < ctx.cellXfsClose) {
                ctx.xfStart.push_back(e.start);
                ctx.xfStartTagEnd.push_back(e.startTagEnd);
                ctx.xfEnd.push_back(e.end);
            }
        }
        ctx.xfCount = int(ctx.xfStart.size());
    }

    std::map<QString, QByteArray> replace;
    std::map<QString, QString> files;
    bool edited = false;
    for (const auto& [part, sheet] : d->opened) {
        if (!sheet->d->edited())
            continue;
        edited = true;
        files[part] = QFile::decodeName(sheet->d->save(ctx));
    }
    if (!ctx.added.isEmpty()) {
        QString s = ctx.stylesSrc;
        s.insert(ctx.cellXfsClose, ctx.added);
        // The count of cellXfs.
        const qsizetype tagStartAt = tagStart(s, ctx.cellXfsTagEnd);
        QString tag = s.mid(tagStartAt, ctx.cellXfsTagEnd - tagStartAt);
        static const QRegularExpression count(QStringLiteral("\\scount\\s*=\\s*(\"[^\"]*\"|'[^']*')"));
        tag.remove(count);
        tag.insert(tag.endsWith(QLatin1String("/>")) ? tag.size() - 2 : tag.size() - 1,
                   QStringLiteral(" count=\"%1\"").arg(ctx.xfCount));
        s.replace(tagStartAt, ctx.cellXfsTagEnd - tagStartAt, tag);
        replace[d->package.stylesPart] = s.toUtf8();
    }
    QStringList remove;
    if (edited)
        replace[d->package.workbookPart] = withFullCalc(d->package.workbookXml);
    if (ctx.formulasTouched && !d->package.calcChainPart.isEmpty() && d->zip->has(d->package.calcChainPart)) {
        // The calculation chain lists formula cells; Excel builds it again when it is missing.
        remove << d->package.calcChainPart;
        replace[d->package.workbookRelsPart] =
            without(d->package.workbookRels, QStringLiteral("relationships"), [](const Elem& e) {
                return e.attrs.value(QLatin1String("Type")).endsWith(QLatin1String("/calcChain"));
            });
        const QString partName = QLatin1Char('/') + d->package.calcChainPart;
        replace[QStringLiteral("[Content_Types].xml")] =
            without(d->zip->read(QStringLiteral("[Content_Types].xml")), QStringLiteral("content types"),
                    [&](const Elem& e) { return e.attrs.value(QLatin1String("PartName")) == partName; });
    }
    xlsx::writeCopy(d->path, path, replace, files, remove);
}

}  // namespace tamvex
