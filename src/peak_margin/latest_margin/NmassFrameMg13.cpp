// The "NMASS files" area's MG13 file box, its picker and its import (Mg13MarginImport), run
// last by "Import"; and "Update CM Margin After Bill and EPI Posting" (CmMarginUpdate).
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/import/ImportScreenParts.h"
#include "core/screen/DateBoxes.h"
#include "core/session/Session.h"
#include "peak_margin/latest_margin/CmMarginUpdate.h"
#include "peak_margin/latest_margin/CollateralFrames.h"
#include "peak_margin/latest_margin/Mg13MarginImport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"

namespace tamvex::peak {

void NmassFrame::addMg13Parts()
{
    Text18 = named(new QLineEdit, "Text18");
    Command17 = screenButton(QStringLiteral("..."), "Command17");
    // Below the ASMOTM and Response boxes, above the frame's buttons.
    grid_->addWidget(new QLabel(QStringLiteral("MG13 File")), 5, 0);
    grid_->addWidget(Text18, 5, 1, 1, 3);
    grid_->addWidget(Command17, 5, 4);
    connect(Command17, &QPushButton::clicked, this, [this] { pickFile(Text18); });
    Command18 = screenButton(QStringLiteral("Update CM Margin After Bill and EPI Posting"), "Command18");
    grid_->addWidget(Command18, grid_->rowCount(), 1, 1, 4);  // below the frame's buttons
    connect(Command18, &QPushButton::clicked, this, &NmassFrame::Command18_Click);
}

void NmassFrame::importMg13()
{
    importFromBoxes(
        [this](const kit::ImportRequest& request) {
            const NmassImportResult result = importMg13File(session_, request, segment_->currentText());
            if (result.dateRefused)
                date_->setFocus();
            else if (result.status == kit::ImportStatus::FileMissing || result.status == kit::ImportStatus::Refused)
                Text18->setFocus();
        },
        Text18);
}

void NmassFrame::Command18_Click()
{
    if (!Command18->isEnabled() || !kit::allowedToImport(session_, menuKey_, Right::Add)) return;
    kit::HeldButtons held{Command18, import_};
    kit::guarded(session_, [this] {
        // An empty box is no date: its legs add nothing.
        const QDate date = kit::readOptionalDate(session_, *date_, QStringLiteral("Date"));
        const QDate previous = kit::readOptionalDate(session_, *Text19, QStringLiteral("Prev Date"));
        const qint64 written = updateCmMargin(session_, date, previous);
        if (written > 0)
            session_.ui().message(QStringLiteral("Updated Successfully\n%1 CM client margin row(s) written.").arg(written), QStringLiteral("Message"));
        else
            session_.ui().message(QStringLiteral("No CM client margin row of %1 to update: nothing was changed.").arg(date_->text()),
                                  QStringLiteral("Validate"));
    });
}

}  // namespace tamvex::peak
