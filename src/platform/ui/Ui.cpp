#include "platform/ui/Ui.h"

namespace tamvex {

QString applicationTitle() { return QStringLiteral("Tamvex"); }

}  // namespace tamvex
