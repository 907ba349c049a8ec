#include "postings/auction_rate/AuctionRateScreen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/schema/shared_tables/AuctionRateTable.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Db.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"
#include "postings/PostingsScreenParts.h"

namespace tamvex {

namespace auc_rate_screen {

constexpr int kCode = 1, kName = 2, kScrip = 3, kScripName = 4, kQty = 5, kClRate = 6, kProRate = 7, kFinalRate = 8;

QString menuKey() { return QString::fromLatin1(auction_rate::kAuctionRateMenu); }

}  // namespace auc_rate_screen

Auc_Rate::Auc_Rate(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    auto* top = kit::windowWithRows(this, "Auc_Rate", QStringLiteral("Auction Rate"));
    auto* frame = named(new QGroupBox(QStringLiteral("Vou Payout Posting")), "Frame1");
    top->addWidget(frame);
    Text5 = postings_ui::upperFieldBox("Text5");
    Text1 = postings_ui::fieldBox("Text1");
    Text3 = postings_ui::upperFieldBox("Text3");
    Text2 = postings_ui::upperFieldBox("Text2");
    Text4 = postings_ui::fieldBox("Text4");
    Text6 = postings_ui::upperFieldBox("Text6");
    Text7 = postings_ui::fieldBox("Text7");
    Check1 = named(new QCheckBox(QStringLiteral("Include All")), "Check1");
    auto* g = new QGridLayout(frame);
    kit::addCaptioned(g, 0, 0, "SettNo", Text5);
    kit::addCaptioned(g, 0, 2, "Date", Text1);
    kit::addCaptioned(g, 0, 4, "Code", Text3);
    kit::addCaptioned(g, 1, 0, "Rate Settno", Text2);
    g->addWidget(Text4, 1, 2);
    kit::addCaptioned(g, 1, 3, "Control Code", Text6);
    kit::addCaptioned(g, 2, 0, "Rev Post Date", Text7);
    g->addWidget(Check1, 2, 2);
    auto* buttons = new QHBoxLayout;
    kit::addButtons(buttons, {{Command1, "&Show(F8)", "Command1"},
                              {Command4, "Posting", "Command4"},
                              {Command3, "Rev Posting", "Command3"},
                              {Command2, "Save", "Command2"},
                              {Command5, "&Exit(Esc)", "Command5"}});
    Command1->setShortcut(QKeySequence(Qt::Key_F8));
    g->addLayout(buttons, 3, 0, 1, 6);
    Grid1 = named(new EditGrid, "Grid1");
    Grid1->setCols(auc_rate_screen::kFinalRate + 1);
    Grid1->setRows(1);
    Grid1->setColumnWidth(auc_rate_screen::kScripName, 200);
    top->addWidget(Grid1, 1);
    setTabOrder(Text5, Text1);
    setTabOrder(Text1, Text3);
    setTabOrder(Text3, Text2);
    setTabOrder(Text2, Text4);
    setTabOrder(Text4, Text6);
    setTabOrder(Text6, Text7);
    setTabOrder(Text7, Check1);
    setTabOrder(Check1, Command1);
    resize(1000, 600);

    Text1->setText(QStringLiteral(" "));
    Text6->setText(session_.settings().value(QString::fromLatin1(auction_rate::kControlAcKey)).trimmed().toUpper());
    GridHeader();
    kit::guarded(session_, [this] { ensureTable(session_, kAucRate); });
    connect(Command1, &QPushButton::clicked, this, &Auc_Rate::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Auc_Rate::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Auc_Rate::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Auc_Rate::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Auc_Rate::Command5_Click);
    connect(Check1, &QCheckBox::clicked, this, &Auc_Rate::Check1_Click);
    kit::onLeave(Text5, [this] { Text5_LostFocus(); });
    kit::onLeave(Text7, [this] { Text7_LostFocus(); });
    exitOnEscape(this, [this] { Command5_Click(); });
    Text5->setFocus();
}

auction_rate::ShowOptions Auc_Rate::boxes() const
{
    return {Text5->text().trimmed(), Text3->text().trimmed().toUpper(), Text2->text().trimmed(), Text4->text().trimmed(),
            Check1->isChecked()};
}

auction_rate::PostOptions Auc_Rate::postBoxes() const
{
    return {Text5->text().trimmed(), Text1->text(), Text6->text().trimmed().toUpper(), Text7->text()};
}

void Auc_Rate::GridHeader()
{
    const bool all = Check1->isChecked();
    const QStringList heads = all ? QStringList{"Code", "Name", "Scrip", "Scrip Name", "Payin Qty", "Payout Qty", "Rate"}
                                  : QStringList{"Code", "Name", "Scrip", "Scrip Name", "Qty", "CL Rate", "PRO Rate",
                                                "FINAL Rate"};
    for (int c = 0; c < heads.size(); ++c) Grid1->setCellText(0, auc_rate_screen::kCode + c, heads[c]);
    Grid1->setColumnWidth(auc_rate_screen::kScripName, 200);
    for (int c = auc_rate_screen::kCode; c <= auc_rate_screen::kFinalRate; ++c) Grid1->setColumnLocked(c, c <= auc_rate_screen::kClRate);
}

void Auc_Rate::SHOWDATA()
{
    const auction_rate::ShowOptions o = boxes();
    if (o.settNo.isEmpty()) throw kit::Refusal(QStringLiteral("Settno is Missing"));
    const std::vector<auction_rate::ShortfallLine> lines = auction_rate::showShortfall(session_, o);
    std::vector<QStringList> rows;
    rows.reserve(lines.size());
    for (const auction_rate::ShortfallLine& l : lines) {
        const QString rate = l.rate ? postings_ui::shownAmount(*l.rate) : QString();
        if (o.includeAll)
            rows.push_back({l.code, l.name, l.scrip, l.scripName, postings_ui::shownAmount(l.payin),
                            postings_ui::shownAmount(l.payout), rate});
        else
            rows.push_back({l.code, l.name, l.scrip, l.scripName, postings_ui::shownAmount(l.payin), rate, rate, rate});
    }
    Grid1->setRows(1);
    Grid1->setRows(int(rows.size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i)
        for (int c = 0; c < rows[i].size(); ++c) Grid1->setCellText(int(i) + 1, auc_rate_screen::kCode + c, rows[i][c]);
    // Codes and names as wide as their texts, never narrower than laid out.
    for (int c : {auc_rate_screen::kCode, auc_rate_screen::kName, auc_rate_screen::kScrip, auc_rate_screen::kScripName}) {
        const int laidOut = Grid1->columnWidth(c);
        Grid1->resizeColumnToContents(c);
        if (Grid1->columnWidth(c) < laidOut) Grid1->setColumnWidth(c, laidOut);
    }
    shown_ = o;
}

void Auc_Rate::Command1_Click()
{
    if (!kit::allowedToImport(session_, auc_rate_screen::menuKey(), Right::View)) return;
    kit::guarded(session_, [this] {
        GridHeader();
        SHOWDATA();
    });
}

void Auc_Rate::Command2_Click()
{
    if (Command2->isHidden() || !kit::allowedToImport(session_, auc_rate_screen::menuKey(), Right::Add)) return;
    const QString validate = QStringLiteral("Validate");
    const auction_rate::ShowOptions now = boxes();
    if (now.settNo.isEmpty()) return session_.ui().message(QStringLiteral("Settno is Missing"), validate);
    if (!shown_ || shown_->settNo != now.settNo || shown_->code != now.code || shown_->includeAll)
        return session_.ui().message(QStringLiteral("Press Show for this SettNo and Code before Save"), validate);
    auction_rate::SaveOptions save{shown_->settNo, shown_->code, {}};
    for (int r = 1; r < Grid1->rows(); ++r)
        save.rows.push_back({Grid1->cellText(r, auc_rate_screen::kCode), Grid1->cellText(r, auc_rate_screen::kScrip), Grid1->cellText(r, auc_rate_screen::kQty),
                             Grid1->cellText(r, auc_rate_screen::kClRate), Grid1->cellText(r, auc_rate_screen::kProRate), Grid1->cellText(r, auc_rate_screen::kFinalRate)});
    kit::guarded(session_, [&] {
        if (save.rows.empty()) {
            // Nothing short any more: the Save clears the settlement's saved rates, which the
            // provision posting would otherwise still post.
            const qint64 saved = auction_rate::otherClientsWithRates(session_, save.settNo, {});
            if (saved == 0)
                return session_.ui().message(
                    QStringLiteral("The grid shows no client of this settlement and it has no saved rates: nothing was changed."), validate);
            if (session_.ui().question(QStringLiteral("Save clears the saved rates of %1 client(s) of %2?").arg(saved).arg(save.settNo),
                                       QStringLiteral("Confirm")) != Answer::Yes)
                return session_.ui().message(QStringLiteral("Nothing was saved."), QStringLiteral("Message"));
            kit::HeldButtons held{Command2, Command4, Command3};
            auction_rate::saveRates(session_, save);
            return session_.ui().message(
                QStringLiteral("Successfully Update: the saved rates of %1 client(s) of %2 cleared").arg(saved).arg(save.settNo),
                QStringLiteral("Message"));
        }
        if (!save.code.isEmpty()) {
            const qint64 others = auction_rate::otherClientsWithRates(session_, save.settNo, save.code);
            if (others > 0 &&
                session_.ui().question(QStringLiteral("Save keeps only the rates of %1 for settlement %2: the saved rates of %3 "
                                                      "other client(s) will be removed. Save?")
                                           .arg(save.code.toUpper(), save.settNo)
                                           .arg(others),
                                       QStringLiteral("Confirm")) != Answer::Yes)
                return session_.ui().message(QStringLiteral("Nothing was saved."), QStringLiteral("Message"));
        }
        kit::HeldButtons held{Command2, Command4, Command3};
        const qint64 stored = auction_rate::saveRates(session_, save);
        Grid1->markSaved();
        session_.ui().message(QStringLiteral("Successfully Update: %1 rate row(s) saved").arg(stored), QStringLiteral("Message"));
    });
}

void Auc_Rate::runPosting(const std::function<qint64(bool*)>& post)
{
    bool deleted = false;
    qint64 pairs = 0;
    try {
        kit::HeldButtons held{Command2, Command4, Command3};
        pairs = post(&deleted);
    } catch (const std::exception& e) {
        return session_.ui().message(QString::fromUtf8(e.what()) + QStringLiteral(" at Line No:") +
                                         (deleted ? QStringLiteral("1") : QString()) + QLatin1Char(':'),
                                     QStringLiteral("Error"), Icon::Critical);
    }
    if (pairs == 0)  // no pair written, no number drawn
        return session_.ui().message(QStringLiteral("No auction amount of this settlement to post: nothing was posted."),
                                     QStringLiteral("Validate"));
    session_.ui().message(QStringLiteral("Posted Successfully: %1 pair(s) of legs posted").arg(pairs), QStringLiteral("Message"));
}

void Auc_Rate::POST()
{
    runPosting([this](bool* deleted) { return auction_rate::postProvision(session_, postBoxes(), deleted); });
}

void Auc_Rate::Command4_Click()
{
    if (Command4->isHidden() || !kit::allowedToImport(session_, auc_rate_screen::menuKey(), Right::Add)) return;
    if (const std::optional<QString> no = auction_rate::postRefusal(session_, postBoxes()))
        return session_.ui().message(*no, QStringLiteral("Validate"));
    POST();
}

void Auc_Rate::Command3_Click()
{
    if (!kit::allowedToImport(session_, auc_rate_screen::menuKey(), Right::Add)) return;
    const auction_rate::PostOptions o = postBoxes();
    if (const std::optional<QString> no = auction_rate::reversalRefusal(session_, o))
        return session_.ui().message(*no, QStringLiteral("Validate"));
    runPosting([this, &o](bool* deleted) { return auction_rate::postReversal(session_, o, deleted); });
}

void Auc_Rate::Command5_Click() { close(); }

void Auc_Rate::Check1_Click()
{
    Command2->setVisible(!Check1->isChecked());
    Command4->setVisible(!Check1->isChecked());
}

void Auc_Rate::Text5_LostFocus()
{
    kit::guarded(session_, [this] {
        const auction_rate::SettlementDates d = auction_rate::settlementLookup(session_, Text5->text());
        if (d.payInDate) Text1->setText(*d.payInDate);
        if (d.rateSettNo) Text2->setText(*d.rateSettNo);
        if (d.clgSettNo) Text4->setText(*d.clgSettNo);
    });
}

void Auc_Rate::Text7_LostFocus() { ValidateDateTextBox(session_, *Text7); }

QWidget* openAucRate(Session& session, QWidget* parent)
{
    return kit::openNew<Auc_Rate>(session, parent, auction_rate::kAuctionRateMenu);
}

}  // namespace tamvex
