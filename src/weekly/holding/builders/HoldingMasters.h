// The client and scrip masters as the holding builders read them: loaded once per run and
// looked up by code, with the client filters of the screen and the security type rule.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "weekly/holding/builders/DatedPositions.h"
#include "weekly/holding/HoldingOptions.h"

namespace tamvex::holding {

struct ClientMaster {
    QString code;      // PAR_CODE
    QString exchCode;  // SHORTNM, else PAR_CODE
    QString name, pan, dpAccountNo;
    bool passes = true;  // within the code range, group and ignore codes of the screen
};

struct ScripMaster {
    QString code, isin, name, symbol;
    QString nodSymbol;     // the scrip's NODFILE symbol (the smallest when there are several)
    bool inNodfile = false;
};

// The client filters of the screen: a code range (when the lowest code is given), a group,
// codes left out. A row without a client master passes only when no filter is given.
struct ClientFilters {
    explicit ClientFilters(const HoldingRunOptions& o);
    bool any() const { return !codeFrom.isEmpty() || !group.isEmpty() || !ignore.isEmpty(); }
    bool passes(const QString& code, const QString& group) const;
    QString codeFrom, codeTo, group;
    QStringList ignore;
};

class HoldingMasters {
public:
    // PARTYMST and SHAREMST (with NODFILE) of the schema the tables name.
    void load(Db& db, const QString& partymst, const QString& sharemst, const QString& nodfile, const ClientFilters& filters);

    // Index (from 0) of the code; -1 when unknown.
    int clientIndex(const QString& code) const { return clientIx_.value(code, -1); }
    int scripIndex(const QString& code) const { return scripIx_.value(code, -1); }
    const ClientMaster& client(int i) const { return clients_[size_t(i)]; }
    const ScripMaster& scrip(int i) const { return scrips_[size_t(i)]; }
    int clientCount() const { return int(clients_.size()); }
    int scripCount() const { return int(scrips_.size()); }
    // Scrips that carry the ISIN.
    QList<int> scripsOfIsin(const QString& isin) const { return byIsin_.values(isin); }

private:
    std::vector<ClientMaster> clients_;
    std::vector<ScripMaster> scrips_;
    QHash<QString, int> clientIx_, scripIx_;
    QMultiHash<QString, int> byIsin_;
};

// "EQ" for an ISIN beginning "INE", "MF" for "INF", "PREF" when characters 10 to 12 are
// "040", otherwise "BOND".
QString securityType(const QString& isin);

// The client of a ledger code: every "M-" and "C-" taken out; for the firm Hesko's new
// system every "M-" becomes "C" first.
QString clientOfLedgerCode(const QString& code, bool hesko);

}  // namespace tamvex::holding
