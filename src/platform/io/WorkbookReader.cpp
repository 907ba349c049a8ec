#include "platform/io/WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "platform/io/LineReader.h"
#include "platform/io/TextFile.h"
#include "platform/io/XlsxPackage.h"

namespace tamvex {

namespace {

bool emptyValue(const QVariant& v)
{
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

}  // namespace

const SheetCells::Cell* SheetCells::find(int row, int column) const
{
    if (row < 1 || column < 1 || size_t(row) > rows_.size())
        return nullptr;
    const auto& r = rows_[size_t(row - 1)];
    const auto it = std::lower_bound(r.begin(), r.end(), column, [](const Cell& c, int col) { return c.column < col; });
    return it != r.end() && it->column == column ? &*it : nullptr;
}

QVariant SheetCells::value(int row, int column) const
{
    const Cell* c = find(row, column);
    return c ? c->value : QVariant();
}

void SheetCells::put(int row, int column, QVariant value)
{
    if (row < 1 || column < 1 || emptyValue(value))
        return;
    if (rows_.size() < size_t(row))
        rows_.resize(size_t(row));
    rows_[size_t(row - 1)].push_back({column, std::move(value)});
    columns_ = std::max(columns_, column);
}

void SheetCells::finish()
{
    const auto byColumn = [](const Cell& a, const Cell& b) { return a.column < b.column; };
    for (auto& r : rows_) {
        const auto disorder = [](const Cell& a, const Cell& b) { return b.column <= a.column; };
        if (std::adjacent_find(r.begin(), r.end(), disorder) == r.end())
            continue;
        std::stable_sort(r.begin(), r.end(), byColumn);
        // Of cells given twice, the last one written stays.
        std::vector<Cell> kept;
        kept.reserve(r.size());
        for (Cell& c : r) {
            if (!kept.empty() && kept.back().column == c.column)
                kept.back() = std::move(c);
            else
                kept.push_back(std::move(c));
        }
        r = std::move(kept);
    }
}

bool SheetCells::isEmpty(int row, int column) const { return emptyValue(value(row, column)); }

QString SheetCells::textOf(const QVariant& v)
{
    if (emptyValue(v))
        return {};
    switch (v.typeId()) {
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15).toUpper();
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default:
        return v.toString();
    }
}

QString SheetCells::text(int row, int column) const { return textOf(value(row, column)); }

int SheetCells::lastRow(int column) const
{
    for (size_t r = rows_.size(); r > 0; --r)
        if (find(int(r), column))
            return int(r);
    return 0;
}

struct WorkbookReader::Impl {
    QString path;
    bool csv = false;
    std::unique_ptr<xlsx::ZipReader> zip;
    xlsx::Package package;
    std::vector<QString> strings;
    QString stringsPart;        // the shared strings' part
    bool stringsRead = false;   // false: the workbook lacks that part
    SheetCells csvCells;

    SheetCells readSheet(const xlsx::SheetRef& ref) const;
    WorkbookError damaged(const xlsx::SheetRef& ref, const QString& what) const;
    // The text a cell of type "s" refers to; throws when it is not there.
    QVariant sharedString(const QByteArray& v, const xlsx::SheetRef& ref, int row, int col) const;
    void readCsv();
    void readCsvLines();
};

void WorkbookReader::Impl::readCsv()
{
    // Lines as every text file of the program is read (a byte-order mark, else UTF-8 when
    // a line is UTF-8, else Windows-1252); a quoted field may run over several of them.
    try {
        readCsvLines();
    } catch (const TextFileError& e) {
        throw WorkbookError(e.text());
    }
}

void WorkbookReader::Impl::readCsvLines()
{
    LineReader in(path, FileText::Utf8Else1252);
    SheetCells& s = csvCells;
    s.name_ = QFileInfo(path).completeBaseName();
    int row = 1, col = 1;
    qint64 quoteLine = 0;  // where the open quote began
    QString field;
    bool quoted = false;     // inside quotes
    bool wasQuoted = false;  // the field began with a quote
    auto endField = [&] {
        s.put(row, col, field);
        field.clear();
        wasQuoted = false;
        ++col;
    };
    while (in.next()) {
        const QString fault = in.fault();
        if (!fault.isEmpty())
            throw WorkbookError(QStringLiteral("%1, line %2: %3").arg(QDir::toNativeSeparators(path)).arg(in.number()).arg(fault));
        const QString text = in.text();
        if (quoted)
            field += QLatin1Char('\n');  // the line end inside the quotes
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = text[i];
            if (quoted) {
                if (c != QLatin1Char('"')) {
                    field += c;
                } else if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else if (c == QLatin1Char('"') && field.isEmpty() && !wasQuoted) {
                quoted = wasQuoted = true;
                quoteLine = in.number();
            } else if (c == QLatin1Char(',')) {
                endField();
            } else {
                field += c;
            }
        }
        if (!quoted) {
            endField();
            ++row;
            col = 1;
        }
    }
    if (quoted)
        throw WorkbookError(QStringLiteral("%1, line %2: a quoted field is not closed")
                                .arg(QDir::toNativeSeparators(path))
                                .arg(quoteLine));
    s.finish();
}

SheetCells WorkbookReader::Impl::readSheet(const xlsx::SheetRef& ref) const
{
    SheetCells s;
    s.name_ = ref.name;
    if (!ref.worksheet)
        return s;
    const auto bad = [&](const QString& what) { return damaged(ref, what); };
    const QByteArray xml = zip->read(ref.part);
    xlsx::XmlScanner x(xml);
    int row = 0, col = 0, lastCol = 0;
    QByteArrayView type;
    QByteArray v;  // the <v> text, raw
    QString is;
    bool inV = false, inIs = false, inT = false, inCell = false;
    int phonetic = 0;
    for (auto t = x.next(); t != xlsx::XmlScanner::Eof; t = x.next()) {
        if (t == xlsx::XmlScanner::Start) {
            const QByteArrayView nm = x.name();
            if (nm == "c") {
                inCell = true;
                const QByteArrayView r = x.attribute("r");
                if (r.isEmpty()) {
                    col = lastCol + 1;  // the cell after the last one
                    if (col > kMaxSheetColumns)
                        throw bad(QStringLiteral("row %1 has more than %2 columns").arg(row).arg(kMaxSheetColumns));
                } else if (!xlsx::splitCellRef(r, row, col)) {
                    throw bad(QStringLiteral("\"%1\" is not a cell of a sheet (A1 to XFD1048576)").arg(QString::fromUtf8(r)));
                }
                lastCol = col;
                type = x.attribute("t");
                v.resize(0);
                is.resize(0);
            } else if (nm == "row") {
                const QByteArrayView r = x.attribute("r");
                if (r.isEmpty()) {
                    ++row;
                } else {
                    bool ok = false;
                    row = r.toInt(&ok);
                    if (!ok || row < 1)
                        throw bad(QStringLiteral("\"%1\" is not a row number").arg(QString::fromUtf8(r)));
                }
                if (row > kMaxSheetRows)
                    throw bad(QStringLiteral("row %1 is past the last row of a sheet (%2)").arg(row).arg(kMaxSheetRows));
                lastCol = 0;
            } else if (inCell && nm == "v") {
                inV = true;
            } else if (inCell && nm == "is") {
                inIs = true;
            } else if (inIs && nm == "rPh") {
                ++phonetic;
            } else if (inIs && nm == "t") {
                inT = phonetic == 0;
            }
        } else if (t == xlsx::XmlScanner::End) {
            const QByteArrayView nm = x.name();
            if (nm == "c") {
                inCell = false;
                QVariant val;
                if (type.isEmpty() || type == "n") {
                    double n = 0;
                    if (xlsx::parseNumber(v, n))
                        val = n;
                    else  // "1e309", text: kept as it stands, for the reader of the cell to refuse
                        val = xlsx::XmlScanner::decode(v).trimmed();
                } else if (type == "s") {
                    val = sharedString(v, ref, row, col);
                } else if (type == "inlineStr") {
                    val = xlsx::unescapeExcel(is);
                } else if (type == "str" || type == "e") {
                    val = xlsx::unescapeExcel(xlsx::XmlScanner::decode(v));
                } else if (type == "b") {
                    val = v.trimmed() == "1";
                } else if (type == "d") {
                    const QDateTime dt = QDateTime::fromString(QString::fromLatin1(v.trimmed()), Qt::ISODate);
                    if (dt.isValid())
                        val = excelSerial(dt.date()) + dt.time().msecsSinceStartOfDay() / 86400000.0;
                }
                s.put(row, col, std::move(val));
            } else if (nm == "v") {
                inV = false;
            } else if (nm == "is") {
                inIs = false;
            } else if (nm == "rPh") {
                if (phonetic > 0)
                    --phonetic;
            } else if (nm == "t") {
                inT = false;
            }
        } else if (t == xlsx::XmlScanner::Text) {
            if (inV)
                v += x.rawText();
            else if (inT && is.isEmpty())
                is = x.text();
            else if (inT)
                is += x.text();
        }
    }
    if (x.hasError())
        throw bad(x.errorString());
    s.finish();
    return s;
}

WorkbookError WorkbookReader::Impl::damaged(const xlsx::SheetRef& ref, const QString& what) const
{
    return WorkbookError(QStringLiteral("The sheet \"%1\" of %2 is damaged (%3): %4")
                             .arg(ref.name, QDir::toNativeSeparators(path), ref.part, what));
}

QVariant WorkbookReader::Impl::sharedString(const QByteArray& v, const xlsx::SheetRef& ref, int row, int col) const
{
    const QByteArray index = v.trimmed();
    if (index.isEmpty())
        return {};
    if (!stringsRead)
        throw damaged(ref, QStringLiteral("cell %1 refers to a shared string, and the workbook has no part %2")
                          .arg(cellName(row, col), stringsPart));
    bool ok = false;
    const int i = index.toInt(&ok);
    if (!ok || i < 0 || i >= int(strings.size()))
        throw damaged(ref, QStringLiteral("cell %1 refers to shared string %2, and %3 holds %4")
                          .arg(cellName(row, col), QString::fromLatin1(index), stringsPart)
                          .arg(strings.size()));
    return strings[size_t(i)];
}

WorkbookReader::WorkbookReader(const QString& path) : d(std::make_unique<Impl>())
{
    d->path = path;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw WorkbookError(QStringLiteral("Cannot open %1: %2").arg(QDir::toNativeSeparators(path), f.errorString()));
    const QByteArray head = f.peek(8);
    if (head.startsWith("PK\x03\x04")) {
        f.close();
        d->zip = std::make_unique<xlsx::ZipReader>(path);
        d->package = xlsx::readPackage(*d->zip);
        d->stringsPart = d->package.sharedStringsPart.isEmpty() ? QStringLiteral("xl/sharedStrings.xml")
                                                                : d->package.sharedStringsPart;
        if (d->zip->has(d->stringsPart)) {
            d->strings = xlsx::readSharedStrings(d->zip->read(d->stringsPart));
            d->stringsRead = true;
        }
        return;
    }
    if (head.startsWith("\xD0\xCF\x11\xE0"))
        throw WorkbookError(QStringLiteral("%1 is a workbook of the old .xls format; save it as .xlsx or .csv")
                                .arg(QDir::toNativeSeparators(path)));
    d->csv = true;
    f.close();
    d->readCsv();
}

WorkbookReader::~WorkbookReader() = default;

QStringList WorkbookReader::sheetNames() const
{
    if (d->csv)
        return {d->csvCells.name()};
    QStringList out;
    for (const xlsx::SheetRef& s : d->package.sheets)
        out << s.name;
    return out;
}

SheetCells WorkbookReader::sheet(int index) const
{
    if (d->csv) {
        if (index != 0)
            throw WorkbookError(QStringLiteral("%1 has one sheet").arg(QDir::toNativeSeparators(d->path)));
        return d->csvCells;
    }
    if (index < 0 || size_t(index) >= d->package.sheets.size())
        throw WorkbookError(QStringLiteral("%1 has no sheet %2").arg(QDir::toNativeSeparators(d->path)).arg(index + 1));
    return d->readSheet(d->package.sheets[size_t(index)]);
}

SheetCells WorkbookReader::sheet(const QString& name) const
{
    const QStringList names = sheetNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return sheet(i);
    throw WorkbookError(QStringLiteral("%1 has no sheet \"%2\"").arg(QDir::toNativeSeparators(d->path), name));
}

}  // namespace tamvex
