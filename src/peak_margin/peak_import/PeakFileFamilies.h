// The exchange and clearing margin files of a day, known by their names: which segment and
// level (member or client) a file holds, its snapshot number, the date in its name, and where
// each line keeps its codes and amount. The peak imports and the latest-margin import each
// read a subset of the families, with segment names of their own.
#pragma once

#include <QString>
#include <optional>

namespace tamvex::peak {

enum class Profile {
    PeakCap,       // peak import, capital-market back office
    PeakCom,       // peak import, commodity back office
    LatestMargin,  // latest-margin import
};

// What a file's name says about its lines. Field numbers count from 0; -1 is "not read".
struct FileFamily {
    int family = 0;        // 1..14
    QString segment;
    QString fileType;      // "CM" member-level, "TM" client-level
    int codeField = -1;    // the client code (TM rows); -1: empty
    int tmField = -1;      // the member code from the line, or
    QString tmCode;        // the member code from the name
    int amountField = 0;
    int amountField2 = -1;   // NCDEX: the amount is the sum of two fields' leading numbers
    QString fileNo;          // snapshot number, two characters
    QString nameDate;        // ddmmyyyy the name must carry; empty: no date test
    bool dropFirst = false;  // the first line is a heading
    bool lineDate = false;   // field 0 is the line's date (commodity MCX files)
};

// The member codes that pick files out by name.
struct FamilyCodes {
    QString mcxMember;    // the member code of "MCX_PeakMargin<code>..." files
    bool newPeak = false; // the new peak import: a 27-character NSE cash name is snapshot "06"
};

// The family of a file name under a profile; nullopt for a name of no family (or one that
// has a family's prefix but none of its kinds). Name tests are exact and case-sensitive.
std::optional<FileFamily> fileFamily(const QString& name, Profile profile, const FamilyCodes& codes);

// Characters 1-2 of the last six characters of a name.
QString snapshotNumber(const QString& name);

}  // namespace tamvex::peak
