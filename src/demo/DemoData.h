// A believable small broking firm for a new data source: the inputs of its back office only
// (parameters, stations, branches, clients with their linked accounts, the money and
// securities ledgers of the financial year up to the last trading day before the day it is
// made, bills, settlements, holidays, rates, daily margins, deposits, collateral, pledges,
// registrations, the commodity back office and the firm's NSDL depository, linked in
// SYSTEM.DBMAST). The same options always give the same data.
#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace tamvex {
class Db;

struct DemoOptions {
    QString owner = QStringLiteral("SYSADM");
    int clients = 300;
    qint64 ledgerRows = 20000;   // PARTYTRN rows (pairs of two)
    quint64 seed = 20260401;
    QDate today;                 // the day the firm is made (DemoCalendar); invalid: the system date
    std::function<void(const QString&)> progress;  // a line per step, when set
};

struct DemoSummary {
    qint64 clients = 0;      // client accounts
    qint64 accounts = 0;     // every PARTYMST row
    qint64 ledgerRows = 0;   // PARTYTRN
    qint64 dematRows = 0;    // DEMATLGR
    qint64 settlements = 0;  // SETTFILE
    qint64 rates = 0;        // RATEFILE + CLGRATE
    qint64 margins = 0;      // FOMARGIN (derivatives)
    qint64 bills = 0;        // DELV100 + FOBILL (+ COBILL of the commodity back office)
    qint64 otherRows = 0;    // commodity margins, deposits, client lists, collateral, depository, ...
    QDate lastDay;           // the last trading day of the data
    bool commodityBackOffice = false;  // this demo filled the commodity back office
};

// Creates the back-office schema when missing and fills it, in one transaction. Throws
// DbError when the owner's client master already holds rows.
DemoSummary createDemoData(Db& db, const DemoOptions& options = {});

}  // namespace tamvex
