#include "platform/io/WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cmath>

#include "platform/io/TextFile.h"
#include "platform/io/XlsxPackage.h"

namespace tamvex {

namespace {

bool emptyValue(const QVariant& v)
{
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

void put(std::vector<std::vector<QVariant>>& rows, int& columns, int row, int col, QVariant v)
{
    if (row < 1 || col < 1 || emptyValue(v))
        return;
    if (rows.size() < size_t(row))
        rows.resize(size_t(row));
    auto& r = rows[size_t(row - 1)];
    if (r.size() < size_t(col)) {
        if (r.capacity() < size_t(col))
            r.reserve(size_t(std::max(col, columns)));
        r.resize(size_t(col));
    }
    r[size_t(col - 1)] = std::move(v);
    columns = std::max(columns, col);
}

// Text of a file that a spreadsheet opens: byte-order mark, else UTF-8 when the bytes are
// UTF-8, else Windows-1252.
QString decodeFile(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder dec(QStringDecoder::Utf16LE);
        return dec(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(QStringDecoder::Utf16BE);
        return dec(bytes.mid(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString s = utf8(bytes);
    if (!utf8.hasError())
        return s;
    return decodeWindows1252(bytes);
}

}  // namespace

QVariant SheetCells::value(int row, int column) const
{
    if (row < 1 || column < 1 || size_t(row) > rows_.size())
        return {};
    const auto& r = rows_[size_t(row - 1)];
    return size_t(column) <= r.size() ? r[size_t(column - 1)] : QVariant();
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
    for (size_t r = rows_.size(); r > 0; --r) {
        const auto& row = rows_[r - 1];
        if (size_t(column) <= row.size() && !emptyValue(row[size_t(column - 1)]))
            return int(r);
    }
    return 0;
}

struct WorkbookReader::Impl {
    QString path;
    bool csv = false;
    std::unique_ptr<xlsx::ZipReader> zip;
    xlsx::Package package;
    std::vector<QString> strings;
    SheetCells csvCells;

    SheetCells readSheet(const xlsx::SheetRef& ref) const;
    void readCsv(const QByteArray& bytes);
};

void WorkbookReader::Impl::readCsv(const QByteArray& bytes)
{
    const QString text = decodeFile(bytes);
    SheetCells& s = csvCells;
    s.name_ = QFileInfo(path).completeBaseName();
    int row = 1, col = 1;
    QString field;
    bool quoted = false;     // inside quotes
    bool wasQuoted = false;  // the field began with a quote
    auto endField = [&] {
        put(s.rows_, s.columns_, row, col, field);
        field.clear();
        wasQuoted = false;
        ++col;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (c == QLatin1Char(',')) {
            endField();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            endField();
            ++row;
            col = 1;
        } else {
            field += c;
        }
    }
    if (!field.isEmpty() || col > 1)
        endField();
}

SheetCells WorkbookReader::Impl::readSheet(const xlsx::SheetRef& ref) const
{
    SheetCells s;
    s.name_ = ref.name;
    if (!ref.worksheet)
        return s;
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
                int rr = 0, cc = 0;
                if (xlsx::splitCellRef(r, rr, cc)) {
                    row = rr;
                    col = cc;
                } else {
                    col = lastCol + 1;
                }
                lastCol = col;
                type = x.attribute("t");
                v.resize(0);
                is.resize(0);
            } else if (nm == "row") {
                bool ok = false;
                const int rr = x.attribute("r").toInt(&ok);
                row = ok && rr > 0 ? rr : row + 1;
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
                } else if (type == "s") {
                    bool ok = false;
                    const int i = v.trimmed().toInt(&ok);
                    if (ok && i >= 0 && i < int(strings.size()))
                        val = strings[size_t(i)];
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
                put(s.rows_, s.columns_, row, col, std::move(val));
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
        throw WorkbookError(QStringLiteral("The sheet \"%1\" of %2 is damaged: %3")
                                .arg(ref.name, QDir::toNativeSeparators(path), x.errorString()));
    return s;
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
        if (!d->package.sharedStringsPart.isEmpty() && d->zip->has(d->package.sharedStringsPart))
            d->strings = xlsx::readSharedStrings(d->zip->read(d->package.sharedStringsPart));
        return;
    }
    if (head.startsWith("\xD0\xCF\x11\xE0"))
        throw WorkbookError(QStringLiteral("%1 is a workbook of the old .xls format; save it as .xlsx or .csv")
                                .arg(QDir::toNativeSeparators(path)));
    d->csv = true;
    d->readCsv(f.readAll());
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
