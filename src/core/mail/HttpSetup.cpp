#include "core/mail/HttpSetup.h"

#include "core/session/Settings.h"

namespace tamvex {

HttpOptions httpOptions(const Settings& settings)
{
    HttpOptions o;
    bool ok = false;
    const int s = settings.value(QStringLiteral("Http/TimeoutSeconds")).trimmed().toInt(&ok);
    if (ok && s > 0) o.timeoutSeconds = s;
    return o;
}

}  // namespace tamvex
