// The back-office party code of each imported peak row, found pass by pass in the member and
// party masters; the first pass that finds one gives it. The masters are read once per run and
// each row gets its code as it is written. A master that holds two rows for a key that a row
// looks up stops the run (DbError naming it), on both engines alike, so that the caller's
// transaction leaves nothing of the run.
//
// Capital market: (1, firms "VAND*") currency rows by the currency back office's NSE member
// map; (2) NSE member rows by the cash code of the "N" member map; (3) the member map of the
// row's segment; (4) the party whose CP code is the member code; (5) the party whose short
// name ("Short") or code ("Actual") is the row's code.
// Commodity: (1) the member map of the segment; (2) the exchange code of the party's settings;
// (3) the party code itself; (4) "*OWN*" rows of the firm's member code and (5) rows whose code
// and member code are the own-account member code get the own-account party.
// Latest margin: passes 1-4 with the segments "CD" and "CM"; then the client-group party
// (GROUPLEVEL1 "Sun...") by short name and then party code (firms "HES*"), or by short name or
// the code of a party without one (other firms); last, rows whose code begins with "PRO" get
// the PRO code whatever an earlier pass gave (an empty PRO code: none).
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>

namespace tamvex {
class Session;
}

namespace tamvex::peak {

enum class PartyBasis {
    Short,   // the file's client code is a party's short name
    Actual,  // the file's client code is the party code
};

struct MappingOptions {
    bool commodity = false;
    PartyBasis lastPass = PartyBasis::Short;  // capital market only
    bool latest = false;                      // the latest-margin passes
    QString proCode;                          // latest margin: the firm's own-account code
};

class PeakCodeMapper {
public:
    PeakCodeMapper(Session& session, const MappingOptions& options);
    ~PeakCodeMapper();
    PeakCodeMapper(const PeakCodeMapper&) = delete;
    PeakCodeMapper& operator=(const PeakCodeMapper&) = delete;

    // The party code of a row (null when no pass finds one). DbError when the key it looks up
    // has two master rows.
    QVariant code(const QString& segment, const QString& fileType, const QString& code, const QString& tmCode) const;

private:
    struct Masters;
    std::unique_ptr<Masters> m_;
    MappingOptions o_;
    bool vandu_ = false;
    bool hesko_ = false;
    QString ownParty_, ownTm_, ownMember_;
};

}  // namespace tamvex::peak
