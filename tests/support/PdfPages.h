// The pages of a PDF file as its writer laid them out: each page's media box, in points.
#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QSizeF>
#include <vector>

namespace tamvex::test {

inline std::vector<QSizeF> pdfPageSizes(const QByteArray& pdf)
{
    std::vector<QSizeF> out;
    static const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    for (auto it = box.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return out;
}

}  // namespace tamvex::test
