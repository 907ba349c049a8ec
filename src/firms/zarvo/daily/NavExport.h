// The daily NAV export: for every day of a range one file "NAV_<ddmmyyyy>.txt" in the program
// folder (Windows-1252, CRLF, "|" separated), ten sections each closed by 38 "$": the day's cash
// and securities movements, cash balances and holdings as on the day, exposure and span margins,
// trades and trade values, and journal lines, of the F&O (SYSADM), currency (CURR) and commodity
// (COMM) back offices, per client identified by SYSADM.PARTYMST.MAPIN.
//
// Balances and holdings of a range are read once as on its first day and then moved on by each
// later day's rows, so a range costs little more than its first day. Commodity journal lines
// take their segment from EXCHANGE, as every other commodity block does; margin and expiry dates
// that the lines carry as text are written DD-MON-RR.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace tamvex {
class Session;
}

namespace tamvex::zarvo::daily {

struct NavExportOptions {
    QString fromText;  // Text1, dd-mm-yyyy
    QString toText;    // Text3
    QString client;    // Text2: empty for all clients
    bool ignoreTrades = false;  // Check1
};

// The numbers of the file: the mask of `decimals` decimals, trimmed (".5000", "-1234.5000").
QString navNumber(double v, int decimals);

// The lines of each day from..to (both included), in order; `day` receives each day's lines.
void navDays(Session& session, const QDate& from, const QDate& to, const QString& client, bool ignoreTrades,
             const std::function<void(const QDate&, const QStringList&)>& day);

struct NavRun {
    int files = 0;
    QStringList paths;  // the files written, one a day
    QString lastDay;  // the from-date box after the run (dd-mm-yyyy); empty when no day was written
};

// "Export": writes the file of every day, then "Exported Successfully : " and the files (a
// range without a file says so); an empty from date says
// "Date Is Missing" and an unreadable date "Invalid Date" ("Validate"), writing nothing. Throws
// on a database or file error (the files of the days before it stay).
NavRun exportNav(Session& session, const NavExportOptions& options, const std::function<void()>& step = {});

}  // namespace tamvex::zarvo::daily
