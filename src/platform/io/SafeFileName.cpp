#include "platform/io/SafeFileName.h"

#include <QDir>

namespace tamvex {

namespace {

constexpr qsizetype kMaxLength = 200;

bool isReservedDevice(const QString& name)
{
    const QString base = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    if (base == QLatin1String("CON") || base == QLatin1String("PRN") || base == QLatin1String("AUX")
        || base == QLatin1String("NUL"))
        return true;
    return base.size() == 4 && (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT")))
           && base.at(3).isDigit();
}

}  // namespace

QString safeFileName(const QString& name)
{
    QString s;
    s.reserve(name.size());
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || QStringView(u"<>:\"/\\|?*").contains(c))
            s += QLatin1Char('_');
        else
            s += c;
    }
    s.replace(QLatin1String(".."), QLatin1String("_"));

    if (s.size() > kMaxLength) {
        const qsizetype dot = s.lastIndexOf(QLatin1Char('.'));
        const qsizetype extLen = dot >= 0 ? s.size() - dot : 0;
        const QString ext = extLen > 0 && extLen <= 10 ? s.mid(dot) : QString();
        qsizetype keep = kMaxLength - ext.size();
        if (s.at(keep - 1).isHighSurrogate())
            --keep;  // never split a surrogate pair
        s = s.left(keep) + ext;
    }

    qsizetype start = 0;
    while (start < s.size() && s.at(start).isSpace())
        ++start;
    qsizetype end = s.size();
    while (end > start && (s.at(end - 1) == QLatin1Char('.') || s.at(end - 1).isSpace()))
        --end;
    s = s.mid(start, end - start);

    if (s.isEmpty())
        return QStringLiteral("_");
    if (isReservedDevice(s))
        s.prepend(QLatin1Char('_'));
    return s;
}

QString safeFilePath(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(safeFileName(name));
}

}  // namespace tamvex
