#include "platform/db/BulkLoadLog.h"

#include <QStringDecoder>

#include "platform/io/TextFile.h"

namespace tamvex {

namespace {

// A rejected line as the user wrote it: UTF-8 when it reads as such, else Windows-1252.
QString lineText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = decodeWindows1252(bytes);
    for (QChar& c : text)
        if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
            c = QChar(0xFFFD);  // a NUL or other control byte, shown without breaking the log
    return text;
}

}  // namespace

void writeBulkLoadLog(const QString& logPath, const QString& dataFile, const QString& table,
                      const BulkLoadReport& report)
{
    TextFile log(logPath, Encoding::Utf8, LineEnd::Lf);
    log.writeLine(QStringLiteral("Data file: %1").arg(dataFile));
    log.writeLine(QStringLiteral("Table: %1").arg(table));
    log.writeLine(QString());
    for (const auto& [caption, count] : {std::pair{"read", report.lines}, std::pair{"skipped", report.skipped},
                                         std::pair{"loaded", report.loaded}, std::pair{"rejected", report.rejected},
                                         std::pair{"discarded", report.discarded}})
        log.writeLine(QStringLiteral("Total logical records %1: %2").arg(QLatin1String(caption)).arg(count));
    if (report.aborted)
        log.writeLine(QStringLiteral("The load was aborted: a record was rejected, so no record was loaded."));
    for (const BulkLoadRejection& r : report.rejections) {
        log.writeLine(QString());
        log.writeLine(QStringLiteral("Record %1: Rejected - %2").arg(r.line).arg(r.reason));
        log.writeLine(lineText(r.text));
    }
    const qint64 unlisted = report.rejected - qint64(report.rejections.size());
    if (unlisted > 0) {
        log.writeLine(QString());
        log.writeLine(QStringLiteral("%1 more rejected records are not listed.").arg(unlisted));
    }
    log.commit();
}

}  // namespace tamvex
