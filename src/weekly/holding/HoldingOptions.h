// The holding statement run: its period, the client filters, the holding parameters and
// the layout boxes of the Export Reports screen; which layout and which holding builder a
// run takes, and the settings each builder needs.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "weekly/exports/HoldingParameters.h"

namespace tamvex {

class Session;

namespace holding {

struct HoldingRunOptions {
    QDate from, to;           // Text1, Text2
    QDate activeFrom;         // start of the active-client list (twelve months before the from date)
    QString codeFrom, codeTo;  // Text5, Text6
    QString group;             // Combo3
    exports::HoldingParameters params;
    bool newSystem = false;       // Option8 "New System"
    bool reporting = false;       // Check10 "For Reporting Purpose Holding/BankBook"
    bool tmReport = false;        // Check11 "TM Holding Rep"
    bool layout16012021 = false;  // Check12 "16012021"
    bool newFormat = false;       // Check6 "New Format"
    bool pool = false;            // Check5 "POOL"
    bool mcx = false;             // Check13 "MCX"
    bool custodian = false;       // Check14 "Custodian"
    bool plgInclude = false;      // Check15 "PLG Include"
    bool serialNo = false;        // Check16 "Serial No Export in Holding"
};

enum class Layout {
    Report,          // the report with price and value, one file per date
    TradingMember,   // the trading-member report, one file for the run
    Layout16012021,  // the 16012021 layout and its no-holding list, for the run
    NewFormat,       // the new-format file and its no-holding list, for the run
    Exchange,        // the NSE, BSE and MSEI files per date
};

// The first ticked of Check10, Check11, Check12, Check6; else the exchange files.
Layout chooseLayout(const HoldingRunOptions& o);

enum class Builder {
    Hesko,    // the firm Hesko's own accounts
    Hold,     // new system, firms Corv and Vandu
    HoldNew,  // new system
    Holding,  // old system
};

// The builder a layout takes for this company and Demat option.
Builder chooseBuilder(const Session& session, const HoldingRunOptions& o, Layout layout);

// The message of the first required setting that is empty ("PRO CODE is Missing", ...);
// nullopt when the builder has what it needs.
std::optional<QString> missingSetting(const HoldingRunOptions& o, Builder builder);

// "ABCDE1234F": what the holding tables and files write for a client without PAN.
inline QString placeholderPan() { return QStringLiteral("ABCDE1234F"); }

}  // namespace holding
}  // namespace tamvex
