#include "platform/io/Workbook.h"

#include <cmath>

namespace tamvex {

WorkbookError::WorkbookError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}

QString columnName(int column)
{
    QString out;
    while (column > 0) {
        const int r = (column - 1) % 26;
        out.prepend(QChar('A' + r));
        column = (column - 1) / 26;
    }
    return out;
}

int columnNumber(const QString& letters)
{
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int n = 0;
    for (QChar c : letters) {
        const char16_t u = c.toUpper().unicode();
        if (u < 'A' || u > 'Z')
            return 0;
        n = n * 26 + (u - 'A' + 1);
    }
    return n <= kMaxSheetColumns ? n : 0;
}

QString cellName(int row, int column) { return columnName(column) + QString::number(row); }

QString CellRange::name() const
{
    const QString a = cellName(top, left);
    if (top == bottom && left == right)
        return a;
    return a + QLatin1Char(':') + cellName(bottom, right);
}

namespace {

bool parseCell(QStringView text, int& row, int& column)
{
    qsizetype i = 0;
    if (i < text.size() && text[i] == QLatin1Char('$'))
        ++i;
    const qsizetype letters = i;
    while (i < text.size() && text[i].isLetter())
        ++i;
    column = columnNumber(text.mid(letters, i - letters).toString());
    if (i < text.size() && text[i] == QLatin1Char('$'))
        ++i;
    bool ok = false;
    const QStringView digits = text.mid(i);
    row = digits.isEmpty() ? 0 : digits.toInt(&ok);
    return ok && column > 0 && row >= 1 && row <= kMaxSheetRows && digits[0].isDigit();
}

}  // namespace

CellRange parseRange(const QString& text)
{
    const QString t = text.trimmed();
    const qsizetype colon = t.indexOf(QLatin1Char(':'));
    CellRange r;
    bool ok;
    if (colon < 0) {
        ok = parseCell(t, r.top, r.left);
        r.bottom = r.top;
        r.right = r.left;
    } else {
        ok = parseCell(QStringView(t).left(colon), r.top, r.left)
             && parseCell(QStringView(t).mid(colon + 1), r.bottom, r.right);
        if (ok) {
            if (r.bottom < r.top)
                std::swap(r.top, r.bottom);
            if (r.right < r.left)
                std::swap(r.left, r.right);
        }
    }
    if (!ok)
        throw WorkbookError(QStringLiteral("Not a cell or range: \"%1\"").arg(text));
    return r;
}

namespace {
// Serial 1 is 01-01-1900; Excel counts a 29-02-1900 (serial 60) that never was.
const QDate kDay0(1899, 12, 31);
const QDate kMarch1900(1900, 3, 1);
}  // namespace

double excelSerial(const QDate& date)
{
    if (!date.isValid())
        return 0;
    qint64 n = kDay0.daysTo(date);
    if (date >= kMarch1900)
        ++n;
    return double(n);
}

QDate dateFromExcelSerial(double serial)
{
    if (!std::isfinite(serial) || serial < 1 || serial >= 2958466)  // up to 31-12-9999
        return {};
    qint64 n = qint64(std::floor(serial));
    if (n == 60)
        return QDate(1900, 2, 28);  // the day that was not
    if (n > 60)
        --n;
    return kDay0.addDays(n);
}

}  // namespace tamvex
