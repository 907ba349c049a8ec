#include "platform/io/HtmlText.h"

#include <algorithm>
#include <iterator>

namespace tamvex {

namespace statement_html {

// The characters above U+00FF that Windows-1252 holds (bytes 0x80 to 0x9F), in code order.
const char16_t kHigh[] = {0x0152, 0x0153, 0x0160, 0x0161, 0x0178, 0x017D, 0x017E, 0x0192, 0x02C6,
                          0x02DC, 0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E,
                          0x2020, 0x2021, 0x2022, 0x2026, 0x2030, 0x2039, 0x203A, 0x20AC, 0x2122};

bool inWindows1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return true;
    // The five unassigned bytes stand for the C1 controls of their value.
    if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) return true;
    return c <= 0xFFFF && std::binary_search(std::begin(kHigh), std::end(kHigh), char16_t(c));
}

template <class F>
void eachCodePoint(const QString& text, F&& f)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            f(QChar::surrogateToUcs4(ch, text[i + 1]), QStringView(text).sliced(i, 2));
            ++i;
        } else {
            f(char32_t(ch.unicode()), QStringView(text).sliced(i, 1));
        }
    }
}

}  // namespace statement_html

void appendHtml(QString& out, const QString& text)
{
    using namespace statement_html;
    eachCodePoint(text, [&](char32_t c, QStringView unit) {
        switch (c) {
        case '&': out += QLatin1String("&amp;"); return;
        case '<': out += QLatin1String("&lt;"); return;
        case '>': out += QLatin1String("&gt;"); return;
        case '"': out += QLatin1String("&quot;"); return;
        case '\'': out += QLatin1String("&#39;"); return;
        default: break;
        }
        if (inWindows1252(c))
            out += unit;
        else
            out += QLatin1String("&#") + QString::number(quint32(c)) + QLatin1Char(';');
    });
}

QString html(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    appendHtml(out, text);
    return out;
}

QString ansiText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    statement_html::eachCodePoint(text, [&](char32_t c, QStringView unit) {
        if (statement_html::inWindows1252(c))
            out += unit;
        else
            out += QLatin1Char('?');
    });
    return out;
}

}  // namespace tamvex
