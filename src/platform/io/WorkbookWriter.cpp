#include "platform/io/WorkbookWriter.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <clocale>
#include <cmath>
#include <filesystem>

namespace tamvex {

namespace {

// libxlsxwriter prints numbers with printf, which follows the C library's locale; a Qt
// program takes that from the workstation, and a German one would write "1234,5" into
// the sheet. While the library runs, this thread uses the C locale.
class CNumbersScope {
public:
    CNumbersScope()
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        if (c)
            old_ = uselocale(c);
    }
    ~CNumbersScope()
    {
        if (old_)
            uselocale(old_);
    }
    CNumbersScope(const CNumbersScope&) = delete;
    CNumbersScope& operator=(const CNumbersScope&) = delete;

private:
    locale_t old_ = locale_t(nullptr);
};

}  // namespace

struct WorkbookWriter::Impl {
    QString path;
    QString tmp;
    QByteArray tmpDir;
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    lxw_format* bold = nullptr;
    lxw_format* date = nullptr;
    lxw_format* boldDate = nullptr;
    int row = 0;

    void check(lxw_error e, const QString& what) const
    {
        if (e != LXW_NO_ERROR)
            throw WorkbookError(QStringLiteral("Cannot write %1: %2 (%3)")
                                    .arg(QDir::toNativeSeparators(path), what, QString::fromUtf8(lxw_strerror(e))));
    }
};

WorkbookWriter::WorkbookWriter(const QString& path) : d(std::make_unique<Impl>())
{
    const CNumbersScope numbers;
    d->path = path;
    const QFileInfo fi(path);
    d->tmp = fi.absolutePath() + QStringLiteral("/.~") + QUuid::createUuid().toString(QUuid::Id128).left(12)
             + QStringLiteral(".xlsx");
    d->tmpDir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = d->tmpDir.data();
    d->book = workbook_new_opt(QFile::encodeName(d->tmp).constData(), &options);
    if (!d->book)
        throw WorkbookError(QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(path)));
    d->bold = workbook_add_format(d->book);
    format_set_bold(d->bold);
    d->date = workbook_add_format(d->book);
    format_set_num_format_index(d->date, 14);
    d->boldDate = workbook_add_format(d->book);
    format_set_bold(d->boldDate);
    format_set_num_format_index(d->boldDate, 14);
}

WorkbookWriter::~WorkbookWriter()
{
    const CNumbersScope numbers;
    if (d->book) {
        workbook_close(d->book);
        QFile::remove(d->tmp);
    }
}

void WorkbookWriter::addSheet(const QString& name)
{
    const CNumbersScope numbers;
    const QByteArray n = name.toUtf8();
    d->check(workbook_validate_sheet_name(d->book, n.constData()), QStringLiteral("the sheet name \"%1\"").arg(name));
    d->sheet = workbook_add_worksheet(d->book, n.constData());
    if (!d->sheet)
        throw WorkbookError(QStringLiteral("Cannot add the sheet \"%1\"").arg(name));
    d->row = 0;
}

void WorkbookWriter::setColumnWidth(int column, double width)
{
    const CNumbersScope numbers;
    if (!d->sheet)
        addSheet(QStringLiteral("Sheet1"));
    if (column < 1 || column > kMaxSheetColumns)
        return;
    d->check(worksheet_set_column(d->sheet, lxw_col_t(column - 1), lxw_col_t(column - 1), width, nullptr),
             QStringLiteral("column width"));
}

void WorkbookWriter::writeRow(const QVariantList& values, bool bold)
{
    const CNumbersScope numbers;
    if (!d->sheet)
        addSheet(QStringLiteral("Sheet1"));
    if (d->row >= kMaxSheetRows)
        throw WorkbookError(QStringLiteral("Cannot write %1: more than %2 rows")
                                .arg(QDir::toNativeSeparators(d->path))
                                .arg(kMaxSheetRows));
    const lxw_row_t r = lxw_row_t(d->row);
    lxw_format* fmt = bold ? d->bold : nullptr;
    for (qsizetype i = 0; i < values.size() && i < kMaxSheetColumns; ++i) {
        const QVariant& v = values[i];
        const lxw_col_t c = lxw_col_t(i);
        if (!v.isValid() || v.isNull())
            continue;
        lxw_error e = LXW_NO_ERROR;
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            if (std::isfinite(v.toDouble()))
                e = worksheet_write_number(d->sheet, r, c, v.toDouble(), fmt);
            break;
        case QMetaType::Bool:
            e = worksheet_write_boolean(d->sheet, r, c, v.toBool(), fmt);
            break;
        case QMetaType::QDate:
        case QMetaType::QDateTime: {
            const QDateTime dt = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
            if (!dt.isValid())
                break;
            lxw_datetime t = {dt.date().year(), dt.date().month(), dt.date().day(),
                              dt.time().hour(), dt.time().minute(), dt.time().second() + dt.time().msec() / 1000.0};
            e = worksheet_write_datetime(d->sheet, r, c, &t, bold ? d->boldDate : d->date);
            break;
        }
        default: {
            const QString s = v.toString();
            if (!s.isEmpty())
                e = worksheet_write_string(d->sheet, r, c, s.toUtf8().constData(), fmt);
            break;
        }
        }
        d->check(e, QStringLiteral("cell %1").arg(cellName(d->row + 1, int(i) + 1)));
    }
    ++d->row;
}

int WorkbookWriter::rowsWritten() const { return d->row; }

void WorkbookWriter::close()
{
    if (!d->book)
        return;
    const CNumbersScope numbers;
    if (!d->sheet)
        addSheet(QStringLiteral("Sheet1"));
    lxw_workbook* book = d->book;
    d->book = nullptr;
    const lxw_error e = workbook_close(book);
    if (e != LXW_NO_ERROR) {
        QFile::remove(d->tmp);
        d->check(e, QStringLiteral("saving"));
    }
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(d->tmp).toStdString(), QFile::encodeName(d->path).toStdString(), ec);
    if (ec) {
        QFile::remove(d->tmp);
        throw WorkbookError(QStringLiteral("Cannot write %1: %2")
                                .arg(QDir::toNativeSeparators(d->path), QString::fromStdString(ec.message())));
    }
}

}  // namespace tamvex
