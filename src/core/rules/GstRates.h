// GST rates in force on a date, from STAXMASTER (rows with FLAG "Y" whose DATEFROM to
// DATETO period, both days included, holds the date).
#pragma once

#include <QString>

namespace tamvex {

class Session;

// The rate in percent of the tax code on the "dd-mm-yyyy" date; 0 when no row is in force
// or its rate is empty. Of overlapping rows the one that starts last wins. DbError when
// the text is no date.
double GetCgstRate(Session& session, const QString& dateText);
double GetSgstRate(Session& session, const QString& dateText);
double GetIgstRate(Session& session, const QString& dateText);
double GetUttRate(Session& session, const QString& dateText);

}  // namespace tamvex
