#include "peak_margin/peak_import/PeakTables.h"

#include "core/session/Session.h"
#include "core/session/Settings.h"

namespace tamvex::peak {

const OwnTable kPeakMax{"PEAK_MAX",
                        "WDATE DATE, CODE VARCHAR2(20), PEAK NUMBER, FILENAME VARCHAR2(50), SEGMENT VARCHAR2(20),"
                        " TMCODE VARCHAR2(20), BACKOFF_CODE VARCHAR2(20), FILENO VARCHAR2(20), FILETYPE VARCHAR2(20)",
                        {{"PEAK_MAX_IX1", "WDATE, CODE"}},
                        "Max Peak Import"};

QString firmSetting(Session& session, const char* key)
{
    return session.settings().value(QLatin1String(key)).trimmed();
}

}  // namespace tamvex::peak
