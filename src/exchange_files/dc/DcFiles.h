// The NSE clearing (DC) files of one settlement: six file types, each loaded into the owner's
// table of the same name, every row carrying the typed settlement number in SETTNO.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/import/ImportFrame.h"
#include "core/schema/OwnTable.h"
#include "platform/db/Db.h"

namespace tamvex {

class Session;

namespace dc {

enum class DcFile { Dcfobg, Dcfundsobg, Dcdebit, Dcfshrt, DcsshrtRd, DcasqrRd };

// The tables the screen keeps (DCFOBG is the back office's, made with its schema).
extern const OwnTable kDcFundsObg;
extern const OwnTable kDcSecObg;  // made with the others; no import writes it
extern const OwnTable kDcDebit;
extern const OwnTable kDcfShrt;
extern const OwnTable kDcsShrtRd;
extern const OwnTable kDcasqrRd;

// Makes sure each of the six tables exists with its layout.
void ensureDcTables(Session& session);

// The file type's table name ("DCSSHRT_RD" for DcsshrtRd).
QString tableOf(DcFile type);
// The file's fields in order, each stored in the column of the same name.
QStringList fieldsOf(DcFile type);

QString invalidFileText();  // "Invalid File Name"
QString settNoMissingText(); // "Settno is Missing"
QString dcImportedText();   // "File Successfully Imported"

struct DcImportRequest {
    DcFile type = DcFile::Dcfobg;
    QString settNo;    // the "NSE SettNo" box
    QString fileName;  // the "File Name" box
    kit::RecordsShown records = {};
};

// Replaces the settlement's rows of the type's table with the file's in one transaction; a
// line that is short or longer than the layout, holds a value that is no number or does not
// fit its column, or lacks its client code refuses the file naming the file and line, and
// nothing is changed; so does a file without a data line ("Validate").
kit::ImportStatus importDcFile(Session& session, const DcImportRequest& request);

// Show: the settlement's rows of the type's table, in the table's column order.
struct DcShowQuery {
    QString sql;
    Binds binds;
};
DcShowQuery dcShowQuery(Session& session, DcFile type, const QString& settNo);

}  // namespace dc
}  // namespace tamvex
