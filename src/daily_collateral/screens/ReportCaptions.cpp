#include "daily_collateral/screens/ReportCaptions.h"

namespace tamvex::daily {

namespace {

const char* const kIdentityCaptions[] = {"Date",           "Clearing Member PAN", "Trading member PAN",
                                         "CP Code",        "CP PAN",              "Client PAN",
                                         "Account Type",   "Segment Indicator",   "UCC CODE"};

// A10 to A45.
const char* const kFieldCaptions10to45[] = {
    "Financial Ledger balance-A in the books of TM for clients and in the books of CM for TM (Pro) and in the books of CM for CP",
    "Financial Ledger balance (clear)-B in the books of TM for clients and in the books of CM for TM (Pro) and in the books of CM for CP",
    "Peak Financial Ledger Balance (Clear)-C in the books of TM for clients and in the books of CM for TM (Pro) and in the books of CM for CP",
    "Bank Guarantee (BG) received by TM from clients and by CM from TM (Pro) and from CPs",
    "Fixed Deposit Receipt (FDR) received by TM from clients and by CM from TM(Pro) and from CPs",
    "Approved Securities Cash Component received by TM from clients and by CM from TM(Pro) and from CPs",
    "Approved Securities Non-cash component received by TM from clients and by CM from TM(Pro) and from CPs",
    "Non-Approved Securities received by TM from clients and by CM from TM(Pro) and from CPs",
    "Value of CC approved Commodities received by TM from clients and by CM from TM(Pro) and from CPs",
    "Other collaterals received by TM from clients and by CM from TM(Pro) and from CPs",
    "Credit entry in ledger in lieu of EPI for clients / TM Pro",
    "Pool Account for clients / TM Pro",
    "Cash Retained by TM",
    "Bank Guarantee (BG) Retained by TM",
    "Fixed Deposit Receipt (FDR) Retained by TM",
    "Approved Securities Cash Component Retained by TM",
    "Approved Securities Non-cash component Retained by TM",
    "Non-Approved Securities Retained by TM",
    "Value of CC approved Commodities Retained by TM",
    "Other Collaterals Retained by TM",
    "Cash placed with CM",
    "Bank Guarantee (BG) placed with CM",
    "Fixed deposit receipt (FDR) placed with CM",
    "Approved Securities Cash Component placed with CM",
    "Approved Securities Non-cash component placed with CM",
    "Non-Approved Securities placed with CM",
    "Value of CC approved Commodities placed with CM",
    "Other Collaterals placed with CM",
    "Cash Retained with CM",
    "Bank Guarantee (BG) retained with CM",
    "Fixed deposit receipt (FDR) retained with CM",
    "Approved Securities Cash Component retained with CM",
    "Approved Securities Non-cash component retained with CM",
    "Non-Approved Securities retained with CM",
    "Value of CC approved Commodities retained with CM",
    "Other Collaterals Retained with CM",
};

// A46 to A51, each followed by the clearing suffix.
const char* const kPlacedWithCaptions[] = {
    "Cash placed with ",
    "Bank Guarantee (BG) placed with ",
    "Fixed deposit receipt (FDR) placed with ",
    "Approved Securities Cash Component placed with ",
    "Approved Securities Non-cash component placed with ",
    "Value of CC approved Commodities placed with ",
};

// A54 to A58, plain and with "COM" ticked; A58 takes the suffix.
const char* const kGovtPlain[] = {
    "Govt Securities / T-bills received by TM from clients and by CM from TM(Pro) and from CPs",
    "Govt Securities /T-bills Retained by TM",
    "Govt Securities/T-bills placed with CM",
    "Govt Securities/T bills retained with CM",
    "Govt Securities/T bills placed with ",
};
const char* const kGovtCom[] = {
    "Govt Securities-T bills received by TM from clients and by CM from TM(Pro) and from CPs",
    "Govt Securities-T-bills Retained by TM",
    "Govt Securities-T bills placed with CM",
    "Govt Securities-T bills retained with CM",
    "Govt Securities-T bills placed with ",
};

// The old screen's own wording of A10, A17, A27, A35 and A43.
QString oldScreenCaption(int field, const QString& caption)
{
    switch (field) {
    case 10:
        return QStringLiteral("Financial Ledger balance-A in the books of TM for clients and in the books of CM for TM ( Pro)"
                              " and in the books of CM for CP");
    case 17:
    case 27:
    case 35:
    case 43: {
        QString c = caption;
        return c.replace(QLatin1String("Non-Approved Securities"), QLatin1String("Non-Approved    Securities"));
    }
    default: return caption;
    }
}

}  // namespace

QString clearingSuffix(const QString& segmentBox, const QString& exchText)
{
    if (segmentBox == QLatin1String("MCX")) return QStringLiteral("MCXCCL");
    if (segmentBox == QLatin1String("NCDEX")) return QStringLiteral("NCCL");
    return exchText;
}

int reportGridColumns(ReportScreen screen) { return screen == ReportScreen::Daily51 ? 52 : 66; }

QStringList reportCaptions(ReportScreen screen, const QString& segmentBox, const QString& exchText, bool comTicked)
{
    const QString suffix = clearingSuffix(segmentBox, exchText);
    QStringList out;
    for (const char* c : kIdentityCaptions) out << QString::fromLatin1(c);
    int field = 10;
    for (const char* c : kFieldCaptions10to45) {
        const QString caption = QString::fromLatin1(c);
        out << (screen == ReportScreen::Daily51 ? oldScreenCaption(field, caption) : caption);
        ++field;
    }
    for (const char* c : kPlacedWithCaptions) out << QString::fromLatin1(c) + suffix;
    if (screen == ReportScreen::Daily51) return out;

    out << QStringLiteral("MTF /Non MTF indicator") << QStringLiteral("Uncleared Receipts");
    const bool com = comTicked || screen == ReportScreen::ReportNew;
    for (const char* c : com ? kGovtCom : kGovtPlain) out << QString::fromLatin1(c);
    out.last() += suffix;
    out << QStringLiteral("Bank Guarantee (BG) Funded portion retained With CM")
        << QStringLiteral("Bank Guarantee (BG) Non funded portion retained with CM")
        << QStringLiteral("Bank Guarantee (BG) Funded portion placed With ") + suffix
        << QStringLiteral("Bank Guarantee (BG) Non funded portion placed with ") + suffix
        << QStringLiteral("Settlement Amount") << QStringLiteral("Unclaimed/Unsettled CLIENT Funds")
        << QStringLiteral("Cash Collateral for MTF positions");
    return out;
}

}  // namespace tamvex::daily
