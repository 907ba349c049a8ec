// The "NMASS files" area's ASMOTM and Response file boxes with their pickers, and their imports
// (AsmOtmImport, CollateralResponseImport), run by "Import" after the client margin file.
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "peak_margin/latest_margin/AsmOtmImport.h"
#include "peak_margin/latest_margin/CollateralFrames.h"
#include "peak_margin/latest_margin/CollateralResponseImport.h"
#include "platform/ui/InputHelpers.h"

namespace tamvex::peak {

namespace {

// The box's focus after a run that stopped on it.
void focusStopped(const NmassImportResult& result, QLineEdit* date, QLineEdit* file)
{
    if (result.dateRefused)
        date->setFocus();
    else if (result.status == kit::ImportStatus::FileMissing || result.status == kit::ImportStatus::Refused)
        file->setFocus();
}

}  // namespace

void NmassFrame::addResponseParts()
{
    const auto box = [this](const QString& label, const char* name, const char* picker, QPushButton*& button, int row) {
        QLineEdit* file = named(new QLineEdit, name);
        button = screenButton(QStringLiteral("..."), picker);
        grid_->addWidget(new QLabel(label), row, 0);
        grid_->addWidget(file, row, 1, 1, 3);
        grid_->addWidget(button, row, 4);
        connect(button, &QPushButton::clicked, this, [this, file] { pickFile(file); });
        return file;
    };
    Text16 = box(QStringLiteral("ASMOTM File"), "Text16", "Command15", Command15, 3);
    Text17 = box(QStringLiteral("Response File"), "Text17", "Command16", Command16, 4);
}

void NmassFrame::importAsmOtm()
{
    importFromBoxes([this](const kit::ImportRequest& request) { focusStopped(importAsmOtmMargin(session_, request), date_, Text16); }, Text16);
}

void NmassFrame::importResponse()
{
    importFromBoxes([this](const kit::ImportRequest& request) { focusStopped(importCollateralResponse(session_, request), date_, Text17); },
                    Text17);
}

}  // namespace tamvex::peak
