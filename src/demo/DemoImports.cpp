#include "demo/DemoImports.h"

#include <QDir>
#include <map>
#include <optional>

#include "balance_report/files/RepledgeImport.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "demo/DemoSession.h"
#include "imports/clearing/CollateralReaders.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/io/NewFiles.h"
#include "platform/io/TextFile.h"
#include "weekly/exports/Shortage.h"

namespace tamvex {

namespace {

struct SampleClient {
    QString code, name, pan, email, mobile, bank, dpId, dpAcNo;
    bool closed = false;
};

struct SampleScrip {
    QString code, name, isin;
};

const QString kImportScreen = QStringLiteral("MG01/MG05/VANDU Imp");

QString money(double v) { return QString::number(v, 'f', 2); }

// n fields joined by the separator, the given ones filled (numbered from 1).
QString record(int n, QChar separator, const std::map<int, QString>& values)
{
    QStringList f;
    for (int i = 1; i <= n; ++i) {
        const auto it = values.find(i);
        f << (it == values.end() ? QString() : it->second);
    }
    return f.join(separator);
}

// A printed report line: the caption, then the amount in the columns from..to.
QString printed(const QString& caption, int from, int to, double amount)
{
    return caption.leftJustified(from - 1, QLatin1Char(' '), true) + money(amount).rightJustified(to - from + 1);
}

class SampleWriter {
public:
    SampleWriter(Db& db, const QString& owner, const QString& folder, const QDate& date)
        : db_(db), owner_(owner), folder_(folder), date_(date), dateText_(date.toString(QStringLiteral("dd-MM-yyyy")))
    {
    }

    std::vector<ImportSample> run();

private:
    QString t(const char* table) const { return qualified(owner_, QString::fromLatin1(table)); }
    std::vector<SampleClient> clients(const char* exchange, int limit);
    std::vector<SampleScrip> scrips(int limit);
    void write(const QString& fileName, const QString& screen, const QString& kind, const QStringList& lines);

    void collateral();
    void registrations();
    void others();
    void repledge();
    void shortage();

    Db& db_;
    QString owner_;
    QString folder_;
    QDate date_;
    QString dateText_;
    QDate shortagePayin_;  // the pay-in day of the shortage sample's settlements
    std::vector<ImportSample> written_;
};

std::vector<SampleClient> SampleWriter::clients(const char* exchange, int limit)
{
    std::vector<SampleClient> out;
    Result r = db_.query(
        QStringLiteral("SELECT P.PAR_CODE, P.PAR_NAME, P.ITAXNO, P.EMAILNO, P.MOBILENOS, P.BANKACNO1, S.DPCODE, S.DPACNO,"
                       " F.ENABLEFLAG FROM %1 P JOIN %2 F ON F.PARTY_CD = P.PAR_CODE AND F.EXCHANGE = :E"
                       " JOIN %3 S ON S.CLIENTCD = P.PAR_CODE ORDER BY P.PAR_CODE LIMIT :N")
            .arg(t("PARTYMST"), t("PARTYMST_FIXES"), t("SUBCLIENT")),
        {{QStringLiteral("E"), QString::fromLatin1(exchange)}, {QStringLiteral("N"), qint64(limit)}});
    while (r.next()) {
        const Row& w = r.row();
        SampleClient c{w.text(0), w.text(1), w.text(2), w.text(3), w.text(4), w.text(5), w.text(6), w.text(7)};
        c.closed = w.text(8) == QLatin1String("Closed");
        out.push_back(c);
    }
    return out;
}

std::vector<SampleScrip> SampleWriter::scrips(int limit)
{
    std::vector<SampleScrip> out;
    Result r = db_.query(QStringLiteral("SELECT SH_CODE, SH_NAME, ISINCODE FROM %1 WHERE ISINCODE IS NOT NULL"
                                        " ORDER BY SH_CODE LIMIT :N")
                             .arg(t("SHAREMST")),
                         {{QStringLiteral("N"), qint64(limit)}});
    while (r.next()) out.push_back({r.row().text(0), r.row().text(1), r.row().text(2)});
    return out;
}

void SampleWriter::write(const QString& fileName, const QString& screen, const QString& kind, const QStringList& lines)
{
    TextFile f(QDir(folder_).filePath(fileName));
    f.writeLines(lines);
    f.commit();
    written_.push_back({fileName, screen, kind});
}

void SampleWriter::collateral()
{
    const QString stamp = date_.toString(QStringLiteral("ddMMyyyy"));
    write(QStringLiteral("MG01_%1.csv").arg(stamp), kImportScreen, QStringLiteral("MG01"),
          {QStringLiteral("NATIONAL SECURITIES CLEARING CORPORATION LIMITED"),
           QStringLiteral("COLLATERAL DETAILS (MG01) AS ON %1").arg(dateText_), QString(),
           printed(QStringLiteral("  Cash component   (cash and FDR)"), 65, 79, 7500000),
           printed(QStringLiteral("  Non-cash component"), 65, 79, 2250000.5),
           printed(QStringLiteral("  Total collateral"), 65, 79, 9750000.5),
           printed(QStringLiteral("  Balance Deposits Available"), 65, 79, 3125000.25)});
    write(QStringLiteral("MG05_%1.csv").arg(stamp), kImportScreen, QStringLiteral("MG05"),
          {QStringLiteral("10,90123,%1,CASH DEPOSIT,4500000.00").arg(stamp),
           QStringLiteral("12,90123,%1,BG HDFC BANK 0045,2000000.00").arg(stamp),
           QStringLiteral("12,90123,%1,BG ICICI BANK 0112,1000000.00").arg(stamp),
           QStringLiteral("13,90123,%1,FIXED DEPOSIT,500000.00").arg(stamp)});
    write(QStringLiteral("F_MG11_%1.csv").arg(stamp), kImportScreen, QStringLiteral("MG11"),
          {QStringLiteral("NSE CLEARING LIMITED - F&O SEGMENT COLLATERAL (MG11) AS ON %1").arg(dateText_),
           printed(QStringLiteral(" 1. Cash Collateral"), 40, 69, 6250000),
           printed(QStringLiteral(" 2. Non-cash Collateral"), 40, 69, 1800000),
           printed(QStringLiteral("16. Free Collateral"), 55, 84, -1425000.75)});
    write(QStringLiteral("X_MG11_%1.csv").arg(stamp), kImportScreen, QStringLiteral("MG11"),
          {QStringLiteral("NSE CLEARING LIMITED - CURRENCY SEGMENT COLLATERAL (MG11) AS ON %1").arg(dateText_),
           printed(QStringLiteral(" 1. Cash Collateral"), 40, 69, 850000),
           printed(QStringLiteral("15. Free Collateral"), 55, 84, 215000)});

    // The clearing member's statement: columns parted by four blanks, a total line last.
    const QString gap(4, QLatin1Char(' '));
    QStringList vandu{QStringLiteral("VANDU CLEARING SERVICES - COLLATERAL STATEMENT AS ON %1").arg(dateText_)};
    double sec = 0, cash = 0, free = 0;
    for (int i = 1; i <= 3; ++i) {
        QStringList f{QStringLiteral("TM0%1").arg(i), QStringLiteral("SEG-CM"), QStringLiteral("EQ"), money(150000.0 * i)};
        for (int k = 5; k <= 23; ++k) f << money(k == 9 ? 400000.0 * i : k == 23 ? 90000.0 * i : 0);
        sec += 150000.0 * i;
        cash += 400000.0 * i;
        free += 90000.0 * i;
        vandu << f.join(gap);
    }
    QStringList total{QStringLiteral("*** TOTAL ***"), QStringLiteral("ALL"), QStringLiteral("-"), money(sec)};
    for (int k = 5; k <= 23; ++k) total << money(k == 9 ? cash : k == 23 ? free : 0);
    vandu << total.join(gap);
    write(QStringLiteral("VANDU_%1.csv").arg(stamp), kImportScreen, QStringLiteral("VANDU"), vandu);
}

void SampleWriter::registrations()
{
    const std::vector<SampleClient> cash = clients("NSE", 24);
    const std::vector<SampleClient> fo = clients("NFO", 8);
    const std::vector<SampleClient> com = clients("MCX", 8);
    const std::vector<SampleClient> ncdex = clients("NCDEX", 5);
    const QChar pipe = QLatin1Char('|');
    const QChar comma = QLatin1Char(',');

    auto nseLine = [&](const char* seg, const SampleClient& c, int i) {
        const QString status = c.closed ? QStringLiteral("C") : i % 11 == 10 ? QStringLiteral("I") : QStringLiteral("A");
        return record(88, pipe,
                      {{1, QString::fromLatin1(seg)}, {2, c.code}, {3, c.name}, {5, c.pan}, {11, c.email}, {32, c.mobile},
                       {40, c.bank}, {52, c.dpId + c.dpAcNo}, {60, QStringLiteral("04")}, {84, status}});
    };
    QStringList nse{QStringLiteral("10|UCC|90123|%1").arg(dateText_)};
    for (size_t i = 0; i < cash.size(); ++i) nse << nseLine("C", cash[i], int(i));
    for (size_t i = 0; i < fo.size(); ++i) nse << nseLine("F", fo[i], int(i));
    for (size_t i = 0; i < com.size(); ++i) nse << nseLine("CO", com[i], int(i));
    nse << QStringLiteral("90|%1").arg(nse.size() - 1);
    write(QStringLiteral("UCC_NSE_%1.csv").arg(date_.toString(QStringLiteral("ddMMyyyy"))), kImportScreen,
          QStringLiteral("UCC-NSE"), nse);

    auto has = [](const std::vector<SampleClient>& list, const QString& code) {
        return std::any_of(list.begin(), list.end(), [&](const SampleClient& c) { return c.code == code; });
    };
    QStringList bse{QStringLiteral("H|UCC|6123|%1").arg(dateText_)};
    for (size_t i = 0; i < cash.size(); ++i) {
        const SampleClient& c = cash[i];
        const QString yes = QStringLiteral("Y"), no = QStringLiteral("N");
        bse << record(95, pipe,
                      {{1, QStringLiteral("I")}, {6, c.code}, {7, c.pan}, {8, c.name}, {18, c.email}, {19, c.mobile},
                       {27, c.dpAcNo}, {28, c.dpId}, {36, c.bank}, {46, QStringLiteral("04")}, {47, c.closed ? no : yes},
                       {77, has(fo, c.code) || i % 5 == 0 ? yes : no}, {79, i % 4 == 1 ? yes : no},
                       {93, has(com, c.code) ? yes : no}});
    }
    write(QStringLiteral("UCC_BSE_%1.csv").arg(date_.toString(QStringLiteral("ddMMyyyy"))), kImportScreen,
          QStringLiteral("UCC-BSE"), bse);

    QStringList mcx{QStringLiteral("CLIENT CODE,CLIENT NAME,CATEGORY,PAN,...,STATUS")};
    for (const SampleClient& c : com)
        mcx << record(75, comma,
                      {{1, c.code}, {2, c.name}, {3, QStringLiteral("INDIVIDUAL")}, {4, c.pan}, {10, c.email}, {25, c.mobile},
                       {31, c.bank}, {43, c.dpId + c.dpAcNo}, {55, QStringLiteral("04")},
                       {73, c.closed ? QStringLiteral("2") : QStringLiteral("1")}});
    write(QStringLiteral("UCC_MCX.csv"), kImportScreen, QStringLiteral("UCC-MCXCOM"), mcx);

    QStringList ncdexComma{QStringLiteral("\"SR\",\"MEMBER\",\"CATEGORY\",\"CLIENT CODE\",...,\"STATUS\"")};
    QStringList ncdexPipe{QStringLiteral("SR|MEMBER|CLIENT CODE|NAME")};
    for (size_t i = 0; i < ncdex.size(); ++i) {
        const SampleClient& c = ncdex[i];
        ncdexComma << record(60, comma,
                             {{1, QString::number(i + 1)}, {2, QStringLiteral("\"00123\"")}, {3, QStringLiteral("\"IND\"")},
                              {4, QStringLiteral("\" %1 \"").arg(c.code)}, {5, QStringLiteral("\"%1\"").arg(c.name)},
                              {57, c.closed ? QStringLiteral("\"C\"") : QStringLiteral("\"A\"")}});
        ncdexPipe << record(6, pipe, {{1, QString::number(i + 1)}, {2, QStringLiteral("00123")}, {3, c.code}, {4, c.name}});
    }
    write(QStringLiteral("UCC_NCDEX.csv"), kImportScreen, QStringLiteral("UCC-NCDEX"), ncdexComma);
    write(QStringLiteral("UCC_NCDEX_PIPE.csv"), kImportScreen, QStringLiteral("UCC-NCDEX (Jorla)"), ncdexPipe);

    QStringList icex{QStringLiteral("SR|MEMBER|CLIENT CODE|NAME")};
    QStringList msei{QStringLiteral("CLIENT CODE,NAME,...,STATUS")};
    for (size_t i = 0; i < com.size(); ++i) {
        icex << record(6, pipe, {{1, QString::number(i + 1)}, {2, QStringLiteral("1045")}, {3, com[i].code}, {4, com[i].name}});
    }
    for (size_t i = 0; i < cash.size() && i < 10; ++i)
        msei << record(75, comma, {{1, cash[i].code}, {2, cash[i].name}, {73, i % 6 == 5 ? QStringLiteral("2") : QStringLiteral("1")}});
    write(QStringLiteral("UCC_ICEX.csv"), kImportScreen, QStringLiteral("UCC-ICEX"), icex);
    write(QStringLiteral("UCC_MSEICM.csv"), kImportScreen, QStringLiteral("UCC-MSEICM"), msei);
    write(QStringLiteral("UCC_MSEICD.csv"), kImportScreen, QStringLiteral("UCC-MSEICD"), msei);

    QStringList custom{QStringLiteral("CODE,EXCH,TDATE,SEG,ACTIVE")};
    for (size_t i = 0; i < cash.size() && i < 10; ++i)
        custom << QStringLiteral("%1,NSE,%2,CM,%3").arg(cash[i].code, dateText_, cash[i].closed ? QStringLiteral("N") : QStringLiteral("Y"));
    write(QStringLiteral("UCC_CUSTOM.csv"), kImportScreen, QStringLiteral("Custom Import (Seg CM, Exch NSE)"), custom);

    QStringList trades{QStringLiteral("CLIENT CODE,LAST TRADE DATE")};
    for (size_t i = 0; i < com.size(); ++i)
        trades << QStringLiteral("%1,%2").arg(com[i].code, date_.addDays(-qint64(i) * 3).toString(QStringLiteral("dd-MM-yyyy")));
    write(QStringLiteral("MAXTDATE.csv"), kImportScreen, QStringLiteral("MAXTDATE"), trades);
}

void SampleWriter::others()
{
    const std::vector<SampleClient> cash = clients("NSE", 12);
    const std::vector<SampleScrip> stock = scrips(8);
    QString pledgeeDp = QStringLiteral("IN300999"), pledgeeId = QStringLiteral("10009999");
    if (const auto r = db_.first(QStringLiteral("SELECT DPCODE, DPACNO FROM %1 WHERE BENTYPE = 'PLEDGE' ORDER BY CLIENTCD LIMIT 1")
                                     .arg(t("SUBCLIENT")))) {
        pledgeeDp = r->text(0);
        pledgeeId = r->text(1);
    }

    QStringList repledge{QStringLiteral("INST_ID,UCC_CP_CODE,PLEDGOR_DPID,PLEDGOR_CLIENTID,PLEDGEE_DPID,PLEDGEE_CLIENTID,ISIN,"
                                        "ISIN_DESC,DPM_INST_ID,OPEN_QTY,REPLEDGED_QTY,CLOSED_QTY,INVOKED_QTY,"
                                        "REPLEDGED_INVOKED_QTY,REQUESTED_QTY,TM_CM_ID,INDICATOR_FOR_MP,TEMP1")};
    QStringList hold{QStringLiteral("CLIENT,DATE,ISIN,SCRIP,QTY,SCRIP NAME,RATE,VALUE,HAIRCUT,NET VALUE,DP ID,CLIENT ID,EXCHANGE,ACCOUNT")};
    int n = 0;
    for (size_t i = 0; i < cash.size() && !stock.empty(); ++i) {
        for (size_t k = 0; k < 2; ++k) {
            const SampleScrip& s = stock[(i * 3 + k) % stock.size()];
            const int qty = 25 * int(1 + (i + k) % 8);
            ++n;
            repledge << QStringLiteral("%1,%2,%3,%4,%5,%6,%7,\"%8\",%9,%10,%10,0,0,0,%11,90123,%12,")
                            .arg(QStringLiteral("RP%1%2").arg(date_.toString(QStringLiteral("yyMMdd"))).arg(n, 5, 10, QLatin1Char('0')),
                                 cash[i].code, cash[i].dpId, cash[i].dpAcNo, pledgeeDp, pledgeeId, s.isin, s.name,
                                 QStringLiteral("%1").arg(7000000 + n))
                            .arg(qty)
                            .arg(qty * 1000)
                            .arg(n % 5 == 0 ? QStringLiteral("01") : QStringLiteral("02"));
            const double rate = 100.0 + 37.5 * double((i * 3 + k) % 8);
            hold << QStringList{cash[i].code, dateText_, s.isin, s.code, QString::number(qty), s.name, money(rate),
                                money(rate * qty), QStringLiteral("20"), money(rate * qty * 0.8), cash[i].dpId, cash[i].dpAcNo,
                                QStringLiteral("NSE"), QStringLiteral("POOL")}
                        .join(QLatin1Char(','));
        }
    }
    write(QStringLiteral("REPLEDGE_HOLD_NSDL.csv"), kImportScreen, QStringLiteral("REPLEDGE_HOLD_NSDL"), repledge);
    write(QStringLiteral("API_HOLD.csv"), QStringLiteral("Import API"), QStringLiteral("Holding"), hold);

    QStringList finHeader{QStringLiteral("CLIENT"), QStringLiteral("DATE"), QStringLiteral("LEDGER"), QStringLiteral("MARGIN"),
                          QStringLiteral("NAME")};
    for (char c = 'F'; c <= 'Z'; ++c) finHeader << QStringLiteral("AMOUNT_%1").arg(QLatin1Char(c));
    QStringList fin{finHeader.join(QLatin1Char(','))};
    for (size_t i = 0; i < cash.size(); ++i) {
        QStringList f{cash[i].code, dateText_, money(25000.0 - 4100.0 * double(i)), money(5000.0 + 750.0 * double(i)),
                      cash[i].name};
        for (char c = 'F'; c <= 'Z'; ++c) f << money(double((c - 'E') * (i + 1)) * 10.0);
        fin << f.join(QLatin1Char(','));
    }
    write(QStringLiteral("API_FIN.csv"), QStringLiteral("Import API"), QStringLiteral("Financial"), fin);

    // The margin detail's fixed-deposit cash file: per account and segment its fund, cash,
    // fixed deposit and bank balance; no header.
    QStringList fdr;
    for (size_t i = 0; i < cash.size() && i < 6; ++i)
        fdr << QStringList{cash[i].code, i % 2 ? QStringLiteral("FO") : QStringLiteral("CM"), money(0), money(2500.5 * double(i + 1)),
                           money(10000.0 * double(i + 1)), money(0)}
                   .join(QLatin1Char(','));
    write(QStringLiteral("FDR_CASH_%1.csv").arg(date_.toString(QStringLiteral("ddMMyyyy"))),
          QStringLiteral("Margin Detail (Daily Reporting(65) > Detail Calculation)"), QString::fromLatin1(kFdrCashSample), fdr);
}

// The clearing corporation's repledge file of the capital market, as the Balance Reporting
// screen reads it for segment NSE and file type CC01: the client's short code, cash
// allocated, cash value, non-cash value and total value; no header.
void SampleWriter::repledge()
{
    QStringList lines;
    int i = 0;
    for (const Row& r : db_.rows(QStringLiteral("SELECT P.SHORTNM FROM %1 P JOIN %2 F ON F.PARTY_CD = P.PAR_CODE AND F.EXCHANGE = 'NSE'"
                                                " WHERE P.SHORTNM IS NOT NULL AND P.GROUPLEVEL1 LIKE 'Sun%' ORDER BY P.PAR_CODE LIMIT 15")
                                     .arg(t("PARTYMST"), t("PARTYMST_FIXES")))) {
        const double cash = 25000.0 * (1 + i % 5), nonCash = 40000.0 * (1 + i % 4) + 12.5 * i;
        lines << QStringList{r.text(0), money(cash * 0.6), money(cash), money(nonCash), money(cash + nonCash)}.join(QLatin1Char(','));
        ++i;
    }
    write(QStringLiteral("RPLG_NSE_CC01_%1.csv").arg(date_.toString(QStringLiteral("ddMMyyyy"))),
          QStringLiteral("Balance Reporting (Report > Balance Reporting, Rplg File)"), QString::fromLatin1(kRplgSample), lines);
}

// The exchange's pay-in shortages of the settlements that pay in on the demo's last pay-in
// day (the latest on or before the date whose settlements have delivery bills; the first
// after it when none has): some of their delivery bills, each short of a quantity of a scrip.
void SampleWriter::shortage()
{
    QStringList lines{QStringLiteral("SETTNO,CLIENTCD,SCRIPCD,SHORTQTY,CCAUCTION,CCCLOSEOUT,INTERALSHORTAGE,RECOTYPE")};
    const std::vector<SampleScrip> stock = scrips(8);
    const QString billed = QStringLiteral("SELECT %3(S.PAYINDATE) FROM %1 S WHERE S.PAYINDATE %4 :D"
                                          " AND EXISTS (SELECT 1 FROM %2 D WHERE D.SETTNO = S.SETTNO)");
    const Binds onDate{{QStringLiteral("D"), date_}};
    const auto day = [&](const char* pick, const char* compare) {
        const std::optional<Row> r =
            db_.first(billed.arg(t("SETTFILE"), t("DELV100"), QLatin1String(pick), QLatin1String(compare)), onDate);
        return r ? r->date(0) : QDate();
    };
    QDate payin = day("MAX", "<=");
    if (!payin.isValid()) payin = day("MIN", ">");
    shortagePayin_ = payin.isValid() ? payin : date_;
    Result r = db_.query(QStringLiteral("SELECT D.SETTNO, D.CLIENTCD FROM %1 D JOIN %2 S ON S.SETTNO = D.SETTNO WHERE S.PAYINDATE = :D"
                                        " ORDER BY D.CLIENTCD, D.SETTNO, D.BILLNO LIMIT 12")
                             .arg(t("DELV100"), t("SETTFILE")),
                         {{QStringLiteral("D"), shortagePayin_}});
    for (int i = 0; r.next() && !stock.empty(); ++i) {
        const int qty = 5 * (1 + i % 6);
        lines << QStringLiteral("%1,%2,%3,%4,%5,0,%6,%7")
                     .arg(r.row().text(0), r.row().text(1), stock[size_t(i) % stock.size()].code)
                     .arg(i % 3 == 0 ? -qty : qty)
                     .arg(i % 4 == 0 ? qty : 0)
                     .arg(i % 5 == 0 ? qty : 0)
                     .arg(1 + i % 2);
    }
    write(QStringLiteral("SHORTAGE_%1.csv").arg(date_.toString(QStringLiteral("ddMMyyyy"))), QStringLiteral("Export Reports"),
          QString::fromLatin1(kShortageSample), lines);
}

std::vector<ImportSample> SampleWriter::run()
{
    if (!makePrivateFolder(folder_)) throw TextFileError(QStringLiteral("Cannot create the folder %1").arg(folder_));
    collateral();
    registrations();
    others();
    repledge();
    shortage();
    QStringList readme{QStringLiteral("Sample import files of the demo firm, dated %1.").arg(dateText_), QString(),
                       QStringLiteral("Open the screen, type the Date, pick the file and its File Type, press Import:"), QString()};
    for (const ImportSample& s : written_)
        readme << QStringLiteral("%1  ->  %2: %3").arg(s.fileName.leftJustified(28), s.screen, s.kind);
    readme << QString()
           << QStringLiteral("REPLEDGE_HOLD_NSDL: after Import, press Update for the same Date.")
           << QStringLiteral("Import API: the files carry the date %1; type it as the Date.").arg(dateText_)
           << QStringLiteral("Payin Payout Shortage: the settlements that pay in on %1; export for that Pay-in Date.")
                  .arg(shortagePayin_.toString(QStringLiteral("dd-MM-yyyy")))
           << QStringLiteral("%1: pick NSE and CC01 in the Rplg File frame, type the Date %2, pick the file, press Import.")
                  .arg(QString::fromLatin1(kRplgSample), dateText_);
    TextFile f(QDir(folder_).filePath(QStringLiteral("README.txt")));
    f.writeLines(readme);
    f.commit();
    return written_;
}

}  // namespace

std::vector<ImportSample> writeImportSamples(Db& db, const QString& owner, const QString& folder, const QDate& date)
{
    return SampleWriter(db, owner, folder, date).run();
}

qint64 addDemoRegistrations(Db& db, const QString& owner, const std::vector<QDate>& dates)
{
    ensureTable(db, owner, kUccCode);
    // NSE cash and F&O, BSE cash, MCX and NCDEX; a closed account is registered inactive.
    const QString insert =
        QStringLiteral(
            "INSERT INTO %1 (CODE, EXCH, FILETYPE, TDATE, SEG, ACTIVE, PANNO, EMAIL, MOBILENO, BANKAC, DEMATACNO)"
            " SELECT F.PARTY_CD, DECODE(F.EXCHANGE, 'NFO', 'NSE', F.EXCHANGE),"
            " DECODE(F.EXCHANGE, 'NSE', 'C', 'NFO', 'F', 'BSE', 'I', 'MCX', 'M', 'N'), :D,"
            " DECODE(F.EXCHANGE, 'NFO', 'FO', 'MCX', 'MCX', 'NCDEX', 'NCDEX', 'CM'),"
            " DECODE(F.ENABLEFLAG, 'Closed', 'N', 'Y'), P.ITAXNO, P.EMAILNO, P.MOBILENOS, P.BANKACNO1,"
            " CONCAT(P.DPCODE, P.DPACCOUNTNO)"
            " FROM %2 F JOIN %3 P ON P.PAR_CODE = F.PARTY_CD"
            " WHERE F.EXCHANGE IN ('NSE', 'NFO', 'BSE', 'MCX', 'NCDEX')")
            .arg(qualified(owner, QString::fromLatin1(kUccCode.name)), qualified(owner, QStringLiteral("PARTYMST_FIXES")),
                 qualified(owner, QStringLiteral("PARTYMST")));
    qint64 rows = 0;
    for (const QDate& date : dates) rows += db.exec(insert, {{QStringLiteral("D"), date}});
    return rows;
}

int importDemoSamples(const ConnectInfo& info, const QString& owner, const QString& folder, const std::vector<ImportSample>& samples,
                      const QDate& date)
{
    using Reader = kit::ImportStatus (*)(Session&, const kit::ImportRequest&);
    const std::pair<const char*, Reader> statements[] = {{"MG01", &NseMarginImp}, {"MG05", &MG05Imp}, {"MG11", &FOImp}};
    DemoSession s(info, owner, false, date);
    const QString dateText = date.toString(QStringLiteral("dd-MM-yyyy"));
    int imported = 0;
    for (const ImportSample& sample : samples) {
        const QString path = QDir(folder).filePath(sample.fileName);
        if (sample.kind == QLatin1String(kShortageSample)) {
            exports::importShortageFile(*s, path);
            ++imported;
            continue;
        }
        if (sample.kind == QLatin1String(kRplgSample)) {
            balance::RplgImportOptions r;
            r.path = path;
            r.date = date;
            r.segment = QStringLiteral("NSE");
            r.fileType = QStringLiteral("CC01");
            if (balance::importRepledgeFile(*s, r).refused == balance::RplgImportResult::Refused::None) ++imported;
            continue;
        }
        for (const auto& [kind, reader] : statements)
            if (sample.kind == QLatin1String(kind) && reader(*s, {dateText, path}) == kit::ImportStatus::Imported) ++imported;
    }
    return imported;
}

}  // namespace tamvex
