#include "core/import/ImportFrame.h"

#include <QFileInfo>
#include <charconv>

#include "core/import/ImportFields.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/Refusal.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/io/LineReader.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Ui.h"

namespace tamvex::kit {

namespace {

constexpr qint64 kProgressEvery = 1000;

QString errorText(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const DbError*>(&e)) return db->text();
    if (const auto* import = dynamic_cast<const ImportError*>(&e)) return import->text();
    if (const auto* file = dynamic_cast<const TextFileError*>(&e)) return file->text();
    return QString::fromLocal8Bit(e.what());
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

QString fileMissingText() { return QStringLiteral("File Name is  Missing or Invalid!"); }
QString importedText() { return QStringLiteral("File imported Successfully"); }
QString dateMissingText() { return QStringLiteral("Date is Missing!"); }
QString nothingImportedText(const QString& fileType)
{
    return QStringLiteral("No line of the file gives a %1 row: nothing was imported!").arg(fileType);
}

ImportError::ImportError(const QString& text, bool namesLine)
    : std::runtime_error(text.toStdString()), text_(text), namesLine_(namesLine)
{
}

bool checkImportFile(Session& session, const QString& path)
{
    const QFileInfo info(path);
    if (!path.isEmpty() && info.isFile() && info.isReadable()) return true;
    session.ui().message(fileMissingText(), QStringLiteral("Validate"), Icon::Information);
    return false;
}

ImportLines::ImportLines(Session& session, const QString& path, Options options)
    : session_(session), path_(path), options_(std::move(options))
{
    try {
        reader_ = std::make_unique<LineReader>(path, FileText::Windows1252);
    } catch (const TextFileError& e) {
        throw ImportError(e.text());
    }
    size_ = std::max<qint64>(QFileInfo(path).size(), 1);
    session_.ui().progressStart(QStringLiteral("Importing %1").arg(QFileInfo(path).fileName()), size_);
}

ImportLines::~ImportLines() { session_.ui().progressFinish(); }

void ImportLines::shown()
{
    session_.ui().progressStep(std::min(reader_->position(), size_));
    if (options_.records) options_.records(records_);
}

void ImportLines::fail(const QString& reason) const
{
    throw ImportError(QStringLiteral("Line %1: %2").arg(lineNumber_).arg(reason), true);
}

qint64 ImportLines::forEach(const std::function<bool(const QString& line)>& read)
{
    QString line;
    bool more = true;
    while (more) {
        try {
            if (!reader_->next()) break;
        } catch (const TextFileError& e) {
            throw ImportError(QStringLiteral("Line %1: %2").arg(lineNumber_ + 1).arg(e.text()), true);
        }
        lineNumber_ = reader_->number();
        if (lineNumber_ == 1 && options_.dropFirst) continue;
        if (reader_->isEmpty() && options_.skipEmpty) continue;
        const QString fault = reader_->fault();
        if (!fault.isEmpty()) fail(fault);
        line = reader_->text();
        ++records_;
        try {
            more = read(line);
        } catch (const ImportError& e) {
            if (e.namesLine()) throw;
            fail(e.text());
        } catch (const FieldRefusal& e) {
            throw ImportError(e.text(), true);
        } catch (const DbError& e) {
            fail(storeFailedReason(e));

        } catch (const std::exception& e) {
            fail(errorText(e));
        }
        if (records_ % kProgressEvery == 0) shown();
    }
    if (records_ > 0) shown();
    return records_;
}

void splitFields(QStringView line, QChar separator, std::vector<QStringView>& fields)
{
    fields.clear();
    qsizetype start = 0;
    while (true) {
        const qsizetype at = line.indexOf(separator, start);
        if (at < 0) {
            fields.push_back(line.mid(start));
            return;
        }
        fields.push_back(line.mid(start, at - start));
        start = at + 1;
    }
}

void needFields(const std::vector<QStringView>& fields, int count)
{
    if (int(fields.size()) < count)
        throw ImportError(QStringLiteral("field %1 is missing (the line has %2 fields)").arg(count).arg(fields.size()));
}

void noMoreFields(const std::vector<QStringView>& fields, int count)
{
    if (int(fields.size()) > count)
        throw ImportError(QStringLiteral("the line has %1 fields where its layout has %2 (a number written with a comma?)")
                              .arg(fields.size())
                              .arg(count));
}

QStringView field(const std::vector<QStringView>& fields, int n)
{
    needFields(fields, n);
    return fields[size_t(n - 1)];
}

std::optional<double> parseAmount(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    qsizetype i = 0;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) ++i;
    int digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (isDigit(t[i])) ++digits;
        else if (t[i] == QLatin1Char('.') && !point) point = true;
        else break;
    }
    bool ok = digits > 0 && i == t.size();
    double value = 0;
    if (ok) {
        // Sign, ASCII digits and one point: read without an allocation or the locale.
        char buf[64];
        const qsizetype from = t[0] == QLatin1Char('+') ? 1 : 0;
        const qsizetype n = t.size() - from;
        bool read = false;
        if (n < qsizetype(sizeof buf)) {
            for (qsizetype k = 0; k < n; ++k) buf[k] = char(t[from + k].unicode());
            const auto [end, ec] = std::from_chars(buf, buf + n, value);
            read = ec == std::errc() && end == buf + n;
        }
        if (!read) value = t.toDouble(&ok);
    }
    if (!ok) throw ImportError(QStringLiteral("\"%1\" is not a number").arg(t.toString()));
    return value;
}

void checkWidth(const QString& column, const QString& value, int width)
{
    if (width > 0 && value.size() > width)
        throw ImportError(QStringLiteral("%1 \"%2\" is longer than %3 characters").arg(column, value).arg(width));
}

QDate importDate(Session& session, const QString& dateText, const QString& caption)
{
    const QString t = dateText.trimmed();
    if (t.isEmpty()) throw Refusal(caption + QStringLiteral(" is Missing!"));
    try {
        return ToServerDate(session, t);
    } catch (const DbError&) {
        throw Refusal(QStringLiteral("%1: \"%2\" is not a dd-mm-yyyy date").arg(caption, quotedValue(t)));
    }
}

ImportStatus runImport(Session& session, const QString& fileType, const std::function<qint64()>& body, const QString& doneText)
{
    Db& db = session.db();
    qint64 rows = 0;
    {
        BusyCursor busy(session.ui());
        Transaction tx(db);
        rows = body();
        if (rows > 0) tx.commit();
    }
    if (rows <= 0) {
        session.ui().message(nothingImportedText(fileType), QStringLiteral("Validate"), Icon::Information);
        return ImportStatus::NothingImported;
    }
    session.ui().message(doneText, QStringLiteral("Message"), Icon::Information);
    return ImportStatus::Imported;
}

}  // namespace tamvex::kit
