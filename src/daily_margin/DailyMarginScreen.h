// "Margin Detail" (MARGIN_CALC_N): the daily margin Calc of a date and its listings. The
// work is in DailyMarginDates, DailyMarginRun and DailyMarginListings. The earlier form of the
// screen (MARGIN_CALC, the main menu's entry) is the same window with its own SETTNO, file
// names, Calc and listing, whose menu "MARGIN Calc" opens the current one.
#pragma once

#include <QString>
#include <QTime>
#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"
#include "daily_margin/calc/DailyMarginOptions.h"
#include "platform/db/Db.h"

namespace tamvex::dmargin {

// The main menu's "Margin Calculation" opens the earlier screen; its "MARGIN Calc" opens the
// current one under the same entry's rights.
inline constexpr const char* kDailyMarginMenu = "frmmargcalc";

class DailyMarginScreen : public QWidget {
    Q_OBJECT
public:
    DailyMarginScreen(Session& session, QString menuKey, QWidget* parent = nullptr, bool earlier = false);

    // What "Calc" would run with now, the boxes read as a run reads them.
    DailyMarginOptions calcOptions() const;
    // The Date as a run reads it: "Margin Date is Missing!" when empty.
    QDate marginDate() const;

public slots:
    void mr_cal_Click();  // the earlier screen's menu "MARGIN Calc"
    void Text1_LostFocus();
    void Combo1_Click();
    void Command1_Click();  // Calc
    void Command2_Click();  // Show
    void Command3_Click();  // Exit(Esc)
    void Command4_Click();  // the grid's Export
    // The frame "Export" (DailyMarginExportFrame.cpp).
    void Command5_Click();  // Export(HTML)
    void Command6_Click();  // View
    void Command7_Click();  // Export: the exchange's reporting file

private:
    void buildControls();
    QWidget* exportFrame();  // "Exchange", "Export File" and the three buttons
    QString exportFileShown(const QString& name) const;
    void Form_Load();
    void BAL_SHOW();
    // The margin deposits of the Date, or a refusal naming the day; with the right to
    // calculate, Calc builds them first when the user agrees.
    void requireMarginDay(const QDate& day);
    void fill(const QString& sql, const Binds& binds);

    Session& session_;
    QString menuKey_;
    bool earlier_ = false;  // MARGIN_CALC
    QString mProClient;
    std::optional<QString> shownDate_;

    QLineEdit *Text1 = nullptr, *Text9 = nullptr, *Text2 = nullptr, *Text6 = nullptr, *Text3 = nullptr, *Text4 = nullptr,
              *Text5 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr;
    QPushButton *Command5 = nullptr, *Command6 = nullptr, *Command7 = nullptr;
    ReportGrid* Grid1 = nullptr;
};

// The window, opened once; nullptr when the user lacks the view right on `menuKey`.
QWidget* openDailyMargin(Session& session, const QString& menuKey, QWidget* parent);
// The earlier screen, on the main menu's "Margin Calculation".
QWidget* openEarlierMargin(Session& session, QWidget* parent);

// The default reporting file name of an exchange for the date box's text; nullopt leaves
// "Export File" as it is ("BCOM"). The NCDEX name takes the member id and the time.
std::optional<QString> defaultExportFile(const QString& exchange, const QString& dateText, const QString& memberId,
                                         const QTime& now);
// The earlier screen's: NCDEX without the time, NCOM left as it is.
std::optional<QString> earlierExportFile(const QString& exchange, const QString& dateText, const QString& memberId);

}  // namespace tamvex::dmargin
