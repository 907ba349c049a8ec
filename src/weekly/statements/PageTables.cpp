#include "weekly/statements/PageTables.h"

#include "platform/io/HtmlText.h"
#include "weekly/exports/ExportText.h"

namespace tamvex::statements {

void appendCell(QString& row, const QString& value, Align align)
{
    row += align == Align::Left ? QLatin1String("<td align=\"left\">")
                                : align == Align::Center ? QLatin1String("<td align=\"center\">") : QLatin1String("<td align=\"right\">");
    appendHtml(row, value);
    row += QLatin1String("</td>");
}

void appendHeading(QString& row, const QString& text, int span)
{
    row += span > 1 ? QStringLiteral("<th colspan=\"%1\" style=\"font-weight:bold; text-align:center;\">").arg(span)
                    : QStringLiteral("<th style=\"font-weight:bold; text-align:center;\">");
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) row += QLatin1String("<br>");
        appendHtml(row, lines[i]);
    }
    row += QLatin1String("</th>");
}

QString plainAmount(double value, int decimals) { return exports::plainNumber(value, decimals); }

}  // namespace tamvex::statements
