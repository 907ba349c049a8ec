// The MTF statement screen "MTF REPORT": a date and a client (empty: every client); View
// shows the statement in the report window, Export writes it as MTF.pdf in the program
// folder. "Summary" chooses the one-line-per-client layout.
#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

class Report;

namespace gains {
struct MtfStatementOptions;
}

class MTFREPORT : public QWidget {
    Q_OBJECT
public:
    explicit MTFREPORT(Session& session, QWidget* parent = nullptr);
    ~MTFREPORT() override;

    // The report of the last build.
    const Report* currentReport() const { return report_.get(); }

public slots:
    void Command1_Click();  // F3: client lookup
    void Command5_Click();  // View
    void Command6_Click();  // Export
    void Command4_Click();  // Exit(Esc)
    void Text1_LostFocus();

public:
    // Builds the statement of the boxes into the report; false when the date is refused or
    // the statement has no line (the user was told).
    bool COL_SEC();
    // COL_SEC, then the PDF file; false when nothing was written.
    bool MTFExport(const QString& = {});

private:
    std::optional<gains::MtfStatementOptions> options();

    Session& session_;
    std::unique_ptr<Report> report_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton *Command1 = nullptr, *Command5 = nullptr, *Command6 = nullptr, *Command4 = nullptr;
};

extern const char* const kMtfReportKey;  // "mtfrpt"
void registerMtfReportScreen(MenuRegistry& registry);

}  // namespace tamvex
