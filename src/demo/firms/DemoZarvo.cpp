#include "demo/firms/DemoZarvo.h"

#include <QDir>

#include "core/session/Settings.h"
#include "firms/zarvo/reports/DealMaster.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/io/NewFiles.h"
#include "platform/io/TextFile.h"
#include "platform/io/WorkbookWriter.h"

namespace tamvex {

namespace demo_zarvo {
namespace {

const char* const kOwnTm = "OWN01";      // the firm's own member at MCX
const char* const kMappedTm = "TM2002";  // a member whose unknown clients go to one client

QStringList mcxShortCodes(Db& db, const QString& owner)
{
    QStringList codes;
    for (const Row& r : db.rows(QStringLiteral("SELECT MIN(SHORTCODE) FROM %1 WHERE EXCHANGE = 'MCX' AND SHORTCODE IS NOT NULL"
                                               " GROUP BY PARTY_CD ORDER BY PARTY_CD LIMIT 20")
                                    .arg(qualified(owner, QStringLiteral("PARTYMST_FIXES")))))
        codes << r.text(0);
    return codes;
}

QVariantList cells(std::initializer_list<std::pair<int, QVariant>> values, int columns)
{
    QVariantList row;
    for (int c = 0; c < columns; ++c) row << QVariant();
    for (const auto& [c, v] : values) row[c - 1] = v;
    return row;
}

}  // namespace
}  // namespace demo_zarvo

int writeZarvoSamples(Db& db, const QString& owner, const QString& folder, const QDate& date)
{
    using namespace demo_zarvo;
    const QStringList codes = mcxShortCodes(db, owner);
    if (codes.isEmpty() || !date.isValid()) return 0;
    const QString dir = QDir(folder).filePath(QStringLiteral("zarvo"));
    makePrivateFolder(dir);
    const QString ddmm = date.toString(QStringLiteral("ddMMyyyy"));

    {  // Client level: member, client code and the margin in crores in column 13.
        WorkbookWriter w(QDir(dir).filePath(QStringLiteral("MCX_CONC_CLI_%1.xlsx").arg(ddmm)));
        w.addSheet(QStringLiteral("Sheet1"));
        w.writeRow(cells({{1, "Sr No"}, {2, "CM ID"}, {3, "Date"}, {4, "TM ID"}, {5, "Client Code"}, {13, "Conc Margin (Cr)"}}, 13), true);
        for (int i = 0; i < codes.size(); ++i)
            w.writeRow(cells({{1, i + 1}, {2, "CM100"}, {3, date.toString("dd-MM-yyyy")}, {4, "TM1001"}, {5, codes[i]},
                              {13, 0.0012 + 0.00037 * ((i * 7) % 11)}},
                             13));
        w.writeRow(cells({{1, codes.size() + 1}, {2, "CM100"}, {4, QLatin1String(kMappedTm)}, {5, "UNREG01"}, {13, 0.0021}}, 13));
        w.close();
    }
    {  // Detail: positions and margins per member, client, symbol and side.
        WorkbookWriter w(QDir(dir).filePath(QStringLiteral("MCX_CONC_%1.xlsx").arg(ddmm)));
        w.addSheet(QStringLiteral("Sheet1"));
        w.writeRow({"Sr No", "CM ID", "Date", "TM ID", "Client Code", "Symbol", "Long/Short", "Net Position", "Unit",
                    "Conc Margin (Cr)"},
                   true);
        const char* symbols[] = {"GOLD", "SILVER", "CRUDEOIL"};
        int n = 0;
        for (int i = 0; i < codes.size(); ++i)
            for (int s = 0; s < 3; ++s) {
                if ((i + s) % 2) continue;
                const int np = (1 + (i * 3 + s) % 9) * (s == 1 ? -1 : 1) * 10;
                w.writeRow({++n, "CM100", date.toString("dd-MM-yyyy"), "TM1001", codes[i], symbols[s], np < 0 ? "SHORT" : "LONG", np,
                            s == 2 ? "BBL" : "KGS", 0.00004 * (1 + (i + s) % 5)});
            }
        for (int s = 0; s < 3; ++s)
            w.writeRow({++n, "CM100", date.toString("dd-MM-yyyy"), QLatin1String(kOwnTm), "OWN", symbols[s], "LONG", 40, "KGS", 0.0001});
        w.writeRow({++n, "0", date.toString("dd-MM-yyyy"), "TM1001", "TOTAL", "GOLD", "", 0, "", 0});
        w.close();
    }
    const auto text = [&](const QString& name, const QStringList& lines) {
        TextFile f(QDir(dir).filePath(name), Encoding::Windows1252, LineEnd::CrLf);
        f.writeLines(lines);
        f.commit();
    };
    {  // MCX detail: 87 columns, the client in column 5, a symbol with an apostrophe in column 53.
        QStringList lines, heading;
        for (int c = 1; c <= 87; ++c) heading << QStringLiteral("COL%1").arg(c);
        lines << heading.join(QLatin1Char(','));
        for (int i = 0; i < std::min<int>(8, int(codes.size())); ++i) {
            QStringList row;
            for (int c = 1; c <= 87; ++c) {
                if (c == 1) row << QString::number(i + 1);
                else if (c == 2) row << date.toString(QStringLiteral("dd-MM-yyyy"));
                else if (c == 5) row << codes[i];
                else if (c == 53) row << QStringLiteral("'GOLD%1'").arg(i);
                else if (c == 66 || (c >= 68 && c <= 78) || c >= 80) row << QString::number((i + 1) * c * 1.25, 'f', 2);
                else row << QString();
            }
            lines << row.join(QLatin1Char(','));
        }
        text(QStringLiteral("MCX_DETAIL_%1.csv").arg(ddmm), lines);
    }
    text(QStringLiteral("SEC_BAN_%1.csv").arg(ddmm), {QStringLiteral("SR,SYMBOL"), QStringLiteral("1,IDEA"), QStringLiteral("2,RBLBANK"),
                                                      QStringLiteral("3,HINDCOPPER")});
    return 4;
}

qint64 addZarvoDemoRows(Db& db, const QString& owner)
{
    using namespace demo_zarvo;
    const auto t = [&](const char* table) { return qualified(owner, QLatin1String(table)); };
    qint64 rows = 0;
    // The member's clients not registered here go to the first MCX client.
    rows += db.exec(QStringLiteral("INSERT INTO %1 (EXCHANGE, TMID, CLIENTID) SELECT 'MCX', :TM, MIN(PARTY_CD) FROM %2"
                                   " WHERE EXCHANGE = 'MCX' AND NOT EXISTS (SELECT 1 FROM %1 WHERE EXCHANGE = 'MCX' AND TMID = :TM)"
                                   " HAVING MIN(PARTY_CD) IS NOT NULL")
                        .arg(t("TMMASTER"), t("PARTYMST_FIXES")),
                    {{QStringLiteral("TM"), QLatin1String(kMappedTm)}});
    ensureTable(db, owner, zarvo::reports::kDealDumpTm);
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t("DEALDUMP_TM"))).toLongLong() == 0)
        rows += db.exec(QStringLiteral("INSERT INTO %1 (TMCODE, TMNAME, EXCHANGE) VALUES ('TM1001', 'ZARVO COMMODITIES', 'MCX'),"
                                       " (:TM, 'NORTH STAR TRADING', 'MCX'), ('90011', 'ZARVO DERIVATIVES', 'NFO'),"
                                       " ('NC0042', 'SOUTHERN AGRI TRADES', 'NCDEX')")
                            .arg(t("DEALDUMP_TM")),
                        {{QStringLiteral("TM"), QLatin1String(kMappedTm)}});
    // The mutual-fund scheme: the F&O client with the most trades, its AMC and scheme codes, and
    // the contracts it traded.
    const QString fund = db.scalar(QStringLiteral("SELECT CLIENTCODE FROM %1 WHERE TRADESTATUS IS NOT NULL AND TRADESTATUS NOT IN ('BF', 'CF')"
                                                  " GROUP BY CLIENTCODE ORDER BY COUNT(*) DESC, CLIENTCODE LIMIT 1")
                                       .arg(t("FOTRNMAST_SUMM")))
                             .toString();
    if (!fund.isEmpty()) {
        rows += db.exec(QStringLiteral("INSERT INTO %1 (PARTY_CD, USERDEFINED2, USERDEFINED3) SELECT :C, 'AMC01', 'SCH0001'"
                                       " WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE PARTY_CD = :C)")
                            .arg(t("PARTYMST_USERDEF")),
                        {{QStringLiteral("C"), fund}});
        rows += db.exec(QStringLiteral("INSERT INTO %1 (CONTNAME, EXCHANGE) SELECT DISTINCT T.SECURITYNAME, T.EXCHANGE FROM %2 T"
                                       " WHERE T.CLIENTCODE = :C AND T.SECURITYNAME IS NOT NULL"
                                       " AND NOT EXISTS (SELECT 1 FROM %1 K WHERE K.CONTNAME = T.SECURITYNAME"
                                       " AND NVL(K.EXCHANGE, 'NFO') = NVL(T.EXCHANGE, 'NFO'))")
                            .arg(t("CONTRACTS"), t("FOTRNMAST_SUMM")),
                        {{QStringLiteral("C"), fund}});
    }
    return rows;
}

void addZarvoSettings(Settings& settings)
{
    const std::pair<const char*, const char*> values[] = {{"Firms/ZarvoMcxOwnTmId", demo_zarvo::kOwnTm},
                                                          {"Firms/ZarvoMailFirmName", "ZARVO DEMO BROKING LTD"},
                                                          {"Firms/ZarvoMailContactEmail", "care@zarvo.example"},
                                                          {"Firms/ZarvoMailCustomerCare", "022-40000000"},
                                                          {"Firms/ZarvoMfCustodianCode", "CUST01"}};
    for (const auto& [key, value] : values)
        if (settings.value(QLatin1String(key)).isEmpty()) settings.setValue(QLatin1String(key), QLatin1String(value));
}

}  // namespace tamvex
