#include "margin/MarginMessages.h"

#include "core/session/Session.h"
#include "platform/ui/Ui.h"

namespace tamvex::margin {

void validateMessage(Session& session, const QString& text)
{
    session.ui().message(text, QStringLiteral("Validate"), Icon::Information);
}

}  // namespace tamvex::margin
