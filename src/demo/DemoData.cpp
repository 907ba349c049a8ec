#include "demo/DemoData.h"
#include "demo/firms/DemoZarvo.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/schema/BackOfficeSchema.h"
#include "demo/postings/DemoAuctionRate.h"
#include "demo/balance_report/DemoBalanceReport.h"
#include "demo/exchange_files/DemoBankTransfers.h"
#include "demo/DemoBills.h"
#include "demo/DemoCalendar.h"
#include "demo/gains/DemoCapitalGain.h"
#include "demo/exchange_files/DemoClearingReport.h"
#include "demo/DemoCommodity.h"
#include "demo/daily_collateral/DemoDailyCollateral.h"
#include "demo/gains/DemoDerivativesPl.h"
#include "demo/postings/DemoEarlyPayin.h"
#include "demo/gains/DemoFifo.h"
#include "demo/gst/DemoGstReports.h"
#include "demo/DemoImports.h"
#include "demo/postings/DemoLiquidBees.h"
#include "demo/gains/DemoLongTermFooter.h"
#include "demo/DemoMail.h"
#include "demo/postings/DemoMarginResponse.h"
#include "demo/gains/DemoMarket31Jan2018.h"
#include "demo/gains/DemoMtfFunded.h"
#include "demo/movement/DemoMtfPosting.h"
#include "demo/gains/DemoMtfStatement.h"
#include "demo/payin/DemoPayin.h"
#include "demo/payin/DemoPayinFiles.h"
#include "demo/postings/DemoPayout.h"
#include "demo/pledge/DemoPledgeStatements.h"
#include "demo/pledge/DemoPledges.h"
#include "demo/statements/DemoPmlaMail.h"
#include "demo/postings/DemoQuarterly.h"
#include "demo/firms/DemoQzeCollateral.h"
#include "demo/registers/DemoRegisters.h"
#include "demo/registers/DemoRunLog.h"
#include "demo/DemoSecurities.h"
#include "demo/registers/DemoSecurityRegister.h"
#include "demo/postings/DemoShareAllocation.h"
#include "demo/stock/DemoStockLedger.h"
#include "demo/movement/DemoStockMovement.h"
#include "demo/supervision/DemoSupervision.h"
#include "demo/postings/DemoTds.h"
#include "demo/stock/DemoTmStock.h"
#include "demo/transfers/DemoTransfersBulk.h"
#include "demo/turnover/DemoTurnover.h"
#include "demo/unpaid/DemoUnpaid.h"
#include "demo/unpaid/DemoUnpaidRelease.h"
#include "demo/weekly/DemoWeekly.h"
#include "demo/firms/DemoZarvoDaily.h"
#include "demo/firms/DemoZarvoDeposit.h"
#include "demo/firms/DemoZarvoStock.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/db/Sequences.h"

namespace tamvex {

namespace {

// splitmix64: small, fast, the same sequence on every platform.
class Rng {
public:
    explicit Rng(quint64 seed) : s_(seed) {}
    quint64 next()
    {
        quint64 z = (s_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    double unit() { return double(next() >> 11) * 0x1.0p-53; }
    int below(int n) { return n <= 0 ? 0 : int((unsigned __int128)next() * quint64(n) >> 64); }
    bool chance(double p) { return unit() < p; }
    // Paise between lo and hi rupees, spread evenly on a log scale.
    double rupees(double lo, double hi)
    {
        const double v = std::exp(std::log(lo) + unit() * (std::log(hi) - std::log(lo)));
        return double(std::llround(v * 100.0)) / 100.0;
    }
    template <class T> const T& pick(const std::vector<T>& v) { return v[size_t(below(int(v.size())))]; }

private:
    quint64 s_;
};

const QString kSundry = QStringLiteral("Sundry Debtors/Creditors");
const QString kFirmDp = QStringLiteral("IN300999");
const QString kDemoCin = QStringLiteral("U67120MH2004PTC123456");

QVariant nullable(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }
QVariant nullable(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

// ---- accounts ----

struct Account {
    QString code, name, group, level1, level3, branch, status;
    QDate statusDate, intro;
    QString activeFlag, pan, add1, add2, city, state, pin, mobile, email, gstState;
    QString dpId, dpAcNo, poa, bankAcNo, bankName, ifsc;
    QString margin, mgn, coll, fdr, cpCode, groupClient, kra, ucicatg, freeze;
};

const QStringList kPartyMstColumns = {
    "PAR_CODE", "PAR_NAME", "SHORTNM", "GROUPCODE", "GROUPLEVEL1", "GROUPLEVEL3", "BRANCHIND", "ACSTATUS",
    "ACSTATUSDATE", "INTRODATE", "ACTIVEFLAG", "ITAXNO", "PAR_ADD1", "PAR_ADD2", "CITY", "STATE", "PINCODE",
    "MOBILENOS", "EMAILNO", "EMAILENABLED", "GSTSTATECODE", "DPCODE", "DPACCOUNTNO", "POAFLAG", "BANKACNO1",
    "BANKNAME1", "IFSCCODE", "MARGINACCOUNT", "MGNCODE", "COLLCODE", "FDRCODE", "CPCODE", "GROUPCLIENT",
    "KRAFLAG", "UCICATG", "CONTRACT", "MEMBER", "NSETAX", "ALBMBFBROK", "AC_FREEZE", "STATECODE"};

const QStringList kLedgerColumns = {"PARTY_CD", "WDATE", "VALUE_DATE", "TR_DATE", "REALDATE", "NARR", "DEBIT",
                                    "CREDIT", "BILLNO", "SETTNO", "SEGMENT", "EXCHANGE", "TRN_TYPE", "CONTROLNO",
                                    "ETAX_CLIENT", "CHQNO", "SCRIPCD", "USERID", "CHNGDATE", "CHNGTIME", "MACHINEIP"};

QVariantList partyRow(const Account& a)
{
    return {a.code, a.name, a.code, a.group, a.level1, nullable(a.level3), nullable(a.branch), nullable(a.status),
            nullable(a.statusDate), nullable(a.intro), nullable(a.activeFlag), nullable(a.pan), nullable(a.add1),
            nullable(a.add2), nullable(a.city), nullable(a.state), nullable(a.pin), nullable(a.mobile),
            nullable(a.email), a.email.isEmpty() ? QVariant() : QVariant(QStringLiteral("Y")), nullable(a.gstState),
            nullable(a.dpId), nullable(a.dpAcNo), nullable(a.poa), nullable(a.bankAcNo), nullable(a.bankName),
            nullable(a.ifsc), nullable(a.margin), nullable(a.mgn), nullable(a.coll), nullable(a.fdr),
            nullable(a.cpCode), nullable(a.groupClient), nullable(a.kra), nullable(a.ucicatg), QStringLiteral("N"),
            QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), nullable(a.freeze), nullable(a.gstState)};
}

struct Branch {
    const char* code;
    const char* name;
    const char* city;
    const char* state;
    const char* stcode;
    const char* pin;
};

const Branch kBranches[] = {
    {"HO", "HEAD OFFICE", "MUMBAI", "MAHARASHTRA", "27", "400021"},
    {"PUN", "PUNE BRANCH", "PUNE", "MAHARASHTRA", "27", "411001"},
    {"AHD", "AHMEDABAD BRANCH", "AHMEDABAD", "GUJARAT", "24", "380009"},
    {"DEL", "DELHI BRANCH", "NEW DELHI", "DELHI", "07", "110001"},
    {"BLR", "BANGALORE BRANCH", "BENGALURU", "KARNATAKA", "29", "560001"},
    {"CHN", "CHENNAI BRANCH", "CHENNAI", "TAMIL NADU", "33", "600002"},
    {"KOL", "KOLKATA BRANCH", "KOLKATA", "WEST BENGAL", "19", "700001"},
    {"JPR", "JAIPUR BRANCH", "JAIPUR", "RAJASTHAN", "08", "302001"},
    {"TM01", "SHREE TRADING MEMBER", "SURAT", "GUJARAT", "24", "395003"},
};

const char* kFirstNames[] = {"AARAV", "ADITI", "AMIT", "ANANYA", "ANIL", "ARJUN", "DEEPA", "DINESH", "GEETA",
                             "HARISH", "ISHA", "JAYESH", "KAVITA", "KIRAN", "LATA", "MAHESH", "MEERA", "MOHAN",
                             "NAVEEN", "NEHA", "NIKHIL", "PARAS", "POOJA", "PRAKASH", "PRIYA", "RAHUL", "RAJESH",
                             "RAVI", "REKHA", "ROHIT", "SANJAY", "SEEMA", "SHREYA", "SUNIL", "SUNITA", "SURESH",
                             "TANVI", "UMESH", "VIKRAM", "VINOD"};
const char* kLastNames[] = {"AGARWAL", "BANERJEE", "BHATT", "CHOPRA", "DESAI", "DESHPANDE", "GUPTA", "IYER",
                            "JAIN", "JOSHI", "KAPOOR", "KHANNA", "KULKARNI", "MEHTA", "MENON", "MISHRA",
                            "NAIR", "PATEL", "PILLAI", "RAO", "REDDY", "SAXENA", "SHAH", "SHARMA", "SINGH",
                            "SINHA", "THAKKAR", "TRIVEDI", "VERMA", "YADAV"};
const char* kBanks[][2] = {{"HDFC BANK", "HDFC0000"},   {"ICICI BANK", "ICIC0000"},  {"STATE BANK OF INDIA", "SBIN0000"},
                           {"AXIS BANK", "UTIB0000"},   {"KOTAK MAHINDRA BANK", "KKBK0000"}, {"BANK OF BARODA", "BARB0000"}};
const char* kScripHeads[] = {"ADITYA", "BHARAT", "CROWN", "DEVGIRI", "EASTERN", "FORTUNE", "GANGES", "HIMALAYA",
                             "INDUS", "JAYANT", "KAVERI", "LOTUS", "MAHANADI", "NARMADA", "ORIENT", "PRAGATI",
                             "QUANTUM", "RELIABLE", "SAPPHIRE", "TRIVENI", "UDAY", "VIJAY", "WESTERN", "YAMUNA",
                             "ZENITH"};
const char* kScripTails[] = {"STEEL", "CEMENT", "PHARMA", "TEXTILES", "POWER", "FINANCE", "CHEMICALS", "MOTORS",
                             "FOODS", "INFOTECH", "PAPERS", "BANK", "ENERGY", "SUGARS", "PORTS", "TYRES"};

struct Client {
    QString code, margin, coll, fdr, mgn, dpId, dpAcNo, family, cpCode, state;
    QDate closedFrom;  // invalid while open
    bool fo = false;
    bool com = false;
    bool ncdex = false;
    bool throughTm = false;  // a client of the trading member's branch
};

struct Scrip {
    QString code, isin, shareType;
    double price = 0;
    double var = 0;
};

// ---- the generator ----

class Generator {
public:
    Generator(Db& db, const DemoOptions& o)
        : db_(db), o_(o), rng_(o.seed), more_(o.seed ^ 0x6D6F726574616273ULL), cal_(o.today), from_(cal_.first()),
          last_(cal_.last()), span_(int(from_.daysTo(last_)) + 1)
    {
        clock_.start();
    }

    DemoSummary run();

private:
    QString t(const char* table) const { return qualified(o_.owner, QString::fromLatin1(table)); }
    void say(const QString& step, qint64 rows)
    {
        if (!o_.progress) return;
        o_.progress(QStringLiteral("%1: %2 rows, %3 s").arg(step).arg(rows).arg(clock_.elapsed() / 1000.0, 0, 'f', 1));
    }
    // A step of the tables after the ledgers is done.
    void further(const QString& step, qint64 rows)
    {
        sum_.otherRows += rows;
        say(step, rows);
    }
    qint64 bulk(const char* table, const QStringList& cols, const std::vector<QVariantList>& rows)
    {
        auto b = db_.bulkInsert(t(table), cols);
        for (const QVariantList& r : rows) b->add(r);
        return b->finish();
    }

    void parameters();
    void accounts();
    void scrips();
    void settlements();
    void rates();
    void margins();
    void ledger();
    void demat();
    void commodityMargins();
    void deposits();
    void clientLists();
    void collateralLedger();
    void depository();

    const Client& someClient(const QDate& on);
    const Client& someOf(const std::vector<size_t>& group, const QDate& on);
    QString settNo(const char* type, size_t day) const
    {
        return QStringLiteral("%1%2%3").arg(QLatin1String(type)).arg(cal_.finYearFrom().year()).arg(day + 1, 3, 10, QLatin1Char('0'));
    }
    QString time()
    {
        const int s = 9 * 3600 + rng_.below(10 * 3600);
        return QStringLiteral("%1:%2:%3")
            .arg(s / 3600, 2, 10, QLatin1Char('0'))
            .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(s % 60, 2, 10, QLatin1Char('0'));
    }

    Db& db_;
    const DemoOptions& o_;
    Rng rng_;
    Rng more_;  // the tables after the ledgers draw from their own sequence
    QElapsedTimer clock_;
    DemoCalendar cal_;
    QDate from_, last_;  // the first and last trading days
    int span_;           // calendar days from the first to the last
    std::optional<DemoCommodity> commodity_;  // the commodity back office, made beside the ledger
    DemoSummary sum_;
    std::vector<Client> clients_;
    std::vector<size_t> fo_, com_, linked_;
    std::vector<Scrip> scrips_;
    qint64 nextControl_ = 1;
    qint64 ledgerPairs_ = 0;
    qint64 dematPairs_ = 0;
};

void Generator::parameters()
{
    bulk("PARA",
         {"COMPANY", "ADD1", "ADD2", "ADD3", "ADD4", "PHNOS", "EMAIL", "COMP_SITE", "FINYRFROM", "FINYRTO",
          "SOFT_TYPE", "STATIONCODE", "NSETRDID", "CMID", "FOCMID", "COMCMID", "FOSEBIREGNNO", "BFOSEBIREGNO",
          "PANNO", "BROKACCOUNT", "NSETAXCD", "FOCLGBANK", "CLGBANK", "BRANCH_HEADOFF_GST", "DEF_STCODE",
          "DEMAT_NEW", "MAINDPID", "CINNO"},
         {{"MERIDIAN STOCK BROKING PVT LTD", "4TH FLOOR, RAJ CHAMBERS", "NARIMAN POINT", "MUMBAI 400021",
           "MAHARASHTRA", "022-22840000", "backoffice@meridianstock.in", "www.meridianstock.in", cal_.finYearFrom(), cal_.finYearTo(),
           "MAIN", "N", "12345", "M12345", "F12345", "C12345", "INZ000123456", "INZ000123456", "AAACM1234K",
           "BROKERAGE", "NSETAX", "HDFCCLG", "HDFCCLG", "B", "27", "N", kFirmDp, kDemoCin}});
    bulk("PARAMETERS",
         {"COMP_OFF_NAME", "COMP_OFF_CONT_NO", "COMP_OFF_EMAIL", "GRIV_EMAIL", "CIN_NO", "CLEARING_HOUSE",
          "FINDAY_INDISC", "MG02CONTROL", "FOPROCODE", "WEBSITE"},
         {{"SMITA KULKARNI", "022-22840011", "compliance@meridianstock.in", "grievance@meridianstock.in", kDemoCin, "NSE",
           qint64(30), "MARGINBLK", "OWNFO", "www.meridianstock.in"}});
    bulk("PARA_FIXES", {"EXCHANGE", "FOSEBIREGNNO", "NSETRDID", "FOCMID"},
         {{"NFO", "INZ000123456", "12345", "F12345"},
          {"BFO", "INZ000123456", "6543", "B6543"},
          {"MFO", "INZ000654321", "56789", "MC56789"}});
    bulk("STNMAST",
         {"STN_CODE", "STN_NAME", "ACCODE", "CLGBANK", "DPCODE", "MEMBERFLAG", "MEMBERID", "CMID", "SEBINO", "DPID"},
         {{"N", "NSE", "NSECLG", "HDFCCLG", kFirmDp, "Y", "12345", "M12345", "INZ000123456", kFirmDp},
          {"B", "BSE", "BSECLG", "HDFCCLG", kFirmDp, "N", "6543", "B6543", "INZ000123456", kFirmDp},
          {"M", "MCX", "MCXCLG", "HDFCCLG", kFirmDp, "N", "56789", "MC56789", "INZ000654321", kFirmDp}});
    std::vector<QVariantList> branches;
    for (const Branch& b : kBranches)
        branches.push_back({b.code, b.name, b.stcode, QStringLiteral("R") + QString::fromLatin1(b.stcode),
                            QStringLiteral("SHOP NO 12, MAIN ROAD"), QString::fromLatin1(b.city),
                            QStringLiteral("%1 %2").arg(QLatin1String(b.state), QLatin1String(b.pin))});
    bulk("BRANCHMST", {"CODE", "NAME", "STCODE", "REGIONCODE", "ADD1", "ADD2", "ADD3"}, branches);
    // The participants of the clients' demat accounts and two relationship managers, for the lookups.
    bulk("DPMASTER", {"DPCODE", "DPNAME"}, {{kFirmDp, "MERIDIAN STOCK BROKING PVT LTD"}, {"12081600", "CENTRAL DEPOSITORY DP"}});
    bulk("RMMASTER", {"RMCODE", "RMDESC"}, {{"RM01", "ANIL DESHPANDE"}, {"RM02", "FARIDA SHAIKH"}});
    bulk("STATEMST", {"STATEID", "NAME", "UT"},
         {{"27", "MAHARASHTRA", "N"}, {"24", "GUJARAT", "N"}, {"07", "DELHI", "Y"}, {"29", "KARNATAKA", "N"},
          {"33", "TAMIL NADU", "N"}, {"19", "WEST BENGAL", "N"}, {"08", "RAJASTHAN", "N"}, {"04", "CHANDIGARH", "Y"}});
    bulk("GSTSTATEMST", {"CODE"}, {{"27"}, {"24"}, {"07"}, {"29"}, {"33"}, {"19"}, {"08"}, {"04"}});
    const QDate gstFrom(2017, 7, 1), gstTo(2099, 12, 31);
    bulk("STAXMASTER", {"TAXCODE", "TAXPER", "DATEFROM", "DATETO", "FLAG"},
         {{"CGST", 9.0, gstFrom, gstTo, "Y"}, {"SGST", 9.0, gstFrom, gstTo, "Y"},
          {"IGST", 18.0, gstFrom, gstTo, "Y"}, {"UTT", 9.0, gstFrom, gstTo, "Y"}});
    std::vector<QVariantList> hol;
    for (const QDate& d : cal_.holidays()) hol.push_back({d});
    bulk("HOLIDAY", {"HDATE"}, hol);
    say(QStringLiteral("parameters"), 1);
}

void Generator::accounts()
{
    auto party = db_.bulkInsert(t("PARTYMST"), kPartyMstColumns);
    auto fixes = db_.bulkInsert(t("PARTYMST_FIXES"), {"PARTY_CD", "EXCHANGE", "SHORTCODE", "ENABLEFLAG", "CASHMARGINACCOUNTCODE"});
    auto sub = db_.bulkInsert(t("SUBCLIENT"), {"CLIENTCD", "DPCODE", "DPACNO", "ACCOUNT_TYPE", "BENTYPE", "POAFLAG"});
    auto banks = db_.bulkInsert(t("BANKDETAILS"),
                                {"CLIENTCODE", "BANKACNO", "BANKNAME", "AC_TYPE", "BANK_MAND", "IFCCODE", "CHQ_NAME"});

    // The firm's own accounts: clearing, income, internal, stock and bank accounts.
    struct Own {
        const char* code;
        const char* name;
        const char* group;
        const char* level3;
    };
    const Own own[] = {
        {"NSECLG", "NSE CLEARING A/C", "Current Assets", nullptr},
        {"BSECLG", "BSE CLEARING A/C", "Current Assets", nullptr},
        {"NFOCLG", "NSE F&O CLEARING A/C", "Current Assets", nullptr},
        {"BFOCLG", "BSE F&O CLEARING A/C", "Current Assets", nullptr},
        {"MCXCLG", "MCX CLEARING A/C", "Current Assets", nullptr},
        {"NCDEXCLG", "NCDEX CLEARING A/C", "Current Assets", nullptr},
        {"BROKERAGE", "BROKERAGE INCOME A/C", "Income", nullptr},
        {"NSETAX", "EXCHANGE TRANSACTION CHARGES A/C", "Current Liabilities", nullptr},
        {"MARGINBLK", "F&O MARGIN BLOCKED A/C", "Current Liabilities", nullptr},
        {"DM-NSE", "DM-NSE DEMAT CHARGES", "Sundry Debtors/Creditors", nullptr},
        {"DM-BSE", "DM-BSE DEMAT CHARGES", "Sundry Debtors/Creditors", nullptr},
        {"MTM-NFO", "MTM-NFO DAILY MTM SETTLEMENT", "Sundry Debtors/Creditors", nullptr},
        {"POOL01", "NSE POOL A/C", "Current Assets", nullptr},
        {"BEN01", "FIRM BENEFICIARY A/C", "Current Assets", nullptr},
        {"PLG-NSE", "CLIENT PLEDGE A/C NSE", "Current Assets", nullptr},
        {"MTF-NSE", "MTF FUNDED STOCK A/C NSE", "Current Assets", nullptr},
        {"HDFCCLT", "HDFC BANK CLIENT A/C 50200012345678", "Bank Accounts", "CLIENT"},
        {"ICICICLT", "ICICI BANK CLIENT A/C 000405012345", "Bank Accounts", "CLIENT"},
        {"HDFCCLG", "HDFC BANK SETTLEMENT A/C 50200087654321", "Bank Accounts", "SETTLEMENT"},
        {"AXISOWN", "AXIS BANK CURRENT A/C 917020012345678", "Bank Accounts", "BUSINESS"},
    };
    for (const Own& a : own) {
        Account acc;
        acc.code = QString::fromLatin1(a.code);
        acc.name = QString::fromLatin1(a.name);
        acc.group = acc.level1 = QString::fromLatin1(a.group);
        acc.level3 = a.level3 ? QString::fromLatin1(a.level3) : QString();
        acc.branch = QStringLiteral("HO");
        acc.intro = QDate(2004, 6, 1);
        party->add(partyRow(acc));
        ++sum_.accounts;
    }
    for (const char* code : {"POOL01", "BEN01", "PLG-NSE", "MTF-NSE"}) {
        const QString c = QString::fromLatin1(code);
        const QString type = c == QLatin1String("POOL01") ? QStringLiteral("POOL")
                             : c == QLatin1String("PLG-NSE") ? QStringLiteral("PLEDGE")
                             : c == QLatin1String("MTF-NSE") ? QStringLiteral("MTF NSE")
                                                              : QStringLiteral("CLIENT");
        sub->add({c, kFirmDp, QStringLiteral("1000%1").arg(rng_.below(10000), 4, 10, QLatin1Char('0')),
                  QStringLiteral("Benf A/c"), type, QStringLiteral("N")});
    }

    const int n = std::max(1, o_.clients);
    const int families = std::max(1, n / 40);
    clients_.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const QString digits = QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'));
        const Branch& br = kBranches[rng_.chance(0.35) ? 0 : size_t(rng_.below(int(std::size(kBranches))))];
        Client c;
        c.code = QStringLiteral("C") + digits;
        c.fo = rng_.chance(0.30);
        c.com = rng_.chance(0.08);
        Account a;
        a.code = c.code;
        a.name = QStringLiteral("%1 %2").arg(QLatin1String(kFirstNames[rng_.below(int(std::size(kFirstNames)))]),
                                             QLatin1String(kLastNames[rng_.below(int(std::size(kLastNames)))]));
        a.group = a.level1 = kSundry;
        a.branch = QLatin1String(br.code) == QLatin1String("HO") && rng_.chance(0.5) ? QString() : QString::fromLatin1(br.code);
        a.intro = QDate(2012, 1, 1).addDays(rng_.below(int(QDate(2012, 1, 1).daysTo(std::min(from_.addDays(200), last_)))));
        // Status: mostly enabled (or never set); a few closed, disabled or suspended. The first
        // client always stays open.
        const double s = i == 0 ? 1.0 : rng_.unit();
        if (s < 0.04) {
            a.status = QStringLiteral("Closed");
            if (rng_.chance(0.75)) a.statusDate = from_.addDays(rng_.below(std::min(300, span_)));
            c.closedFrom = a.statusDate.isValid() ? a.statusDate : a.intro;
        } else if (s < 0.06) {
            a.status = QStringLiteral("Disabled");
            a.statusDate = from_.addDays(rng_.below(std::min(300, span_)));
        } else if (s < 0.065) {
            a.status = QStringLiteral("Suspended");
            a.statusDate = from_.addDays(rng_.below(std::min(300, span_)));
        } else if (s < 0.75) {
            a.status = QStringLiteral("Enabled");
        }
        QString flags(20, QLatin1Char('0'));
        flags[0] = QLatin1Char('1');
        if (rng_.chance(0.5)) flags[1] = QLatin1Char('1');
        if (c.fo) flags[2] = QLatin1Char('1');
        if (c.com) flags[5] = QLatin1Char('1');
        if (c.com && rng_.chance(0.5)) flags[6] = QLatin1Char('1');
        flags[15] = QLatin1Char('1');
        a.activeFlag = flags;
        const QString last = a.name.section(QLatin1Char(' '), 1);
        if (!rng_.chance(0.03))
            a.pan = QStringLiteral("%1%2%3P%4%5%6")
                        .arg(QChar(QLatin1Char('A' + char(rng_.below(26)))))
                        .arg(QChar(QLatin1Char('A' + char(rng_.below(26)))))
                        .arg(QChar(QLatin1Char('A' + char(rng_.below(26)))))
                        .arg(last.left(1))
                        .arg(1000 + rng_.below(9000))
                        .arg(QChar(QLatin1Char('A' + char(rng_.below(26)))));
        a.add1 = QStringLiteral("%1, %2 NAGAR").arg(1 + rng_.below(400)).arg(QLatin1String(kScripHeads[rng_.below(int(std::size(kScripHeads)))]));
        a.add2 = QStringLiteral("NEAR MAIN MARKET");
        a.city = QString::fromLatin1(br.city);
        a.state = QString::fromLatin1(br.state);
        a.pin = QString::fromLatin1(br.pin);
        a.gstState = QString::fromLatin1(br.stcode);
        if (!rng_.chance(0.04)) a.mobile = QStringLiteral("9%1").arg(100000000 + rng_.below(899999999));
        if (!rng_.chance(0.06))
            a.email = QStringLiteral("%1.%2@example.in").arg(a.name.section(QLatin1Char(' '), 0, 0).toLower(), digits);
        if (rng_.chance(0.7)) {
            c.dpId = kFirmDp;
            c.dpAcNo = QStringLiteral("%1").arg(10000000 + i, 8, 10, QLatin1Char('0'));
        } else {
            c.dpId = QStringLiteral("12081600");
            c.dpAcNo = QStringLiteral("%1").arg(20000000 + i, 8, 10, QLatin1Char('0'));
        }
        a.dpId = c.dpId;
        a.dpAcNo = c.dpAcNo;
        a.poa = rng_.chance(0.6) ? QStringLiteral("Y") : QStringLiteral("N");
        const auto& bank = kBanks[rng_.below(int(std::size(kBanks)))];
        a.bankName = QString::fromLatin1(bank[0]);
        a.bankAcNo = QStringLiteral("%1%2").arg(1 + rng_.below(9)).arg(100000000 + i, 11, 10, QLatin1Char('0'));
        a.ifsc = QStringLiteral("%1%2").arg(QLatin1String(bank[1])).arg(100 + rng_.below(900));
        a.kra = QStringLiteral("Y");
        if (rng_.chance(0.02)) a.ucicatg = QStringLiteral("NRI");
        if (rng_.chance(0.01)) a.cpCode = QStringLiteral("CP%1").arg(1 + rng_.below(20), 4, 10, QLatin1Char('0'));
        if (rng_.chance(0.10)) a.groupClient = QStringLiteral("FAM%1").arg(rng_.below(families), 5, 10, QLatin1Char('0'));
        if (more_.chance(0.01)) a.freeze = QStringLiteral("Y");
        c.family = a.groupClient;
        c.cpCode = a.cpCode;
        c.throughTm = a.branch == QLatin1String("TM01");
        c.state = a.gstState;
        // Linked accounts of the client, each an account of its own.
        auto linked = [&](const char* prefix, const char* label, double p) {
            if (!rng_.chance(p)) return QString();
            Account l = a;
            l.code = QLatin1String(prefix) + digits;
            l.name = QStringLiteral("%1 - %2").arg(QLatin1String(label), a.name);
            l.margin = l.mgn = l.coll = l.fdr = l.groupClient = l.cpCode = l.freeze = QString();
            party->add(partyRow(l));
            ++sum_.accounts;
            return l.code;
        };
        c.margin = a.margin = linked("M", "MARGIN A/C", 0.12);
        c.coll = a.coll = linked("K", "COLLATERAL A/C", 0.06);
        c.fdr = a.fdr = linked("F", "FDR A/C", 0.04);
        c.mgn = a.mgn = linked("G", "MGN A/C", 0.05);
        party->add(partyRow(a));
        ++sum_.accounts;
        ++sum_.clients;

        const QString enable = c.closedFrom.isValid() ? QStringLiteral("Closed") : QStringLiteral("Enable");
        fixes->add({c.code, QStringLiteral("NSE"), c.code, enable, QVariant()});
        fixes->add({c.code, QStringLiteral("BSE"), c.code, enable, QVariant()});
        if (c.fo) fixes->add({c.code, QStringLiteral("NFO"), c.code, enable, nullable(c.margin)});
        if (c.com) {
            fixes->add({c.code, QStringLiteral("MCX"), c.code, enable, nullable(c.margin)});
            c.ncdex = flags[6] == QLatin1Char('1');
            if (c.ncdex) fixes->add({c.code, QStringLiteral("NCDEX"), c.code, enable, nullable(c.margin)});
        }
        // A client's own demat account; "Benf A/c" marks only the firm's beneficiary accounts above.
        sub->add({c.code, c.dpId, c.dpAcNo, QStringLiteral("Client A/c"), QStringLiteral("CLIENT"), a.poa});
        banks->add({c.code, a.bankAcNo, a.bankName, QStringLiteral("SAVINGS"), QStringLiteral("Y"), a.ifsc, a.name});

        if (c.fo) fo_.push_back(clients_.size());
        if (c.com) com_.push_back(clients_.size());
        if (!c.margin.isEmpty() || !c.coll.isEmpty() || !c.fdr.isEmpty() || !c.mgn.isEmpty()) linked_.push_back(clients_.size());
        clients_.push_back(std::move(c));
    }
    party->finish();
    fixes->finish();
    sub->finish();
    banks->finish();
    say(QStringLiteral("accounts"), sum_.accounts);
}

void Generator::scrips()
{
    const int n = std::clamp(o_.clients / 2, 40, 400);
    std::vector<QVariantList> rows;
    for (int i = 0; i < n; ++i) {
        const QString head = QString::fromLatin1(kScripHeads[i % 25]);
        const QString tail = QString::fromLatin1(kScripTails[(i / 25) % 16]);
        Scrip s;
        s.code = QString::number(100001 + i);
        s.isin = QStringLiteral("INE%1A0101%2").arg(i, 3, 10, QLatin1Char('0')).arg(i % 10);
        s.price = 20 + rng_.unit() * 2980;
        s.var = 12.5 + rng_.below(28);
        const char* pledgeable = rng_.chance(0.7) ? "Y" : "N";
        const char* mtf = rng_.chance(0.6) ? "Y" : "N";
        if (rng_.chance(0.9)) s.shareType = QStringLiteral("EQ");
        rows.push_back({s.code, QStringLiteral("%1 %2 LTD").arg(head, tail), head.left(5) + tail.left(5),
                        QStringLiteral("EQ"), s.isin, s.var, pledgeable, mtf, nullable(s.shareType), nullable(s.shareType)});
        scrips_.push_back(s);
    }
    bulk("SHAREMST",
         {"SH_CODE", "SH_NAME", "SH_SYMBOL", "SH_SERIES", "ISINCODE", "VARIANCE", "PLEDGEABLE", "MTF_MOVE_ALLOW", "SHARE_TYPE",
          "SHARE_TYPENEW"},
         rows);
    say(QStringLiteral("scrips"), n);
}

void Generator::settlements()
{
    // NSE and BSE settlements settling T+1 (NG, BG) and T+2 (NN, BR), MCX daily (MN).
    struct Type {
        const char* code;
        int days;
    };
    const Type types[] = {{"NG", 1}, {"NN", 2}, {"BG", 1}, {"BR", 2}, {"MN", 1}};
    auto b = db_.bulkInsert(t("SETTFILE"), {"SETTNO", "PERIODFROM", "PERIODTO", "PAYINDATE", "PAYOUTDATE", "NSESETTNO"});
    for (size_t i = 0; i < cal_.days().size(); ++i) {
        const QDate d = cal_.days()[i];
        for (const Type& ty : types) {
            const QDate pay = cal_.after(d, ty.days);
            b->add({settNo(ty.code, i), d, d, pay, pay,
                    QStringLiteral("%1%2").arg(cal_.finYearFrom().year()).arg(i + 1, 3, 10, QLatin1Char('0'))});
        }
    }
    sum_.settlements = b->finish();
    say(QStringLiteral("settlements"), sum_.settlements);
}

void Generator::rates()
{
    auto rate = db_.bulkInsert(t("RATEFILE"),
                               {"RATE_CODE", "RDATE", "CLOS", "RATE_VAR", "RATE_VAR_NEW", "RATE_VAR_NOELM", "RATE_SETTNO"});
    auto clg = db_.bulkInsert(t("CLGRATE"), {"CLG_SCRIPCD", "CDATE", "CLG_RATE", "RATE_VAR", "RATE_VAR_NOELM", "CLG_SETTNO"});
    qint64 n = 0;
    for (size_t i = 0; i < cal_.days().size(); ++i) {
        const QDate d = cal_.days()[i];
        const QString sett = settNo("NN", i);
        for (Scrip& s : scrips_) {
            s.price = std::max(1.0, s.price * (1 + (rng_.unit() - 0.5) * 0.04));
            const double clos = std::round(s.price * 20) / 20;  // ticks of 5 paise
            const double var = std::round((s.var + (rng_.unit() - 0.5) * 4) * 100) / 100;
            const double noElm = std::max(0.0, var - 3.5);
            const double u = rng_.unit();
            if (u >= 0.03) {  // some days lack a closing rate
                rate->add({s.code, d, clos, var, var, noElm, sett});
                ++n;
            }
            if (u >= 0.01) {  // and a few have neither rate
                clg->add({s.code, d, std::round(clos * (1 + (rng_.unit() - 0.5) * 0.002) * 20) / 20, var, noElm, sett});
                ++n;
            }
        }
    }
    rate->finish();
    clg->finish();
    sum_.rates = n;
    say(QStringLiteral("rates"), n);
}

void Generator::margins()
{
    if (fo_.empty()) return;
    const qint64 budget = std::max<qint64>(cal_.days().size(), o_.ledgerRows / 8);
    const int perDay = int(std::min<qint64>(qint64(fo_.size()), std::max<qint64>(1, budget / qint64(cal_.days().size()))));
    auto b = db_.bulkInsert(t("FOMARGIN"),
                            {"WDATE", "CLIENTCD", "EXCHANGE", "FILETYPE", "MARGIN", "TOTALMGN", "PEAKMGN", "INITMARGIN",
                             "VAR_ELM", "EXTREM_LOSS", "ADLMGN", "MTMVALUE", "MTMLOSS", "ACTUALCODE", "TYPE"});
    for (const QDate& d : cal_.days()) {
        const int start = rng_.below(int(fo_.size()));
        for (int k = 0; k < perDay; ++k) {
            const Client& c = clients_[fo_[size_t((start + k) % int(fo_.size()))]];
            const double init = rng_.rupees(10000, 500000);
            const double varElm = std::round(init * 70) / 100;
            const double elm = std::round((init - varElm) * 100) / 100;
            const double adl = rng_.chance(0.2) ? rng_.rupees(1000, 50000) : 0.0;
            const double mtm = std::round((rng_.unit() - 0.5) * init * 20) / 100;
            const double loss = mtm < 0 ? -mtm : 0.0;
            const double total = std::round((init + adl + loss) * 100) / 100;
            const double peak = std::round(total * (100 + rng_.below(30))) / 100;
            b->add({d, c.code, QStringLiteral("NFO"), QStringLiteral("MG13"), total, total, peak, init, varElm, elm,
                    adl, mtm, loss, c.code, QStringLiteral("MG13")});
        }
    }
    sum_.margins = b->finish();
    say(QStringLiteral("margins"), sum_.margins);
}

const Client& Generator::someClient(const QDate& on)
{
    // Activity is uneven: a few clients trade a lot. A client closed by then gets no entry.
    for (int tries = 0; tries < 4; ++tries) {
        const double u = rng_.unit();
        const Client& c = clients_[size_t(double(clients_.size()) * u * u)];
        if (!c.closedFrom.isValid() || on <= c.closedFrom) return c;
    }
    return clients_.front();
}

const Client& Generator::someOf(const std::vector<size_t>& group, const QDate& on)
{
    if (group.empty()) return someClient(on);
    for (int tries = 0; tries < 4; ++tries) {
        const Client& c = clients_[rng_.pick(group)];
        if (!c.closedFrom.isValid() || on <= c.closedFrom) return c;
    }
    return clients_.front();
}

void Generator::ledger()
{
    auto b = db_.bulkInsert(t("PARTYTRN"), kLedgerColumns);
    const QString admin = QStringLiteral("ADMIN");
    const QString machine = QStringLiteral("BO-SERVER");
    DemoBills bills(db_, o_.owner, commodity_->enabled() ? demoCommodityOwner() : QString());
    qint64 counters[16] = {};
    auto serial = [&](int kind, const char* prefix) {
        return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(++counters[kind], 7, 10, QLatin1Char('0'));
    };
    const size_t days = cal_.days().size();
    for (size_t di = 0; di < days; ++di) {
        const QDate d = cal_.days()[di];
        const qint64 today = ledgerPairs_ / qint64(days) + (qint64(di) < ledgerPairs_ % qint64(days) ? 1 : 0);
        const QString ddmm = d.toString(QStringLiteral("ddMM"));
        const QString foSett = QStringLiteral("F") + d.toString(QStringLiteral("yyyyMMdd"));
        for (qint64 k = 0; k < today; ++k) {
            // One posting: client row and contra row.
            QString client, contra, narr, billNo, sett, segment, exchange, trnType, chq, scrip, state;
            QDate valueDate = d, clientReal, contraReal;
            double amount = 0;
            bool clientDebit = true;
            const int w = rng_.below(100);
            int kind = w < 34 ? 0 : w < 42 ? 1 : w < 48 ? 2 : w < 52 ? 3 : w < 68 ? 4 : w < 78 ? 5 : w < 83 ? 6
                     : w < 88 ? 7 : w < 93 ? 8 : w < 97 ? 9 : 10;
            if ((kind == 1 || kind == 2 || kind == 6 || kind == 9) && fo_.empty()) kind = 0;
            if (kind == 3 && com_.empty()) kind = 0;
            if (kind == 7 && linked_.empty()) kind = 0;
            switch (kind) {
            case 0: {  // capital-market bill
                const bool nse = rng_.chance(0.75);
                const bool t1 = rng_.chance(0.8);
                const Client& c = someClient(d);
                client = c.code;
                state = c.state;
                contra = nse ? QStringLiteral("NSECLG") : QStringLiteral("BSECLG");
                sett = settNo(nse ? (t1 ? "NG" : "NN") : (t1 ? "BG" : "BR"), di);
                billNo = QStringLiteral("DLV%1-%2").arg(++counters[0]).arg(ddmm);
                narr = QStringLiteral("BILL FOR SETTLEMENT %1").arg(sett);
                exchange = nse ? QStringLiteral("NSE") : QStringLiteral("BSE");
                segment = exchange;  // a cash bill's segment is its exchange
                trnType = QStringLiteral("P");
                valueDate = cal_.after(d, t1 ? 1 : 2);
                amount = rng_.rupees(500, 500000);
                clientDebit = rng_.chance(0.55);
                break;
            }
            case 1:
            case 2: {  // derivatives bill: futures (FDL) or options (OPT)
                const bool bse = rng_.chance(0.1);
                const Client& c = someOf(fo_, d);
                client = c.code;
                state = c.state;
                contra = bse ? QStringLiteral("BFOCLG") : QStringLiteral("NFOCLG");
                sett = bse ? QStringLiteral("X") + foSett.mid(1) : foSett;
                billNo = serial(kind, kind == 1 ? "FDL" : "OPT");
                narr = kind == 1 ? QStringLiteral("FUTURES BILL %1").arg(d.toString(QStringLiteral("dd-MM-yyyy")))
                                 : QStringLiteral("OPTIONS BILL %1").arg(d.toString(QStringLiteral("dd-MM-yyyy")));
                segment = QStringLiteral("FO");
                exchange = bse ? QStringLiteral("BFO") : QStringLiteral("NFO");
                trnType = QStringLiteral("P");
                valueDate = cal_.after(d, 1);
                amount = rng_.rupees(100, 200000);
                clientDebit = rng_.chance(0.5);
                break;
            }
            case 3: {  // commodity bill
                const bool mcx = rng_.chance(0.8);
                client = someOf(com_, d).code;
                contra = mcx ? QStringLiteral("MCXCLG") : QStringLiteral("NCDEXCLG");
                sett = mcx ? settNo("MN", di) : QStringLiteral("C") + foSett.mid(1);
                billNo = serial(3, "DLYM");  // daily settlement bill
                narr = QStringLiteral("COMMODITY BILL %1").arg(d.toString(QStringLiteral("dd-MM-yyyy")));
                segment = mcx ? QStringLiteral("MCXCOM") : QStringLiteral("NCDEX");
                exchange = mcx ? QStringLiteral("MCX") : QStringLiteral("NCDEX");
                trnType = QStringLiteral("P");
                valueDate = cal_.after(d, 1);
                amount = rng_.rupees(100, 300000);
                clientDebit = rng_.chance(0.5);
                break;
            }
            case 4:
            case 5: {  // bank receipt (BRV) or payment (BPV); realised on the bank row, often on both
                const bool receipt = kind == 4;
                client = someClient(d).code;
                contra = rng_.chance(0.6) ? QStringLiteral("HDFCCLT") : QStringLiteral("ICICICLT");
                billNo = serial(kind, receipt ? "BRV" : "BPV");
                chq = QStringLiteral("%1").arg(100000 + rng_.below(900000));
                narr = receipt ? QStringLiteral("RECEIVED BY CHQ NO %1").arg(chq) : QStringLiteral("PAID BY CHQ NO %1").arg(chq);
                trnType = QStringLiteral("V");
                amount = rng_.rupees(1000, 1000000);
                clientDebit = !receipt;
                if (rng_.chance(0.9)) {
                    contraReal = cal_.after(d, rng_.below(3));
                    if (rng_.chance(0.5)) clientReal = contraReal;
                }
                break;
            }
            case 6: {  // margin blocked or released for derivatives
                client = someOf(fo_, d).code;
                contra = QStringLiteral("MARGINBLK");
                billNo = QStringLiteral("F&OMarg");
                scrip = QStringLiteral("F&OMAR");
                clientDebit = rng_.chance(0.6);
                narr = clientDebit ? QStringLiteral("F&O MARGIN BLOCKED") : QStringLiteral("F&O MARGIN RELEASED");
                exchange = QStringLiteral("NFO");
                segment = QStringLiteral("FO");
                trnType = QStringLiteral("M");
                amount = rng_.rupees(5000, 500000);
                break;
            }
            case 7: {  // transfer between a client and one of its linked accounts
                const Client& c = someOf(linked_, d);
                client = c.code;
                std::vector<QString> own;
                for (const QString* s : {&c.margin, &c.coll, &c.fdr, &c.mgn})
                    if (!s->isEmpty()) own.push_back(*s);
                contra = own.empty() ? QStringLiteral("BROKERAGE") : rng_.pick(own);
                billNo = serial(7, "JV");
                clientDebit = rng_.chance(0.7);
                narr = clientDebit ? QStringLiteral("TRANSFER TO %1").arg(contra) : QStringLiteral("TRANSFER FROM %1").arg(contra);
                trnType = QStringLiteral("M");
                amount = rng_.rupees(1000, 200000);
                break;
            }
            case 8: {  // depository charges
                const bool nse = rng_.chance(0.7);
                client = someClient(d).code;
                contra = nse ? QStringLiteral("DM-NSE") : QStringLiteral("DM-BSE");
                billNo = QStringLiteral("DC-%1").arg(++counters[8]);
                narr = QStringLiteral("DP CHARGES");
                exchange = nse ? QStringLiteral("NSE") : QStringLiteral("BSE");
                trnType = QStringLiteral("C");
                amount = rng_.rupees(10, 2000);
                break;
            }
            case 9: {  // daily mark-to-market
                client = someOf(fo_, d).code;
                contra = QStringLiteral("MTM-NFO");
                billNo = serial(9, "DLYMTM");
                sett = foSett;
                narr = QStringLiteral("DAILY MTM %1").arg(d.toString(QStringLiteral("dd-MM-yyyy")));
                segment = QStringLiteral("FO");
                exchange = QStringLiteral("NFO");
                trnType = QStringLiteral("P");
                amount = rng_.rupees(100, 100000);
                clientDebit = rng_.chance(0.5);
                break;
            }
            default: {  // brokerage refund
                client = someClient(d).code;
                contra = QStringLiteral("BROKERAGE");
                billNo = serial(7, "JV");  // the same journal voucher series
                narr = QStringLiteral("BROKERAGE REVERSAL");
                trnType = QStringLiteral("V");
                amount = rng_.rupees(10, 5000);
                clientDebit = false;
                break;
            }
            }
            const qint64 control = nextControl_++;
            const QString when = time();
            const QVariant dr = clientDebit ? amount : 0.0, cr = clientDebit ? 0.0 : amount;
            // A bank voucher's legs name each other; other client legs name no one.
            const QVariant clientNames = kind == 4 || kind == 5 ? QVariant(contra) : QVariant();
            const QVariantList clientRow{client, d, valueDate, d, nullable(clientReal), narr, dr, cr, billNo, nullable(sett),
                                         nullable(segment), nullable(exchange), trnType, control, clientNames, nullable(chq),
                                         nullable(scrip), admin, d, when, machine};
            const QVariantList contraRow{contra, d, valueDate, d, nullable(contraReal), narr, cr, dr, billNo, nullable(sett),
                                         nullable(segment), nullable(exchange), trnType, control, client, nullable(chq),
                                         nullable(scrip), admin, d, when, machine};
            b->add(clientRow);
            b->add(contraRow);
            sum_.ledgerRows += 2;
            // The bill the posting books.
            const double owed = clientDebit ? amount : -amount;
            if (kind == 0) bills.cash(client, state, sett, billNo, d, valueDate, owed);
            else if (kind == 1 || kind == 2) bills.derivatives(client, state, exchange, d, owed);
            else if (kind == 3) {
                bills.commodity(client, exchange, billNo, d, owed);
                commodity_->posting(clientRow, contraRow);
            }
        }
        bills.endOfDay();
        if (o_.progress && (di % 21 == 20 || di + 1 == days)) say(QStringLiteral("ledger"), sum_.ledgerRows);
    }
    b->finish();
    sum_.bills = bills.finish();
    say(QStringLiteral("bills"), sum_.bills);

    // The counters of the numbered bills written above, so that the program's next number of
    // each type follows them.
    const std::pair<const char*, qint64> lastNumbers[] = {
        {"DLV", counters[0]}, {"BRV", counters[4]}, {"BPV", counters[5]}, {"JV", counters[7]}};
    for (const auto& [type, last] : lastNumbers) {
        if (last == 0) continue;
        const Binds k{{QStringLiteral("T"), QString::fromLatin1(type)}, {QStringLiteral("N"), last}};
        if (db_.exec(QStringLiteral("UPDATE %1 SET LASTNO = :N WHERE BILLTYPE = :T AND (LASTNO IS NULL OR LASTNO < :N)")
                         .arg(t("BILLNOFILE")),
                     k) == 0 &&
            db_.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BILLTYPE = :T").arg(t("BILLNOFILE")), k).toLongLong() == 0)
            db_.exec(QStringLiteral("INSERT INTO %1 (BILLTYPE, LASTNO) VALUES (:T, :N)").arg(t("BILLNOFILE")), k);
    }
}

void Generator::demat()
{
    auto b = db_.bulkInsert(t("DEMATLGR"),
                            {"SCROLLNO", "DDATE", "SCROLLDATE", "CLIENTCD", "CLIENTTO", "SCRIPCD", "ISINCODE", "DEBIT",
                             "CREDIT", "SETTNO", "TRXTYPE", "MKTTO", "DPCODE", "CLIENTDP", "ACNO", "CONTROLNO",
                             "BATCHNO", "EXPFLAG"});
    const size_t days = cal_.days().size();
    qint64 pp = 0;
    for (size_t di = 0; di < days; ++di) {
        const QDate d = cal_.days()[di];
        const qint64 today = dematPairs_ / qint64(days) + (qint64(di) < dematPairs_ % qint64(days) ? 1 : 0);
        const bool exported = di + 10 < days;
        const QVariant batch = exported ? QVariant(QStringLiteral("B%1").arg(di + 1, 6, 10, QLatin1Char('0'))) : QVariant();
        const QVariant expFlag = exported ? QVariant(QStringLiteral("1")) : QVariant();
        for (qint64 k = 0; k < today; ++k) {
            const Client& c = someClient(d);
            const Scrip& s = rng_.pick(scrips_);
            const double qty = 1 + rng_.below(500);
            // The leg that receives the quantity carries it as DEBIT.
            QString scroll, receiver, giver, recvType = QStringLiteral("B"), giveType = QStringLiteral("B"), mktTo;
            QVariant sett;
            const int w = rng_.below(100);
            if (w < 30) {
                scroll = QStringLiteral("OFF-B");
                receiver = c.code;
                giver = QStringLiteral("BEN01");
            } else if (w < 65) {
                scroll = QStringLiteral("PP%1").arg(++pp, 6, 10, QLatin1Char('0'));
                receiver = QStringLiteral("POOL01");
                giver = c.code;
                sett = settNo("NG", di);
                mktTo = QStringLiteral("PP");
            } else if (w < 85) {
                scroll = QStringLiteral("PLCR");
                receiver = QStringLiteral("PLG-NSE");
                giver = c.code;
                recvType = QStringLiteral("L");
            } else if (w < 95) {
                scroll = QStringLiteral("PLUNREL");
                receiver = c.code;
                giver = QStringLiteral("PLG-NSE");
                giveType = QStringLiteral("L");
            } else {
                scroll = QStringLiteral("MTF-TRF");
                receiver = QStringLiteral("MTF-NSE");
                giver = c.code;
                mktTo = QStringLiteral("MT");
            }
            const qint64 control = nextControl_++;
            b->add({scroll, d, d, receiver, giver, s.code, s.isin, qty, 0.0, sett, recvType, nullable(mktTo), kFirmDp,
                    c.dpId, c.dpAcNo, control, batch, expFlag});
            b->add({scroll, d, d, giver, receiver, s.code, s.isin, 0.0, qty, sett, giveType, nullable(mktTo), kFirmDp,
                    c.dpId, c.dpAcNo, control, batch, expFlag});
            sum_.dematRows += 2;
        }
    }
    b->finish();
    say(QStringLiteral("securities ledger"), sum_.dematRows);
}

void Generator::commodityMargins()
{
    if (com_.empty()) return;
    const qint64 days = qint64(cal_.days().size());
    const qint64 budget = std::max<qint64>(days, o_.ledgerRows / 32);
    const int perDay = int(std::min<qint64>(qint64(com_.size()), std::max<qint64>(1, budget / days)));
    // The margins of the commodity back office; the margin files' tables in both.
    const QString owner = commodity_->enabled() ? demoCommodityOwner() : o_.owner;
    auto all = db_.bulkInsert(qualified(owner, QStringLiteral("FOMARGIN")),
                              {"WDATE", "CLIENTCD", "EXCHANGE", "FILETYPE", "MARGIN", "TOTALMGN", "PEAKMGN", "INITMARGIN",
                               "MTMVALUE", "MTMLOSS", "ACTUALCODE", "TYPE"});
    const QStringList cols = {"WDATE", "CODE", "CLIENTCD", "TR_CODE", "EXCHANGE", "FILETYPE", "INITMARGIN",
                              "OTHMARGIN", "MTM", "PEAKMGN", "TOTALMGN", "MARGIN"};
    auto mcx = db_.bulkInsert(t("FOMARGIN_MC"), cols);
    auto ncdex = db_.bulkInsert(t("FOMARGIN_NC"), cols);
    const QString file = QStringLiteral("MG13");
    qint64 n = 0;
    for (const QDate& d : cal_.days()) {
        const int start = more_.below(int(com_.size()));
        for (int k = 0; k < perDay; ++k) {
            const Client& c = clients_[com_[size_t((start + k) % int(com_.size()))]];
            if (c.closedFrom.isValid() && d > c.closedFrom) continue;
            for (const bool nc : {false, true}) {
                if (nc && !c.ncdex) continue;
                const double init = more_.rupees(5000, 300000);
                const double other = more_.chance(0.3) ? more_.rupees(500, 30000) : 0.0;
                const double mtm = std::round((more_.unit() - 0.5) * init * 10) / 100;  // a loss when positive
                const double loss = mtm > 0 ? mtm : 0.0;
                const double total = std::round((init + other + loss) * 100) / 100;
                const double peak = std::round(total * (100 + more_.below(25))) / 100;
                const QString exchange = nc ? QStringLiteral("NCDEX") : QStringLiteral("MCX");
                all->add({d, c.code, exchange, file, total, total, peak, init, -mtm, loss, c.code, file});
                (nc ? ncdex : mcx)->add({d, c.code, c.code, c.code, exchange, file, init, other, mtm, peak, total, total});
                n += 2;
            }
        }
    }
    all->finish();
    mcx->finish();
    ncdex->finish();
    further(QStringLiteral("commodity margins"), n);
}

void Generator::deposits()
{
    // Fixed deposits and bank guarantees that clients lodge as margin; some released early.
    auto b = db_.bulkInsert(t("FDR"), {"HEAD", "SEGMENT", "FDRAMT", "AMT", "ENTRYDATE", "MATUREDATE", "ENTRY_TYPE", "TYPE"});
    qint64 n = 0;
    for (const Client& c : clients_) {
        if (c.closedFrom.isValid() || (c.fdr.isEmpty() && !(c.fo && more_.chance(0.03)))) continue;
        const QString head = QStringLiteral("F") + c.code;
        for (int i = 1 + more_.below(2); i > 0; --i) {
            const QString kind = more_.chance(0.25) ? QStringLiteral("BG") : QStringLiteral("FDR");
            const QString segment = c.com && more_.chance(0.3) ? QStringLiteral("MCX")
                                    : c.fo ? (more_.chance(0.8) ? QStringLiteral("NFO") : QStringLiteral("NSE-SX"))
                                           : (more_.chance(0.7) ? QStringLiteral("NSE") : QStringLiteral("BSE"));
            const double amount = double(std::llround(more_.rupees(100000, 5000000) / 1000)) * 1000;
            const QDate entry = from_.addDays(more_.below(std::min(600, span_ + 330)) - 330);
            const QDate matures = entry.addMonths(kind == QLatin1String("BG") ? 12 : 6 * (1 + more_.below(4)));
            b->add({head, segment, amount, amount, entry, matures, kind, QVariant()});
            ++n;
            const QDate last = std::min(matures, last_);
            if (last > entry.addDays(1) && more_.chance(0.15)) {
                b->add({head, segment, amount, amount, entry.addDays(1 + more_.below(int(entry.daysTo(last)) - 1)),
                        matures, kind, QStringLiteral("RELEASE")});
                ++n;
            }
        }
    }
    b->finish();
    further(QStringLiteral("deposits"), n);
}

void Generator::clientLists()
{
    // Quarterly running-account settlements: the first working Friday of each quarter.
    std::vector<QDate> settled;
    for (QDate q = cal_.finYearFrom(); q <= last_; q = q.addMonths(3)) {
        QDate d(q.year(), q.month(), 1);
        while (d.dayOfWeek() != 5) d = d.addDays(1);
        while (!cal_.working(d)) d = d.addDays(1);
        settled.push_back(d);
    }
    // The balances of each settlement, from the row's count so that the draws stay as they were.
    auto settledRows = db_.bulkInsert(t("CM_SETTLED_CLIENTS"), {"CODE", "TRADE_DATE", "DEPOSITBAL", "REQUIREDBAL", "BPV"});
    auto listRows = db_.bulkInsert(t("SETTLEMENT_LIST"), {"CODE"});
    auto groupRows = db_.bulkInsert(t("ACGROUP"), {"GROUPID", "CLIENTCD"});
    auto custRows = db_.bulkInsert(t("CUST_CODE"), {"CLIENTID", "UCCODE", "EXCHANGE"});
    qint64 n = 0;
    for (const Client& c : clients_) {
        const bool open = !c.closedFrom.isValid();
        if (more_.chance(0.4))
            for (const QDate& d : settled)
                if ((open || d <= c.closedFrom) && more_.chance(0.7)) {
                    settledRows->add({c.code, d, 5000.0 + 250.0 * double(n % 9), 2000.0 + 500.0 * double(n % 7),
                                      -1000.0 * double(n % 4)});
                    ++n;
                }
        if (open && more_.chance(0.05)) {
            listRows->add({c.code});
            ++n;
        }
        if (!c.family.isEmpty()) {
            groupRows->add({c.family, c.code});
            ++n;
        }
        if (!c.cpCode.isEmpty())
            for (const char* exchange : {"NSE", "NFO"}) {
                custRows->add({c.code, c.cpCode, QString::fromLatin1(exchange)});
                ++n;
            }
    }
    settledRows->finish();
    listRows->finish();
    groupRows->finish();
    custRows->finish();
    further(QStringLiteral("client lists"), n);
}

void Generator::collateralLedger()
{
    // Securities pledged as derivatives collateral, one row per movement; a release returns
    // an earlier pledge whole.
    if (fo_.empty()) return;
    auto b = db_.bulkInsert(t("DEMATLGR_FO"),
                            {"SCROLLNO", "DDATE", "SCROLLDATE", "CLIENTCD", "CLIENTTO", "SCRIPCD", "ISINCODE", "DEBIT",
                             "CREDIT", "TRXTYPE", "DPCODE", "CLIENTDP", "ACNO", "EXCHANGE", "EXCHANGE_NEW", "SEGMENT",
                             "TRADING_CODE", "TM_ID", "SHARE_TYPE"});
    struct Pledge {
        const Client* client;
        const Scrip* scrip;
        double qty;
        QString trxType, segment, exchangeNew;
    };
    std::vector<Pledge> held;
    const QString account = QStringLiteral("PLG-NSE");
    qint64 serial = 0;
    auto add = [&](const QDate& d, const Pledge& p, bool in) {
        const Client& c = *p.client;
        b->add({QStringLiteral("MPLG%1").arg(++serial, 7, 10, QLatin1Char('0')), d, d, account, c.code, p.scrip->code,
                p.scrip->isin, in ? p.qty : 0.0, in ? 0.0 : p.qty, p.trxType, kFirmDp, c.dpId, c.dpAcNo,
                QStringLiteral("NFO"), nullable(p.exchangeNew), p.segment, c.code,
                c.throughTm ? QStringLiteral("90011") : QStringLiteral("12345"), nullable(p.scrip->shareType)});
    };
    const qint64 moves = std::max<qint64>(40, ledgerPairs_ / 40);
    const size_t days = cal_.days().size();
    for (size_t di = 0; di < days; ++di) {
        const qint64 today = moves / qint64(days) + (qint64(di) < moves % qint64(days) ? 1 : 0);
        for (qint64 k = 0; k < today; ++k) {
            if (!held.empty() && more_.chance(0.3)) {
                const size_t i = size_t(more_.below(int(held.size())));
                add(cal_.days()[di], held[i], false);
                held[i] = held.back();
                held.pop_back();
                continue;
            }
            const Client& c = clients_[fo_[size_t(more_.below(int(fo_.size())))]];
            if (c.closedFrom.isValid() && cal_.days()[di] > c.closedFrom) continue;
            Pledge p{&c, &scrips_[size_t(more_.below(int(scrips_.size())))], double(1 + more_.below(1000)),
                     QStringLiteral("M"), QStringLiteral("FO"), QString()};
            const int w = more_.below(100);
            if (w < 15) p.trxType = QStringLiteral("R");
            else if (w < 20) p.trxType = QStringLiteral("B");
            if (c.com && more_.chance(0.2)) {
                p.segment = QStringLiteral("COMMODITY");
                p.exchangeNew = QStringLiteral("MCX");
            } else if (more_.chance(0.05)) {
                p.segment = QStringLiteral("CD");
            }
            add(cal_.days()[di], p, true);
            held.push_back(p);
        }
    }
    b->finish();
    further(QStringLiteral("collateral ledger"), serial);
}

void Generator::depository()
{
    // The firm's own NSDL depository: its link, its id, its clients' holdings and their
    // quarterly charges. A data source holds one depository, made by the first demo owner.
    const QString dp = nsdlSchema();
    if (db_.first(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(qualified(dp, QStringLiteral("PARA"))))) return;
    if (!db_.first(QStringLiteral("SELECT 1 FROM SYSTEM.DBMAST WHERE EXCHANGE = 'DP' LIMIT 1")))
        db_.exec(QStringLiteral("INSERT INTO SYSTEM.DBMAST (EXCHANGE, SEP_DB, LINKNAME, DBUSER, DBNAME) VALUES ('DP', 'Y', :L, :U, :N)"),
                 {{"L", dp}, {"U", QStringLiteral("SYSADM")}, {"N", dp}});
    db_.exec(QStringLiteral("INSERT INTO %1 (MAINDPID) VALUES (:D)").arg(qualified(dp, QStringLiteral("PARA"))), {{"D", kFirmDp}});

    std::vector<const Client*> own;
    for (const Client& c : clients_)
        if (c.dpId == kFirmDp && !c.closedFrom.isValid()) own.push_back(&c);
    auto hold = db_.bulkInsert(qualified(dp, QStringLiteral("HOLDINGMST")), {"CLIENTID", "ISINCODE", "HOLDING"});
    qint64 n = 1;
    for (const Client* c : own) {
        const int count = more_.below(6);
        const int first = more_.below(int(scrips_.size()));
        for (int i = 0; i < count; ++i) {  // distinct scrips of the client
            hold->add({c->dpAcNo, scrips_[size_t((first + i * 7) % int(scrips_.size()))].isin, double(1 + more_.below(2000))});
            ++n;
        }
    }
    hold->finish();

    auto ledger = db_.bulkInsert(qualified(dp, QStringLiteral("PARTYTRN")), {"CLIENTID", "WDATE", "NARR", "DEBIT", "CREDIT"});
    const size_t billed = std::min<size_t>(own.size(), size_t(std::max<qint64>(20, o_.ledgerRows / 400)));
    const QString bank = QStringLiteral("AXISOWN");
    for (QDate q = cal_.finYearFrom().addMonths(3).addDays(-1); q <= last_ && billed > 0; q = q.addDays(1).addMonths(3).addDays(-1)) {
        QDate bill = q;
        while (!cal_.working(bill)) bill = bill.addDays(-1);
        const QString narr = QStringLiteral("DP CHARGES UPTO %1").arg(bill.toString(QStringLiteral("dd-MM-yyyy")));
        for (size_t i = 0; i < billed; ++i) {
            const Client& c = *own[i * own.size() / billed];
            const double charges = more_.rupees(50, 1500);
            ledger->add({c.dpAcNo, bill, narr, charges, 0.0});
            ++n;
            const QDate paid = cal_.after(bill, 3 + more_.below(15));
            if (paid > last_ || !more_.chance(0.85)) continue;
            const QString received = QStringLiteral("RECEIVED FROM %1").arg(c.dpAcNo);
            ledger->add({c.dpAcNo, paid, received, 0.0, charges});
            ledger->add({bank, paid, received, charges, 0.0});
            n += 2;
        }
    }
    ledger->finish();
    further(QStringLiteral("depository"), n);
}

DemoSummary Generator::run()
{
    const QString owner = Ident(o_.owner);
    if (db_.hasOwner(owner) && Catalog(db_).tableExists(owner, QStringLiteral("PARTYMST")) &&
        db_.first(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(t("PARTYMST"))))
        throw DbError(QStringLiteral("The data source already holds clients in %1").arg(owner));

    ledgerPairs_ = std::max<qint64>(0, o_.ledgerRows / 2);
    dematPairs_ = ledgerPairs_ / 5;
    const qint64 pairs = ledgerPairs_ + dematPairs_ + weeklyDemoPairs(o_.clients) + kSecurityRegisterDemoPairs;

    // A new sequence starts after the control numbers used here; one that exists already
    // hands them out (all drawn now, so they run on from its current value).
    const bool hadSequence = db_.hasOwner(owner) && sequences::exists(db_, owner, QStringLiteral("SYSDBSEQUENCE"));
    BackOfficeSchemaOptions schema;
    schema.indexes = false;
    schema.sequenceStart = pairs + 1;
    createBackOfficeSchema(db_, owner, schema);
    say(QStringLiteral("schema"), 0);

    Transaction tx(db_);
    if (hadSequence && pairs > 0) {
        nextControl_ = sequences::nextval(db_, owner, QStringLiteral("SYSDBSEQUENCE"));
        qint64 last = nextControl_;
        for (qint64 i = 1; i < pairs; ++i) last = sequences::nextval(db_, owner, QStringLiteral("SYSDBSEQUENCE"));
        if (last != nextControl_ + pairs - 1)
            throw DbError(QStringLiteral("SYSDBSEQUENCE was drawn by another session meanwhile"));
    }
    commodity_.emplace(db_, owner, kLedgerColumns);
    parameters();
    accounts();
    scrips();
    settlements();
    rates();
    margins();
    ledger();
    demat();
    commodityMargins();
    deposits();
    clientLists();
    collateralLedger();
    depository();
    // The indexes before the steps that read the tables back. The server sorts index keys in
    // memory when it may use enough of it.
    if (db_.engine() == Engine::Postgres) db_.exec(QStringLiteral("SET LOCAL maintenance_work_mem = '1GB'"));
    createBackOfficeIndexes(db_, owner);
    say(QStringLiteral("indexes"), 0);
    // A registration list for each of the last ten trading days: the daily reports test
    // their clients against the list of their own date.
    const std::vector<QDate>& days = cal_.days();
    const std::vector<QDate> listed(days.end() - std::ptrdiff_t(std::min<size_t>(days.size(), 10)), days.end());
    further(QStringLiteral("registrations"), addDemoRegistrations(db_, owner, listed));
    if (!listed.empty()) further(QStringLiteral("inspection registers"), addRegisterDemoRows(db_, owner, listed.back()));
    further(QStringLiteral("weekly holdings and deposits"), createWeeklyDemoRows(db_, owner, nextControl_, o_.seed, days));
    createDemoHoldingParameters(db_, owner);
    createDemoHoldingAccountTypes(db_, owner);
    further(QStringLiteral("supervision"), addSupervisionDemoData(db_, owner, days));
    further(QStringLiteral("bank accounts"), addFinBankDemoData(db_, owner));
    further(QStringLiteral("clearing member"), addClearingMemberDemoData(db_, owner, days));
    further(QStringLiteral("daily collateral"), addDemoCollectorSources(db_, owner));
    // Before the trades: their obligations, trade book and bills summary cover these too.
    further(QStringLiteral("MTF FIFO trades"), addFifoDemoRows(db_, owner, days));
    further(QStringLiteral("trades and unpaid securities"), addSecuritiesDemoData(db_, owner, days));
    further(QStringLiteral("securities pay-in"), addPayinDemoRows(db_, owner, days));
    further(QStringLiteral("unpaid securities paid later"), addUnpaidDemoRows(db_, owner));
    further(QStringLiteral("LiquidBees and charge slabs"), addLiquidBeesDemoRows(db_, owner, days));
    further(QStringLiteral("stock movement"),
            addStockMovementDemoData(db_, owner, last_, o_.today.isValid() ? o_.today : QDate::currentDate()));
    further(QStringLiteral("MTF posting"),
            addMtfPostingDemoData(db_, owner, o_.today.isValid() ? o_.today : QDate::currentDate()));
    further(QStringLiteral("MTF funded values"),
            addMtfFundedDemoRows(db_, owner, o_.today.isValid() ? o_.today : QDate::currentDate()));
    further(QStringLiteral("capital gain statements"), addCapitalGainDemoRows(db_, owner));
    further(QStringLiteral("MTF statement"),
            addMtfStatementDemoRows(db_, owner, o_.today.isValid() ? o_.today : QDate::currentDate()));
    further(QStringLiteral("31 January 2018 market rates"), addMarket31Jan2018DemoRows(db_, owner));
    further(QStringLiteral("TDS accounts"), addTdsDemoRows(db_, owner));
    further(QStringLiteral("clearing report margins and bills"), addClearingReportDemoRows(db_, owner, last_));
    further(QStringLiteral("bank transfer accounts"), addBankTransferDemoRows(db_, owner));
    further(QStringLiteral("long-term report footer"), addLongTermFooterDemoRows(db_, owner));
    further(QStringLiteral("payout balances"), addPayoutDemoRows(db_, owner));
    further(QStringLiteral("settlement statements sent"), addQuarterlyDemoRows(db_, owner));
    further(QStringLiteral("QZE margin vouchers"),
            addMarginResponseDemoRows(db_, owner, o_.today.isValid() ? o_.today : QDate::currentDate()));
    further(QStringLiteral("early pay-in"), addEarlyPayinDemoRows(db_, owner, last_));
    further(QStringLiteral("auction shortfalls"), addAuctionRateDemoRows(db_, owner));
    further(QStringLiteral("bulk transfers"), addBulkTransferDemoRows(db_, owner, last_));
    further(QStringLiteral("register of securities"), addSecurityRegisterDemoRows(db_, owner, nextControl_, days));
    further(QStringLiteral("pledges"), addPledgeDemoRows(db_, owner, days));
    further(QStringLiteral("pay-in pledge release"), addPledgeStatementDemoRows(db_, owner, days));
    further(QStringLiteral("share allocation"),
            addShareAllocationDemoRows(db_, owner, days, o_.today.isValid() ? o_.today : QDate::currentDate()));
    further(QStringLiteral("unpaid collateral release"), addUnpaidReleaseDemoRows(db_, owner, days, o_.today.isValid() ? o_.today : QDate::currentDate()));
    further(QStringLiteral("trading-member stock"),
            addTmStockDemoRows(db_, owner, days, o_.today.isValid() ? o_.today : QDate::currentDate()));
    further(QStringLiteral("stock ledger"), addStockLedgerDemoRows(db_, owner));
    further(QStringLiteral("currency trades"), addTurnoverDemoData(db_, owner, days));
    further(QStringLiteral("GST reports"), addGstReportsDemoRows(db_, owner, days));
    further(QStringLiteral("balance reporting"),
            addBalanceReportDemoData(db_, owner, last_));
    further(QStringLiteral("commodity back office"), commodity_->finish(listed));
    further(QStringLiteral("mail settings"), addDemoMailSettings(db_));
    further(QStringLiteral("derivatives profit and loss"), addDerivativesPlDemoRows(db_, owner, cal_));
    further(QStringLiteral("PMLA and client mail"), addPmlaMailDemoRows(db_, owner));
    further(QStringLiteral("Zarvo collateral and deposit files"),
            addZarvoDepositDemoRows(db_, owner, last_, o_.today.isValid() ? o_.today : QDate::currentDate()));
    further(QStringLiteral("Zarvo stock"), addZarvoStockDemoRows(db_, owner, last_));
    further(QStringLiteral("QZE collateral"), addQzeCollateralDemoRows(db_, owner));
    further(QStringLiteral("Zarvo menu"), addZarvoDemoRows(db_, owner));
    further(QStringLiteral("Zarvo daily statements"),
            addZarvoDailyDemoRows(db_, owner, days, o_.today.isValid() ? o_.today : QDate::currentDate()));
    further(QStringLiteral("run log"), addRunLogDemoRows(db_, owner, o_.today.isValid() ? o_.today : QDate::currentDate()));
    // Last: it gives the firm's accounts DP ids, which the client-number rules above must not meet.
    further(QStringLiteral("pay-in files"), addPayinFilesDemoRows(db_, owner));
    tx.commit();
    sum_.lastDay = last_;
    sum_.commodityBackOffice = commodity_->enabled();
    return sum_;
}

}  // namespace

DemoSummary createDemoData(Db& db, const DemoOptions& options)
{
    Generator g(db, options);
    return g.run();
}

}  // namespace tamvex
