// The client stock pledge statement of an as-on date: the build fills the pledged stock and
// the balances, then one query gives each client's lines (holding, pledged part, valuation,
// balance and borrowing figure) for the report; the PDF export writes one file per client.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

namespace tamvex {

class Report;
class Session;

namespace pledge {

class ListedClients;

struct StatementOptions {
    QDate asOn;
    QString asOnText;   // the As On Date box, dd-mm-yyyy (the report's TDATE)
    QDate rateDate;
    QString clients;    // Client box
    bool includeL = false, qxpl = false, tvn = false;
    QString pledgeeDetail;  // "Detail of Pledgee"
    QString pledgeCodes;    // "Pledge Code"
    QString limit;          // "Limit"
};

// The numbers the screen computes for a build.
struct StatementFactors {
    double pledgeCodeBalance = 0;  // PledgeCodeBalance
    double borrowing = 0;          // Limit / PledgeCodeBalance / 100, 0 when the balance is 0
    bool vandu = false;            // BORROW is half the pledged value whatever the Limit
    bool apportioned = false;      // Hesko and Brenik: PLGVALUE x apportioning factor
    double apportion = 0;          // that factor, for the build's clients together
};

// The Rate Date for an as-on date: the latest F&O margin file date (FOMARGIN) before it,
// else the as-on date itself.
QDate statementRateDate(Session& session, const QDate& asOn);

// The borrowing factor of a Limit text (its leading number) and a pledge account balance.
double borrowingFactor(const QString& limit, double pledgeCodeBalance);
// The apportioning factor: the balance as a percentage of the pledged value, rounded to 2
// decimals with halves to the even digit, at most 100, divided by 100; 0 when nothing is pledged.
double apportioningFactor(double pledgeCodeBalance, double totalPledged);

// The statement's columns, as the report receives them.
const QStringList& statementFields();

// The lines of one client (or of every client, in client order) as the report receives them.
using StatementLines = std::vector<QVariantList>;

// pledgeshow: replaces the date's stock and balance rows of the Client box's clients (one
// transaction, locked per date), then reads the statement lines.
StatementLines pledgeshow(Session& session, const StatementOptions& o, StatementFactors* factors = nullptr);

// The statement report over lines (Pledge_rpt): a page per client.
std::unique_ptr<Report> statementReport(Session& session, const StatementOptions& o, StatementLines lines);
// pledgeshow's lines read straight into the statement report, never held as lines: the Show
// of every client.
std::unique_ptr<Report> pledgeshowReport(Session& session, const StatementOptions& o, StatementFactors* factors = nullptr);

// The printer of the statement report: the setting "Printers/Pledge Report" (empty: the
// system's default printer).
QString statementPrinter(Session& session);

// The folder of an as-on date's statement files under the program folder (ddMMyyyy).
QString statementFolder(Session& session, const QDate& asOn);
// PLEDGE_<DDMMYYYY>_<client>.pdf
QString statementFileName(const QDate& asOn, const QString& client);

// Export: the Client box's clients (every statement client when it is empty) are built once
// together and written one PDF file per client with statement lines into the date's folder.
// `progress` hears each client written. The files written.
QStringList exportStatements(Session& session, const StatementOptions& o,
                             const std::function<void(const QString&)>& progress = {});

}  // namespace pledge
}  // namespace tamvex
