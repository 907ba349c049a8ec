#include "demo/peak_margin/DemoMarginResponses.h"

#include <QDir>

#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/io/NewFiles.h"
#include "platform/io/TextFile.h"

namespace tamvex {

std::vector<ImportSample> writeMarginResponseSamples(Db& db, const QString& owner, const QString& folder, const QDate& date)
{
    const QString nmass = qualified(owner, QStringLiteral("EN_NMASS"));
    if (!db.first(QStringLiteral("SELECT 1 FROM %1 WHERE WDATE = :D LIMIT 1").arg(nmass), {{QStringLiteral("D"), date}})) return {};
    QStringList asmOtm{QStringLiteral("Sr No,TM Code,TM Name,CP Code,PAN,Client Code,Client Name,ASM Margin,OTM Margin,Total Margin")};
    // Field 1 the segment, 5 the client, 7 the cash, 15 the kind of the line ("01050100": cash).
    QStringList response{QStringLiteral("Type,Segment,CM Code,TM Code,CP Code,Client Code,Collateral,Amount,,,,,,,,Kind")};
    int i = 0;
    for (const Row& r : db.rows(QStringLiteral("SELECT CODE, SEGMENT FROM %1 WHERE WDATE = :D AND CODE IS NOT NULL AND SEGMENT IN ('CM', 'FO')"
                                               " ORDER BY CODE, SEGMENT LIMIT 16")
                                    .arg(nmass),
                                {{QStringLiteral("D"), date}})) {
        const QString code = r.text(0), segment = r.text(1);
        if (segment == QLatin1String("FO")) {
            const double asmMargin = 1500.0 * (i % 3), otmMargin = 750.0 * (i % 2);
            asmOtm << QStringLiteral("%1,12345,MERIDIAN,,,%2,,%3,%4,%5")
                          .arg(asmOtm.size())
                          .arg(code)
                          .arg(asmMargin, 0, 'f', 2)
                          .arg(otmMargin, 0, 'f', 2)
                          .arg(asmMargin + otmMargin, 0, 'f', 2);
        }
        response << QStringLiteral("R,%1,M1,12345,,%2,C,%3,,,,,,,,01050100").arg(segment, code).arg(10000.0 + 2500.0 * (i % 4), 0, 'f', 2);
        ++i;
    }
    makePrivateFolder(folder);
    const QString day = date.toString(QStringLiteral("ddMMyyyy"));
    const QString asmName = QStringLiteral("ASMOTM_%1.csv").arg(day), responseName = QStringLiteral("COLL_RESPONSE_%1.csv").arg(day);
    for (const auto& [name, lines] : {std::pair{asmName, asmOtm}, std::pair{responseName, response}}) {
        TextFile f(QDir(folder).filePath(name));
        f.writeLines(lines);
        f.commit();
    }
    const QString area = QStringLiteral("Latest Margin, NMASS files");
    return {{asmName, area, QStringLiteral("ASMOTM File")}, {responseName, area, QStringLiteral("Response File")}};
}

}  // namespace tamvex
