// Scrip lookup `frmscriphelp` ("Scrip Help"): finds a security of the scrip master by the
// start of its name, ISIN or symbol. A pick leaves the code in s_code, the name in
// V_ShName, the symbol in V_symbol and Scrip, the series in V_Series and the ISIN in v_ISIN.
#pragma once

#include <QString>

#include "core/lookups/LookupDialog.h"
#include "core/lookups/LookupQuery.h"
#include "core/screen/ScreenTypes.h"

namespace tamvex {

enum class ScripSearchOn { Name, Isin, Symbol };

// The opening list: every scrip, by name. Columns: name, code, symbol, series, ISIN,
// no-delivery from, no-delivery to, settlement.
LookupQuery scripOpeningQuery(Session& session);
// The scrips with a code whose name, ISIN or symbol begins with the text (so an empty text
// lists those where that column is set), by name.
LookupQuery scripSearchQuery(Session& session, const QString& text, ScripSearchOn on);

class frmscriphelp : public LookupDialog {
    Q_OBJECT
public:
    explicit frmscriphelp(Session& session, QWidget* parent = nullptr);

    // Results: emptied at every opening, set by a pick.
    QString s_code;
    QString V_ShName;
    QString V_symbol;
    QString Scrip;
    QString V_Series;
    QString v_ISIN;

    QLabel* Label1;
    QLineEdit* Text1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QPushButton* Command1;
    LookupGrid* DataGrid1;

    ScripSearchOn searchOn() const;

public slots:
    void DataGrid1_Click();
    void Command1_Click();

protected:
    void Form_Load() override;

private:
    void fill(const LookupQuery& query);
    void search();
    bool loading_ = false;
};

}  // namespace tamvex
