// The pay-in screen's export buttons: each runs its export on the screen's boxes and tells the
// outcome; a refused box gets the focus.
#pragma once

#include <QString>
#include <optional>

#include "payin/payin_files/PayinFiles.h"

class QWidget;

namespace tamvex {
class Session;
}

namespace tamvex::payin_files {

enum class PayinExport {
    NsdlPayin,       // Command7 "Export(F12)"
    NsdlEarlyPayin,  // Command22 "Early Payin(NSDL)"
    BseEarlyPayin,   // Command21 "BSE Early Payin"
    Csv,             // Command16 "Csv Export"
};

// Runs the export and shows its message. `shownSettNo`: the settlement the screen last showed,
// when it showed one; an export for another one is refused. `screen` holds the boxes by name.
void runPayinExport(Session& session, QWidget* screen, PayinExport which, const PayinBoxes& boxes,
                    const std::optional<QString>& shownSettNo = std::nullopt);

// Command8, beside "Export File Path": the file picker proposing PAYIN_<settlement>.txt; the
// chosen path, or empty.
QString pickExportPath(Session& session, const QString& currentPath, const QString& settNo);

}  // namespace tamvex::payin_files
