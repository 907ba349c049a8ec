// The "NMASS files" area's MG13 file box: its picker and its import (Mg13MarginImport), run
// last by "Import".
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "peak_margin/CollateralFrames.h"
#include "peak_margin/Mg13MarginImport.h"
#include "platform/ui/InputHelpers.h"

namespace tamvex::peak {

void NmassFrame::addMg13Parts()
{
    Text18 = named(new QLineEdit, "Text18");
    Command17 = named(new QPushButton(QStringLiteral("...")), "Command17");
    Command17->setAutoDefault(false);
    const int row = grid_->rowCount();
    grid_->addWidget(new QLabel(QStringLiteral("MG13 File")), row, 0);
    grid_->addWidget(Text18, row, 1, 1, 3);
    grid_->addWidget(Command17, row, 4);
    connect(Command17, &QPushButton::clicked, this, [this] { pickFile(Text18); });
}

void NmassFrame::importMg13()
{
    importFromBoxes(
        [this](const ImportRequest& request) {
            const NmassImportResult result = importMg13File(session_, request, segment_->currentText());
            if (result.dateRefused)
                date_->setFocus();
            else if (result.status == ImportStatus::FileMissing || result.status == ImportStatus::Refused)
                Text18->setFocus();
        },
        Text18);
}

}  // namespace tamvex::peak
