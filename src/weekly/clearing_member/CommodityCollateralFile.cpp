#include "core/rules/ReplaceRows.h"
#include "core/schema/import_tables/CpMasterTable.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/ui/Ui.h"
#include "weekly/clearing_member/ClearingMember.h"
#include "weekly/clearing_member/ClearingRun.h"
#include "weekly/clearing_member/ClearingTables.h"
#include "weekly/clearing_member/Staging.h"

namespace tamvex::clearing {

namespace {

const char* const kCommodityAmounts = "BAL, FDR, BG, GSEC, EQ, MF, CORP, SEC, WH, OTH";

// The eight parts of the commodity VEVEVED_FIN, for the exchange :X: the parties' staged rows
// (their UCC the exchange's short code), the clearing member's own cash on "P" rows, the
// exchange's custodial participants with nothing.
QString commodityUnionSql(Session& s)
{
    const QString ucc = QStringLiteral("SELECT F.SHORTCODE AS UCC_CODE, P.PAR_CODE AS PAR_CODE, P.PAR_NAME AS PAR_NAME,"
                                       " P.ITAXNO AS ITAXNO, ");
    const QString party = QStringLiteral(" JOIN %1 P ON P.PAR_CODE = %3 JOIN %2 F ON F.PARTY_CD = P.PAR_CODE AND F.EXCHANGE = :X"
                                         " WHERE F.SHORTCODE IS NOT NULL AND ")
                              .arg(s.table(QStringLiteral("PARTYMST")), comm("PARTYMST_FIXES")) +
                          listedPartySql();
    const QString staged = party.arg(QStringLiteral("Z.CODE")) + QStringLiteral(" AND Z.EXCH = :X AND Z.WDATE BETWEEN :F AND :T");
    const QString tm = QStringLiteral("NVL(P.TM_STATUS, 'C')");
    const auto t = [&](const OwnTable& table) { return s.table(QLatin1String(table.name)) + QStringLiteral(" Z"); };
    const auto value = [](const char* type) {
        return QStringLiteral("CASE WHEN Z.SH_TYPE = '%1' THEN Z.VALUE ELSE 0 END").arg(QLatin1String(type));
    };
    QStringList parts;
    parts << ucc + QStringLiteral("Z.WDATE AS WDATE, Z.EXCH AS EXCH, %1 AS ACTYPE, Z.VALUE - NVL(O.CASH_CM, 0) AS BAL, 0 AS FDR,"
                                  " 0 AS BG, 0 AS GSEC, 0 AS EQ, 0 AS MF, 0 AS CORP, 0 AS SEC, 0 AS WH, 0 AS OTH FROM %2"
                                  " LEFT JOIN %3 O ON O.ENTERBY = Z.CODE AND O.SEGMENT_INDICATOR = Z.EXCH AND O.FINDATE = Z.WDATE")
                         .arg(tm, t(kFinEnZrv), ownCollateralSql(s)) +
                 staged;
    parts << ucc + QStringLiteral("Z.WDATE, Z.EXCH, %1, 0, Z.VALUE, 0, 0, 0, 0, 0, 0, 0, 0 FROM %2").arg(tm, t(kFdrEnZrv)) + staged;
    parts << ucc + QStringLiteral("Z.WDATE, Z.EXCH, %1, 0, 0, Z.VALUE, 0, 0, 0, 0, 0, 0, 0 FROM %2").arg(tm, t(kBgEnZrv)) + staged;
    parts << ucc + QStringLiteral("O.FINDATE, F.EXCHANGE, 'P', NVL(O.CASH_CM, 0), 0, 0, 0, 0, 0, 0, 0, 0, 0 FROM %1 O"
                                  " JOIN PRO_ZRV R ON R.CODE = O.ENTERBY")
                         .arg(ownCollateralSql(s)) +
                 party.arg(QStringLiteral("O.ENTERBY")) + QStringLiteral(" AND O.SEGMENT_INDICATOR = :X");
    parts << ucc + QStringLiteral("Z.WDATE, Z.EXCH, 'P', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 FROM %1 JOIN PRO_ZRV R ON R.CODE = Z.CODE")
                         .arg(t(kFinEnZrv)) +
                 staged;
    parts << ucc + QStringLiteral("Z.WDATE, Z.EXCH, %1, Z.VALUE, 0, 0, 0, 0, 0, 0, 0, 0, 0 FROM %2").arg(tm, t(kTfinEnZrv)) + staged;
    parts << ucc + QStringLiteral("Z.WDATE, Z.EXCH, Z.ACTYPE, 0, 0, 0, %1, %2, %3, %4, %5, %6, 0 FROM %7")
                       .arg(value("GSEC"), value("EQ"), value("MF"), value("CB"), value("OTH"), value("WH"), t(kStockEnZrv)) +
                 staged + QStringLiteral(" AND (SUBSTR(P.ACTIVEFLAG, 10, 1) = '1' OR SUBSTR(P.ACTIVEFLAG, 11, 1) = '1')");
    parts << QStringLiteral("SELECT CPCODE, CPCODE, CLIENTNAME, PAN, UDATE, EXCHANGE, 'C', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 FROM %1"
                            " WHERE UDATE BETWEEN :F AND :T AND EXCHANGE = :X")
                 .arg(s.table(QLatin1String(kEnCp.name)));
    return summedRowsSql(QLatin1String(kCommodityAmounts), parts.join(QStringLiteral(" UNION ALL ")));
}

}  // namespace

QStringList commodityCaptions(bool mcx)
{
    if (mcx)
        return {"CM ID (Assigned by CC)",
                "CM PAN",
                "Date (DD-MM-YYYY)",
                "TM/CP Code",
                "TM/CP Name",
                "TM/CP PAN",
                "Account Type",
                "Segment Indicator",
                "EoD Ledger Balance",
                "EoD Bank Guarantee (BG)",
                "EOD Fixed deposit receipt (FDR) ",
                "EOD Government Securities (Total value of G-Sec)",
                "EOD Equity shares (Total Value) ",
                "EOD Mutual Fund (Total value of MF) ",
                "EOD Corporate Bonds (CB) ",
                "EOD Warehouse Receipts (WR) ",
                "EOD Others ",
                "Peak Ledger Balance ",
                "Peak Bank Guarantee (BG) ",
                "Peak Fixed deposit receipt (FDR) ",
                "Peak Government Securities (Total value of G-Sec)",
                "Peak Equity shares (Total Value) ",
                "Peak Mutual Fund (Total value of MF) ",
                "Peak Corporate Bonds (CB) ",
                "Peak Warehouse Receipts (WR) ",
                "Peak Others "};
    return {"Clearing Member Id",
            "Clearing Member PAN",
            "Date",
            "Trading Member code/Custodian Participant code",
            "Trading Member/Custodian Participant name",
            "Trading Member/Custodian Participant PAN",
            "Account Type",
            "EOD Ledger Balance",
            "EoD Bank Guarantee (BG)",
            "EOD Fixed deposit receipt (FDR)",
            "EOD Government Securities (Total value of G-Sec)",
            "EOD Equity shares (Total Value)",
            "EOD Mutual Fund (Total value of MF)",
            "EOD Corporate Bonds (CB)",
            "EOD Warehouse receipts",
            "EOD Others",
            "Filler1",
            "Filler2",
            "Peak Ledger Balance",
            "Peak Bank Guarantee (BG)",
            "Peak Fixed deposit receipt (FDR)",
            "Peak Government Securities (Total value of G-Sec)",
            "Peak Equity shares (Total Value)",
            "Peak Mutual Fund (Total value of MF)",
            "Peak Corporate Bonds (CB)",
            "Peak Warehouse receipts",
            "Peak Others",
            "Filler3",
            "Filler4",
            "Action"};
}

std::optional<LedgerFile> showCommodityCollateral(Session& s, const FinBankRequest& r, const FinBankParameters& parameters)
{
    if (r.fromText.isEmpty() || r.toText.isEmpty()) {
        s.ui().message(QStringLiteral("Enter the From and To dates."), QStringLiteral("Validate"), Icon::Information);
        return std::nullopt;
    }
    Db& db = s.db();
    const bool mcx = r.exchange == QLatin1String("MCX");
    fillProCodes(db, {{r.exchange, proCodes(s, mcx ? "COM_TM_PRO" : "NC_TM_PRO")}});
    const Period period{r.from, r.to};
    stageCommodity(s, period, r.exchange);

    LedgerFile file;
    file.captions = commodityCaptions(mcx);
    if (period.days() == 0) return file;

    const Binds binds{{QStringLiteral("F"), r.from}, {QStringLiteral("T"), r.to}, {QStringLiteral("X"), r.exchange}};
    ddl::dropTempTable(db, QStringLiteral("VEVEVED_FIN"));
    ddl::createTempTableAs(db, QStringLiteral("VEVEVED_FIN"), commodityUnionSql(s), binds);
    {
        Transaction t(db);
        RowReplace(s, {QStringLiteral("Show"), runPeriodText(r.from, r.to)})
            .replacePeriod(s.table(QLatin1String(kVevevedWeekly.name)), r.from, r.to, QStringLiteral("WDATE BETWEEN :F AND :T AND EXCH = :X"),
                           binds, r.exchange);
        db.exec(QStringLiteral("INSERT INTO %1 (UCC_CODE, PAR_CODE, PAR_NAME, ITAXNO, WDATE, EXCH, ACTYPE, %2)"
                               " SELECT UCC_CODE, PAR_CODE, PAR_NAME, ITAXNO, WDATE, EXCH, ACTYPE, %2 FROM VEVEVED_FIN")
                    .arg(s.table(QLatin1String(kVevevedWeekly.name)), QLatin1String(kCommodityAmounts)));
        t.commit();
    }

    const QString id = setting(s, mcx ? kMcxClearingMemberId : kNcdexClearingMemberId);
    Binds client;
    if (!r.client.isEmpty()) client.push_back({QStringLiteral("C"), r.client});
    Result rows = db.query(QStringLiteral("SELECT WDATE, UCC_CODE, PAR_NAME, ITAXNO, ACTYPE, BAL, BG, FDR, GSEC, EQ, MF, CORP, WH, SEC"
                                          " FROM VEVEVED_FIN WHERE PAR_NAME IS NOT NULL%1 ORDER BY WDATE, UCC_CODE, ACTYPE, PAR_CODE")
                               .arg(r.client.isEmpty() ? QString() : QStringLiteral(" AND UCC_CODE = :C")),
                           client);
    while (rows.next()) {
        const Row& v = rows.row();
        const QDate day = v.date(0);
        QStringList cells{id, parameters.memberPan, mcx ? finbank::dateCell(day) : day.toString(QStringLiteral("ddMM-yyyy")),
                          v.text(1), nameCell(v.text(2)), finbank::panCell(v.text(3)), v.text(4)};
        if (mcx) cells << QStringLiteral("CO");
        QStringList block{v.text(5) + QLatin1Char(' ')};
        for (int c = 6; c <= 13; ++c) block << v.text(c);
        if (!mcx) block << QString() << QString();
        cells << block << block;  // the peak block repeats the day's; an NCDEX row ends with the fourth filler
        file.add(cells);
    }
    return file;
}

}  // namespace tamvex::clearing
