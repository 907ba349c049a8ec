#include "daily_collateral/files/KeptLines.h"

#include <algorithm>

namespace tamvex::daily {

namespace {

constexpr qint64 kProgressEvery = 1000;
constexpr size_t kRejectionsKept = 1000;

}  // namespace

QString LineRejection::lineText() const
{
    const QString place = QStringLiteral("line %1").arg(line);
    const qsizetype at = text.indexOf(place);
    if (at < 0) return text;
    QString rest = text.mid(at + place.size());
    if (rest.startsWith(QLatin1String(", "))) rest = rest.mid(2);
    else if (rest.startsWith(QLatin1String(": "))) rest = rest.mid(2);
    return place + QStringLiteral(": ") + rest;
}

KeptLines readKeptLines(const QString& path, FileText text, const std::function<void(const kit::FieldLine&)>& read,
                        const std::function<void(qint64)>& progress)
{
    KeptLines out;
    LineReader reader(path, text);
    auto reject = [&](qint64 line, const QString& why) {
        ++out.rejected;
        if (out.rejections.size() < kRejectionsKept) out.rejections.push_back({line, why});
    };
    kit::FieldPlace place = kit::FieldPlace::ofLine(path, 0);  // the file's name worked out once
    while (reader.next()) {
        if (reader.isEmpty()) continue;
        ++out.lines;
        if (progress && out.lines % kProgressEvery == 0) progress(out.lines);
        place.line = reader.number();
        const QString fault = reader.fault();
        if (!fault.isEmpty()) {
            reject(reader.number(), QStringLiteral("%1: %2").arg(place.text(), fault));
            continue;
        }
        const QStringList fields = kit::plainFields(reader.text(), QLatin1Char(','));
        if (std::all_of(fields.begin(), fields.end(), [](const QString& f) { return QStringView(f).trimmed().isEmpty(); })) continue;
        try {
            read(kit::FieldLine(place, fields, kit::FieldLine::Quotes::AsTheyStand));
            ++out.kept;
        } catch (const kit::FieldRefusal& e) {
            reject(reader.number(), e.text());
        }
    }
    if (progress) progress(out.lines);
    return out;
}

}  // namespace tamvex::daily
