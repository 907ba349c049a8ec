#include "platform/io/WorkbookWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <map>
#include <vector>

#include "platform/io/XlsxPackage.h"

namespace tamvex {

namespace {

const char* const kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char* const kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const kRelsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const kPackageRels = "http://schemas.openxmlformats.org/package/2006/relationships";

// The styles every workbook has: 0 plain, 1 bold, 2 date, 3 bold date; each number format
// of a column adds a plain and a bold one.
constexpr int kBold = 1;
constexpr int kDate = 2;
constexpr int kFirstFormatStyle = 4;

// Excel's built-in number formats that the exports use; others get ids from 164 on.
int builtInFormat(const QString& code)
{
    static const std::map<QString, int> ids = {{QStringLiteral("0"), 1}, {QStringLiteral("0.00"), 2},
                                               {QStringLiteral("#,##0"), 3}, {QStringLiteral("#,##0.00"), 4}};
    const auto it = ids.find(code);
    return it == ids.end() ? 0 : it->second;
}

// Width in characters as Excel stores it (the padding of its default font added).
double storedWidth(double width)
{
    const int digit = 7, padding = 5;
    const unsigned pixels = width < 1 ? unsigned(width * (digit + padding) + 0.5) : unsigned(width * digit + 0.5) + padding;
    return double(unsigned(double(pixels) / digit * 256.0)) / 256.0;
}

bool validSheetName(const QString& name)
{
    if (name.isEmpty() || name.size() > 31 || name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        return false;
    for (const QChar c : name)
        if (QStringLiteral("[]:*?/\\").contains(c))
            return false;
    return true;
}

}  // namespace

struct WorkbookWriter::Impl {
    struct Sheet {
        QString name;
        std::unique_ptr<QTemporaryFile> cells;  // the <row> elements
        std::unique_ptr<xlsx::XmlOut> out;
        std::map<int, double> widths;
        std::map<int, int> formats;  // column -> index into `formats` of the book
        int rows = 0;
        int maxColumn = 0;
    };
    QString path;
    std::vector<Sheet> sheets;
    std::vector<QString> formats;  // number formats in the order their styles were added
    bool closed = false;

    Sheet& current()
    {
        if (sheets.empty())
            throw WorkbookError(QStringLiteral("Cannot write %1: no sheet").arg(QDir::toNativeSeparators(path)));
        return sheets.back();
    }
    QByteArray styles() const;
    QByteArray sheetHead(const Sheet& s, bool first) const;
};

QByteArray WorkbookWriter::Impl::styles() const
{
    QByteArray x = kXmlHead;
    x += "<styleSheet xmlns=\"";
    x += kMain;
    x += "\">";
    std::vector<std::pair<int, QString>> custom;
    std::vector<int> ids;
    for (const QString& f : formats) {
        int id = builtInFormat(f);
        if (id == 0) {
            id = 164 + int(custom.size());
            custom.emplace_back(id, f);
        }
        ids.push_back(id);
    }
    if (!custom.empty()) {
        x += "<numFmts count=\"" + QByteArray::number(qsizetype(custom.size())) + "\">";
        for (const auto& [id, code] : custom)
            x += "<numFmt numFmtId=\"" + QByteArray::number(id) + "\" formatCode=\"" + xlsx::escapeText(code, true).toUtf8() + "\"/>";
        x += "</numFmts>";
    }
    x += "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
         "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
         "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
         "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
         "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>";
    x += "<cellXfs count=\"" + QByteArray::number(kFirstFormatStyle + 2 * qsizetype(ids.size())) + "\">";
    auto xf = [&](int numFmt, bool bold) {
        x += "<xf numFmtId=\"" + QByteArray::number(numFmt) + "\" fontId=\"" + (bold ? "1" : "0") +
             "\" fillId=\"0\" borderId=\"0\" xfId=\"0\"";
        if (numFmt != 0)
            x += " applyNumberFormat=\"1\"";
        if (bold)
            x += " applyFont=\"1\"";
        x += "/>";
    };
    xf(0, false);
    xf(0, true);
    xf(14, false);
    xf(14, true);
    for (int id : ids) {
        xf(id, false);
        xf(id, true);
    }
    x += "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>";
    return x;
}

QByteArray WorkbookWriter::Impl::sheetHead(const Sheet& s, bool first) const
{
    QByteArray x = kXmlHead;
    x += "<worksheet xmlns=\"";
    x += kMain;
    x += "\" xmlns:r=\"";
    x += kRelsNs;
    x += "\"><dimension ref=\"";
    x += (s.rows == 0 || s.maxColumn == 0 ? QStringLiteral("A1") : CellRange{1, 1, s.rows, s.maxColumn}.name()).toLatin1();
    x += "\"/><sheetViews><sheetView ";
    if (first)
        x += "tabSelected=\"1\" ";
    x += "workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
    if (!s.widths.empty()) {
        x += "<cols>";
        for (const auto& [column, width] : s.widths)
            x += "<col min=\"" + QByteArray::number(column) + "\" max=\"" + QByteArray::number(column) + "\" width=\"" +
                 xlsx::numberText(storedWidth(width)) + "\" customWidth=\"1\"/>";
        x += "</cols>";
    }
    x += "<sheetData>";
    return x;
}

WorkbookWriter::WorkbookWriter(const QString& path) : d(std::make_unique<Impl>())
{
    d->path = path;
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        throw WorkbookError(QStringLiteral("Cannot write %1: the folder does not exist").arg(QDir::toNativeSeparators(path)));
}

WorkbookWriter::~WorkbookWriter() = default;

void WorkbookWriter::addSheet(const QString& name)
{
    if (!validSheetName(name))
        throw WorkbookError(QStringLiteral("Cannot write %1: the sheet name \"%2\" is not allowed")
                                .arg(QDir::toNativeSeparators(d->path), name));
    for (const Impl::Sheet& s : d->sheets)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            throw WorkbookError(QStringLiteral("Cannot write %1: the sheet name \"%2\" is used twice")
                                    .arg(QDir::toNativeSeparators(d->path), name));
    Impl::Sheet s;
    s.name = name;
    s.cells = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("tamvex-sheet-XXXXXX")));
    if (!s.cells->open())
        throw WorkbookError(QStringLiteral("Cannot write %1: no temporary file (%2)")
                                .arg(QDir::toNativeSeparators(d->path), s.cells->errorString()));
    s.out = std::make_unique<xlsx::XmlOut>(*s.cells);
    d->sheets.push_back(std::move(s));
}

void WorkbookWriter::setColumnWidth(int column, double width)
{
    if (d->sheets.empty())
        addSheet(QStringLiteral("Sheet1"));
    if (column < 1 || column > kMaxSheetColumns || width < 0)
        return;
    d->current().widths[column] = width;
}

void WorkbookWriter::setColumnFormat(int column, const QString& numberFormat)
{
    if (d->sheets.empty())
        addSheet(QStringLiteral("Sheet1"));
    if (column < 1 || column > kMaxSheetColumns)
        return;
    Impl::Sheet& s = d->current();
    if (numberFormat.isEmpty()) {
        s.formats.erase(column);
        return;
    }
    const auto known = std::find(d->formats.begin(), d->formats.end(), numberFormat);
    s.formats[column] = int(known - d->formats.begin());
    if (known == d->formats.end())
        d->formats.push_back(numberFormat);
}

void WorkbookWriter::writeRow(const QVariantList& values, bool bold)
{
    if (d->sheets.empty())
        addSheet(QStringLiteral("Sheet1"));
    Impl::Sheet& s = d->current();
    if (s.rows >= kMaxSheetRows)
        throw WorkbookError(QStringLiteral("Cannot write %1: more than %2 rows").arg(QDir::toNativeSeparators(d->path)).arg(kMaxSheetRows));
    const int row = ++s.rows;
    xlsx::XmlOut& out = *s.out;
    out.add("<row r=\"");
    out.addInt(row);
    out.add("\">");
    static const QByteArray none;
    for (qsizetype i = 0; i < values.size() && i < kMaxSheetColumns; ++i) {
        const xlsx::Kind k = xlsx::kindOf(values[i]);
        if (k == xlsx::Kind::Empty)
            continue;
        const int column = int(i) + 1;
        int style = bold ? kBold : 0;
        if (k == xlsx::Kind::Date) {
            style += kDate;
        } else if (k == xlsx::Kind::Number) {
            if (const auto f = s.formats.find(column); f != s.formats.end())
                style = kFirstFormatStyle + 2 * f->second + (bold ? 1 : 0);
        }
        xlsx::appendCell(out, none, row, column, values[i], k, style);
        s.maxColumn = std::max(s.maxColumn, column);
    }
    out.add("</row>");
}

int WorkbookWriter::rowsWritten() const { return d->sheets.empty() ? 0 : d->sheets.back().rows; }

void WorkbookWriter::close()
{
    if (d->closed)
        return;
    if (d->sheets.empty())
        addSheet(QStringLiteral("Sheet1"));
    d->closed = true;

    std::map<QString, QByteArray> parts;
    std::map<QString, QString> partFiles;
    std::vector<std::unique_ptr<QTemporaryFile>> sheetFiles;
    QByteArray types = kXmlHead;
    types += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
             "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
             "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    QByteArray book = kXmlHead;
    book += "<workbook xmlns=\"";
    book += kMain;
    book += "\" xmlns:r=\"";
    book += kRelsNs;
    book += "\"><bookViews><workbookView/></bookViews><sheets>";
    QByteArray bookRels = kXmlHead;
    bookRels += "<Relationships xmlns=\"";
    bookRels += kPackageRels;
    bookRels += "\">";
    int n = 0;
    for (Impl::Sheet& s : d->sheets) {
        ++n;
        const QByteArray number = QByteArray::number(n);
        const QString part = QStringLiteral("xl/worksheets/sheet%1.xml").arg(n);
        s.out->add("</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></worksheet>");
        s.out->flush();
        // The head (dimension, columns) is known only now: it goes before the rows.
        auto whole = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("tamvex-sheet-XXXXXX")));
        if (!whole->open())
            throw WorkbookError(QStringLiteral("Cannot write %1: no temporary file").arg(QDir::toNativeSeparators(d->path)));
        const QByteArray head = d->sheetHead(s, n == 1);
        bool ok = whole->write(head) == head.size() && s.cells->seek(0);
        while (ok && !s.cells->atEnd()) {
            const QByteArray block = s.cells->read(1 << 20);
            ok = !block.isEmpty() && whole->write(block) == block.size();
        }
        ok = ok && whole->flush();
        if (!ok)
            throw WorkbookError(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(d->path), whole->errorString()));
        s.cells.reset();
        partFiles[part] = whole->fileName();
        sheetFiles.push_back(std::move(whole));
        types += "<Override PartName=\"/" + part.toLatin1() +
                 "\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        book += "<sheet name=\"" + xlsx::escapeText(s.name, true).toUtf8() + "\" sheetId=\"" + number + "\" r:id=\"rId" + number + "\"/>";
        bookRels += "<Relationship Id=\"rId" + number +
                    "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet" +
                    number + ".xml\"/>";
    }
    types += "</Types>";
    book += "</sheets></workbook>";
    bookRels += "<Relationship Id=\"rId" + QByteArray::number(n + 1) +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
                "</Relationships>";
    QByteArray rootRels = kXmlHead;
    rootRels += "<Relationships xmlns=\"";
    rootRels += kPackageRels;
    rootRels += "\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\""
                " Target=\"xl/workbook.xml\"/></Relationships>";
    parts[QStringLiteral("[Content_Types].xml")] = types;
    parts[QStringLiteral("_rels/.rels")] = rootRels;
    parts[QStringLiteral("xl/workbook.xml")] = book;
    parts[QStringLiteral("xl/_rels/workbook.xml.rels")] = bookRels;
    parts[QStringLiteral("xl/styles.xml")] = d->styles();
    xlsx::writeNew(d->path, parts, partFiles);
}

}  // namespace tamvex
