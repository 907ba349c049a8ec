#include "movement/batch_creation/DuplicateList.h"

#include <QDir>

#include "core/session/Session.h"
#include "platform/ui/Ui.h"

namespace tamvex::movement {

bool tellDuplicates(Session& session, const DuplicateCheck& dup)
{
    if (!dup.found()) return false;
    session.ui().message(QStringLiteral("Duplicate Record Found. Please Check Log Report"), QString(), Icon::Information);
    session.ui().message(QStringLiteral("%1\n\n%2").arg(QDir::toNativeSeparators(dup.path), dup.lines.join(QLatin1Char('\n'))),
                         QString::fromLatin1(kDuplicateList), Icon::Information);
    return true;
}

}  // namespace tamvex::movement
