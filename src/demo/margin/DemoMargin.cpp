#include "demo/margin/DemoMargin.h"

#include <QDir>

#include "demo/DemoSession.h"
#include "margin/import/MarginFileImport.h"
#include "margin/letters/PenaltyLetters.h"
#include "margin/posting/MarginPostingTables.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/io/NewFiles.h"
#include "platform/io/TextFile.h"

namespace tamvex {

namespace {

const QString kMarginScreen = QStringLiteral("Margin File Import");

QString marginAmount(double v) { return QString::number(v, 'f', 2); }

// The settlement number the day's margin files carry: the year and the day of the year.
QString marginFileSettlement(const QDate& date)
{
    return QStringLiteral("%1%2").arg(date.year()).arg(date.dayOfYear(), 3, 10, QLatin1Char('0'));
}

}  // namespace

std::vector<ImportSample> writeMarginSamples(Db& db, const QString& owner, const QString& folder, const QDate& date)
{
    const auto t = [&](const char* table) { return qualified(owner, QString::fromLatin1(table)); };
    QStringList clients, scrips;
    for (const Row& r : db.rows(QStringLiteral("SELECT P.PAR_CODE FROM %1 P JOIN %2 F ON F.PARTY_CD = P.PAR_CODE AND F.EXCHANGE = 'NSE'"
                                               " WHERE P.GROUPCODE LIKE 'Sundry%' ORDER BY P.PAR_CODE LIMIT 40")
                                    .arg(t("PARTYMST"), t("PARTYMST_FIXES"))))
        clients << r.text(0);
    for (const Row& r : db.rows(QStringLiteral("SELECT SH_CODE FROM %1 WHERE LENGTH(SH_CODE) <= 10 ORDER BY SH_CODE LIMIT 12").arg(t("SHAREMST"))))
        scrips << r.text(0);
    if (scrips.isEmpty()) scrips << QStringLiteral("SCRIP");
    const QString stamp = date.toString(QStringLiteral("ddMMyyyy"));
    const QString sett = marginFileSettlement(date);
    QStringList nse{QStringLiteral("MG02,12345,%1").arg(stamp)}, mcx, bse;
    for (int i = 0; i < clients.size(); ++i) {
        const QString& c = clients[i];
        double margin = 0, mtm = 0;
        for (int k = 0; k < 1 + i % 3; ++k) {
            const QString& s = scrips[(i + k) % scrips.size()];
            const int qty = 10 * (1 + (i + k) % 7);
            const double price = 100 + 37.5 * ((i * 3 + k) % 11);
            const double value = qty * price;
            const double m = value * 0.2, pl = (i + k) % 2 ? -qty * 1.25 : qty * 0.75;
            margin += m;
            mtm += pl;
            nse << QStringLiteral("10,%1,%2,EQ,N,%3,%4,%5,0,0,%4,%5,%6,%7,%8")
                       .arg(c, s.left(10), sett)
                       .arg(qty)
                       .arg(marginAmount(value), marginAmount(price), marginAmount(pl), marginAmount(m));
        }
        nse << QStringLiteral("20,%1,N,%2,%3").arg(c, sett, marginAmount(mtm));
        nse << QStringLiteral("30,%1,%2,%3,%4").arg(c, marginAmount(margin), marginAmount(mtm), marginAmount(margin + (mtm < 0 ? -mtm : 0)));
        if (i % 4 == 0) {
            mcx << QStringLiteral("10,%1,GOLDM,FU,N,%2,1,72000,0,0,1,72000,72000,-150,5400").arg(c, sett);
            mcx << QStringLiteral("20,%1,N,%2,-150,5550").arg(c, sett);
        }
        if (i % 3 == 0)
            bse << QStringLiteral("6543|B%1|B%1|%2|%3|%4|%5|%6")
                       .arg(sett, scrips[i % scrips.size()], c)
                       .arg(5 + i % 9)
                       .arg(qint64(margin * 40))
                       .arg(qint64(mtm * 100));
    }
    makePrivateFolder(folder);
    std::vector<ImportSample> out;
    const auto write = [&](const QString& name, const char* kind, const QStringList& lines) {
        TextFile f(QDir(folder).filePath(name));
        f.writeLines(lines);
        f.commit();
        out.push_back({name, kMarginScreen, QString::fromLatin1(kind)});
    };
    write(QStringLiteral("C_MG02_12345_%1.Csv").arg(stamp), "NSE", nse);
    write(QStringLiteral("C_MG02_56789_%1_MCX.csv").arg(stamp), "MCX", mcx);
    write(QStringLiteral("MRGN_%1_6543.txt").arg(date.toString(QStringLiteral("ddMMyy"))), "BSE", bse);
    db.exec(QStringLiteral("UPDATE %1 SET FOLDERS = :F").arg(t("PARA")), {{QStringLiteral("F"), QDir::toNativeSeparators(folder)}});
    return out;
}

QString writeMarginPostingSamples(Db& db, const QString& owner, const QString& folder, const QDate& date)
{
    const auto t = [&](const char* table) { return qualified(owner, QString::fromLatin1(table)); };
    for (const auto& [code, name] : {std::pair{"OFSBID", "OFS BID MARGIN A/C"}, std::pair{"ASMM01", "ASM MARGIN BLOCKED A/C"}})
        if (!db.first(QStringLiteral("SELECT 1 FROM %1 WHERE PAR_CODE = :C").arg(t("PARTYMST")), {{QStringLiteral("C"), QString::fromLatin1(code)}}))
            db.exec(QStringLiteral("INSERT INTO %1 (PAR_CODE, PAR_NAME, GROUPCODE, GROUPLEVEL1, BRANCHIND) VALUES (:C, :N, :G, :G, 'HO')")
                        .arg(t("PARTYMST")),
                    {{QStringLiteral("C"), QString::fromLatin1(code)},
                     {QStringLiteral("N"), QString::fromLatin1(name)},
                     {QStringLiteral("G"), QStringLiteral("Current Liabilities")}});
    QStringList clients;
    for (const Row& r : db.rows(QStringLiteral("SELECT PAR_CODE FROM %1 WHERE GROUPCODE LIKE 'Sundry%' AND PAR_CODE LIKE 'C%'"
                                               " ORDER BY PAR_CODE LIMIT 6")
                                    .arg(t("PARTYMST"))))
        clients << r.text(0);

    // The OFS settlement of the day and its bids: allotted in full, in part and not at all.
    const QString sett = QStringLiteral("NH") + date.toString(QStringLiteral("yyMMdd"));
    if (!db.first(QStringLiteral("SELECT 1 FROM %1 WHERE SETTNO = :S").arg(t("SETTFILE")), {{QStringLiteral("S"), sett}}))
        db.exec(QStringLiteral("INSERT INTO %1 (SETTNO, PERIODFROM, PERIODTO, PAYINDATE, PAYOUTDATE) VALUES (:S, :D, :D, :I, :O)")
                    .arg(t("SETTFILE")),
                {{QStringLiteral("S"), sett}, {QStringLiteral("D"), date}, {QStringLiteral("I"), date.addDays(1)},
                 {QStringLiteral("O"), date.addDays(3)}});
    ensureTable(db, owner, margin::kOfsMargin);
    auto bids = db.bulkInsert(t("OFSMARGIN"), {"CLIENT", "SYM", "BIDPRICE", "BIDQTY", "ALLOTQTY", "TOTAL_BID_AMOUNT", "EXCH", "OFSSETTNO", "DT"});
    for (int i = 0; i < clients.size(); ++i) {
        const double price = 450 + 5 * i;
        const int qty = 20 * (1 + i % 3);
        const int allotted = i % 3 == 0 ? qty : i % 3 == 1 ? qty / 2 : 0;
        bids->add({clients[i], i % 2 ? QStringLiteral("COALINDIA") : QStringLiteral("IRCON"), price, qty, allotted, price * qty,
                   QStringLiteral("NSE"), sett, date});
    }
    bids->finish();

    // The day's ASM margin file: no header; field 6 the client, 8 a text, 14 the amount.
    QStringList asm_;
    for (int i = 0; i < clients.size(); ++i)
        asm_ << QStringLiteral("%1,NSE,CM,12345,EQ,%2,ASM,STAGE %3,0,0,0,0,0,%4")
                    .arg(date.toString(QStringLiteral("dd-MMM-yyyy")), clients[i])
                    .arg(1 + i % 4)
                    .arg(marginAmount(2500 + 750.25 * i));
    const QString name = QStringLiteral("NSE_ASM_M_%1.csv").arg(date.toString(QStringLiteral("ddMMyyyy")));
    makePrivateFolder(folder);
    TextFile f(QDir(folder).filePath(name));
    f.writeLines(asm_);
    f.commit();
    return name;
}

void addMarginFileSettlement(Db& db, const QString& owner, const QDate& date)
{
    // Characters 3-6 of the settlement are characters 4-7 of the file's.
    const QString sett = QStringLiteral("NW") + marginFileSettlement(date).mid(3, 4);
    const QString table = qualified(owner, QStringLiteral("SETTFILE"));
    if (!db.first(QStringLiteral("SELECT 1 FROM %1 WHERE SETTNO = :S").arg(table), {{QStringLiteral("S"), sett}}))
        db.exec(QStringLiteral("INSERT INTO %1 (SETTNO, PERIODFROM, PERIODTO, PAYINDATE, PAYOUTDATE) VALUES (:S, :D, :D, :D, :D)").arg(table),
                {{QStringLiteral("S"), sett}, {QStringLiteral("D"), date}});
}

void addPenaltyLetterRows(Db& db, const QString& owner, const QDate& date)
{
    const auto t = [&](const char* table) { return qualified(owner, QString::fromLatin1(table)); };
    ensureTable(db, owner, margin::kPenaltyLtr1);
    const QStringList clients = [&] {
        QStringList out;
        for (const Row& r : db.rows(QStringLiteral("SELECT PAR_CODE FROM %1 WHERE GROUPCODE LIKE 'Sundry%' AND PAR_CODE LIKE 'C%'"
                                                   " ORDER BY PAR_CODE LIMIT 4 OFFSET 2")
                                        .arg(t("PARTYMST"))))
            out << r.text(0);
        return out;
    }();
    auto rows = db.bulkInsert(t("PENALTY_LTR1"), {"MGNDATE", "WDATE", "PARTY_CD", "DEBIT"});
    for (int i = 0; i < clients.size(); ++i) {
        const QDate day = i % 2 ? date.addDays(-1) : date;
        rows->add({day, day, clients[i], 125.0 + 40 * i});
        if (i == 0) rows->add({day, day.addDays(-1), clients[i], 62.5});
    }
    rows->finish();
}

int importMarginSamples(const ConnectInfo& info, const QString& owner, const QString& folder,
                        const std::vector<ImportSample>& samples, const QDate& date)
{
    DemoSession s(info, owner, false, date);
    int imported = 0;
    for (const ImportSample& sample : samples) {
        if (sample.screen != kMarginScreen) continue;
        margin::MarginImportOptions o;
        o.exchange = sample.kind == QLatin1String("BSE")   ? margin::MarginExchange::Bse
                     : sample.kind == QLatin1String("MCX") ? margin::MarginExchange::Mcx
                                                           : margin::MarginExchange::Nse;
        o.dateText = date.toString(QStringLiteral("dd-MM-yyyy"));
        o.basis = QStringLiteral("Actual");
        o.path = QDir(folder).filePath(sample.fileName);
        if (margin::importMarginFile(*s, o) == margin::MarginImportOutcome::Imported) ++imported;
    }
    return imported;
}

}  // namespace tamvex
