#include "daily_collateral/DailyCollateralScreenParts.h"

#include <QLineEdit>

#include "core/import/ImportSamples.h"
#include "core/import/ImportScreenParts.h"

namespace tamvex::daily {

void browseImportFile(Session& session, QLineEdit* box)
{
    const QString path = session.ui().openFile(QString::fromLatin1(kit::kImportDialogTitle), kit::importDialogFolder(session),
                                               QString::fromLatin1(kit::kImportDialogFilter));
    if (!path.isEmpty()) box->setText(path);
}

}  // namespace tamvex::daily
