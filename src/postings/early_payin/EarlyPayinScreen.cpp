#include "postings/early_payin/EarlyPayinScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportSamples.h"
#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/schema/OwnTable.h"
#include "core/schema/shared_tables/SecuritiesTables.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/Refusal.h"
#include "core/session/Session.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "postings/PostingsScreenParts.h"
#include "postings/early_payin/EarlyPayinPosting.h"
#include "postings/early_payin/EarlyPayinSettings.h"
#include "postings/early_payin/EarlyPayinValue.h"
#include "postings/early_payin/import/EarlyPayinImport.h"

namespace tamvex::early_payin {

namespace {
QString epiMenuKey() { return QString::fromLatin1(kEarlyPayinMenu); }
}  // namespace

Early_Payin::Early_Payin(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    auto* top = kit::windowWithRows(this, "Early_Payin", QStringLiteral("Early Payin Posting"));
    auto* upper = new QHBoxLayout;

    auto* frame2 = named(new QGroupBox(QStringLiteral("Early Payin Posting")), "Frame2");
    auto* g = new QGridLayout(frame2);
    const auto box = postings_ui::entryBox;
    Text1 = box("Text1", 10);
    Text2 = box("Text2", 20);
    upperCaseInput(Text2);
    Text7 = box("Text7", 10);
    Text3 = box("Text3", 15);
    upperCaseInput(Text3);
    Text4 = box("Text4", 10);
    Text4->setReadOnly(true);
    Text4->setEnabled(false);
    Check6 = named(new QCheckBox(QStringLiteral("BLOCK")), "Check6");
    Check5 = named(new QCheckBox(QStringLiteral("Scrolldate")), "Check5");
    int row = 0;
    for (auto [label, w] : {std::pair<const char*, QLineEdit*>{"Credit Date", Text1}, {"SettNo", Text2}, {"Next Date", Text7},
                            {"Control Code", Text3}, {"Payout Date", Text4}}) {
        g->addWidget(new QLabel(QString::fromLatin1(label)), row, 0);
        g->addWidget(w, row++, 1);
    }
    g->addWidget(Check6, row, 0);
    g->addWidget(Check5, row++, 1);
    Command4 = screenButton(QStringLiteral("Posting"), "Command4");
    Command5 = screenButton(QStringLiteral("&Exit(Esc)"), "Command5");
    g->addWidget(Command4, row, 0);
    g->addWidget(Command5, row++, 1);
    upper->addWidget(frame2);

    auto* side = new QVBoxLayout;
    auto* frame3 = named(new QGroupBox(QStringLiteral("Delete")), "Frame3");
    auto* d = new QGridLayout(frame3);
    Text6 = box("Text6", 30);
    Text6->setEchoMode(QLineEdit::Password);
    Check3 = named(new QCheckBox(QStringLiteral("Delete ")), "Check3");
    Check3->setEnabled(false);
    kit::addCaptioned(d, 0, 0, "Pwd", Text6);
    d->addWidget(Check3, 1, 1);
    side->addWidget(frame3);

    auto* frame1 = named(new QGroupBox(QStringLiteral("Manual File Import")), "Frame1");
    auto* f = new QGridLayout(frame1);
    Check2 = named(new QCheckBox(QStringLiteral("File Import")), "Check2");
    Check4 = named(new QCheckBox(QStringLiteral("EDIS")), "Check4");
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->addItems({QStringLiteral("NSE"), QStringLiteral("BSE")});
    Text5 = named(new QLineEdit, "Text5");
    Text5->setEnabled(false);
    Dir1 = named(new QLineEdit, "Dir1");
    Dir1->setReadOnly(true);
    Drive1 = screenButton(QStringLiteral("..."), "Drive1");
    Drive1->setToolTip(QStringLiteral("Data Folder"));
    file1 = named(new QListWidget, "file1");
    file1->setSelectionMode(QAbstractItemView::NoSelection);
    Command6 = screenButton(QStringLiteral("Import"), "Command6");
    f->addWidget(Check2, 0, 0);
    f->addWidget(Check4, 0, 1);
    kit::addCaptioned(f, 1, 0, "Exch", Combo1);
    f->addWidget(new QLabel(QStringLiteral("Data Folder")), 2, 0);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(Dir1, 1);
    folderRow->addWidget(Drive1);
    f->addLayout(folderRow, 2, 1);
    f->addWidget(file1, 3, 0, 1, 2);
    kit::addCaptioned(f, 4, 0, "File Imp", Text5);
    f->addWidget(Command6, 5, 1);
    side->addWidget(frame1);
    upper->addLayout(side);
    top->addLayout(upper);

    auto* showRow = new QHBoxLayout;
    Check1 = named(new QCheckBox(QStringLiteral("ScripWise Detail")), "Check1");
    Command1 = screenButton(QStringLiteral("Show"), "Command1");
    showRow->addWidget(Check1);
    showRow->addWidget(Command1);
    showRow->addStretch();
    top->addLayout(showRow);
    Grid1 = kit::addGrid(top);

    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Command4);
    setTabOrder(Command4, Command5);

    postings_ui::checkDateOnLeave(session_, Text1);
    postings_ui::checkDateOnLeave(session_, Text7);
    kit::onLeave(Text2, [this] { kit::guarded(session_, [this] { Text2_LostFocus(); }); });
    kit::onLeave(Text6, [this] { Text6_LostFocus(); });
    connect(Command1, &QPushButton::clicked, this, &Early_Payin::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &Early_Payin::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Early_Payin::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Early_Payin::Command6_Click);
    connect(Drive1, &QPushButton::clicked, this, &Early_Payin::Drive1_Click);
    exitOnEscape(this, [this] { Command5_Click(); });
    kit::guarded(session_, [this] { Form_Load(); });
}

void Early_Payin::Form_Load()
{
    Combo1->setCurrentIndex(0);
    Check6->setChecked(true);
    Check4->setChecked(session_.companyLike(QStringLiteral("JAX")));
    showFolder(earlyPayinStartFolder(session_));
    const ScreenSettings s = loadScreenSettings(session_);
    if (!s.found) return;
    clientSrt_ = s.clientSrt;
    Check2->setChecked(s.fileImport);
    Text3->setText(s.controlCode);
    Check5->setChecked(s.scrollDate);
}

void Early_Payin::Text2_LostFocus()
{
    const SettlementDates d = lookUpSettlement(session_, Text2->text());
    Text4->setText(d.payoutDate);
    periodFrom_ = d.periodFrom;
    Text7->setText(d.nextDate);
}

void Early_Payin::Text6_LostFocus()
{
    if (deletePasswordMatches(session_, Text6->text())) {
        Check3->setEnabled(true);
    } else if (!Text6->text().isEmpty() && !deletePasswordSet(session_)) {
        session_.ui().message(QStringLiteral("The early pay-in delete password is not set (setting %1).")
                                  .arg(QString::fromLatin1(kDeletePasswordKey)),
                              QStringLiteral("Validate"));
    }
}

PostingRun Early_Payin::run() const
{
    PostingRun r;
    r.creditDate = Text1->text();
    r.settNo = Text2->text();
    r.controlCode = Text3->text();
    r.payoutDate = Text4->text();
    r.nextDate = Text7->text();
    r.block = Check6->isChecked();
    r.edis = Check4->isChecked();
    r.scrollDate = Check5->isChecked();
    r.fileImport = Check2->isChecked();
    return r;
}

void Early_Payin::Command1_Click()
{
    if (!kit::allowedToImport(session_, epiMenuKey(), Right::View)) return;
    kit::HeldButtons held{Command1, Command4};
    kit::guarded(session_, [this] {
        for (const auto& [box, caption] : {std::pair{Text1, "Credit Date"}, std::pair{Text2, "SettNo"}}) {
            if (box->text().trimmed().isEmpty()) {
                box->setFocus();
                throw kit::Refusal(QStringLiteral("%1 is empty: enter the settlement's credit date and number, then press Show")
                                       .arg(QLatin1String(caption)));
            }
        }
        ValueOptions o;
        o.settNo = Text2->text();
        o.creditDate = Text1->text();
        o.scrollDate = Check5->isChecked();
        o.scripWise = Check1->isChecked();
        o.fileImport = Check2->isChecked();
        if (o.fileImport) ensureTable(session_, kEarlyPayin);
        const ValueQuery q = Check6->isChecked() ? SHOW_BLOCK(session_, o) : SHOW_PELKO(session_, o);
        Result rs = session_.db().query(q.sql, q.binds);
        FillGridFromRecordset(rs, *Grid1);
        Grid1->autoFitColumns(1, Grid1->cols() - 1);
        Grid1->refresh();
        if (Grid1->rows() <= 1) {
            // Where the early pay-in of a settlement comes from, for the user to choose.
            const QString where = Check6->isChecked()
                                      ? QStringLiteral("BLOCK lists the depository's blocked deliveries (EDIS, CUSA, DP89); untick it for"
                                                       " the exchange's early pay-in.")
                                      : o.fileImport ? QStringLiteral("With File Import ticked the rows come from the exchange's files:"
                                                                      " press Import to read them first.")
                                                     : QStringLiteral("Tick File Import and press Import to read the exchange's files.");
            session_.ui().message(QStringLiteral("No early pay-in found for settlement %1 and credit date %2.\n%3")
                                      .arg(o.settNo.trimmed(), o.creditDate, where),
                                  QStringLiteral("Message"), Icon::Information);
        }
    });
}

void Early_Payin::report(const PostResult& result)
{
    switch (result.outcome) {
    case PostOutcome::Posted:
        session_.ui().message(QStringLiteral("Posted Successfully\n%1 client(s), %2 voucher pair(s) posted.").arg(result.clients).arg(result.pairs),
                              QStringLiteral("Message"));
        break;
    case PostOutcome::AlreadyPosted: session_.ui().message(QStringLiteral("Already Posted"), QStringLiteral("Validate")); break;
    case PostOutcome::NothingToPost:
        session_.ui().message(QStringLiteral("No client of the run has an early pay-in amount: nothing was posted."),
                              QStringLiteral("Validate"));
        break;
    }
}

void Early_Payin::POST()
{
    Check1->setChecked(false);
    const PostingRun r = run();
    if (r.fileImport) ensureTable(session_, kEarlyPayin);
    report(early_payin::POST(session_, r));
}

void Early_Payin::POST_NEW()
{
    Check1->setChecked(false);
    const PostingRun r = run();
    if (r.fileImport) ensureTable(session_, kEarlyPayin);
    report(early_payin::POST_NEW(session_, r));
}

void Early_Payin::Command4_Click()
{
    const bool deleting = Check3->isEnabled() && Check3->isChecked();
    if (!kit::allowedToImport(session_, epiMenuKey(), deleting ? Right::Delete : Right::Add)) return;
    if (const std::optional<QString> no = postingRefusal(run(), deleting)) {
        session_.ui().message(*no, QStringLiteral("Validate"));
        return;
    }
    kit::HeldButtons held{Command1, Command4};
    kit::guarded(session_, [this, deleting] {
        if (deleting) {
            const qint64 rows = deleteEarlyPayinRun(session_, Text2->text(), Text1->text());
            if (rows > 0)
                session_.ui().message(QStringLiteral("Successfully Deleted\n%1 ledger row(s) of the run deleted.").arg(rows), QStringLiteral("Message"));
            else
                session_.ui().message(QStringLiteral("The run of settlement %1 and credit date %2 has no posting: nothing was deleted.")
                                          .arg(Text2->text().trimmed(), Text1->text()),
                                      QStringLiteral("Validate"));
        } else if (Check4->isChecked()) {
            POST_NEW();
        } else {
            POST();
        }
    });
}

void Early_Payin::Command5_Click() { close(); }

void Early_Payin::showFolder(const QString& folder)
{
    Dir1->setText(QDir::toNativeSeparators(folder));
    Text5->setText(Dir1->text());
    file1->clear();
    // The files the import reads, in its order.
    file1->addItems(QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void Early_Payin::Drive1_Click()
{
    const QString folder = session_.ui().folder(QStringLiteral("Data Folder"), QDir::fromNativeSeparators(Dir1->text()));
    if (!folder.isEmpty()) showFolder(folder);
}

void Early_Payin::Command6_Click()
{
    if (!kit::allowedToImport(session_, epiMenuKey(), Right::Add)) return;
    kit::HeldButtons held{Command6, Command1, Command4, Drive1};
    kit::guarded(session_, [this] {
        earlypayin::ImportOptions o;
        o.fileImport = Check2->isChecked();
        o.edis = Check4->isChecked();
        o.exchange = Combo1->currentText();
        o.settNo = Text2->text();
        o.creditDateText = Text1->text();
        o.clientOption = clientSrt_;
        o.folder = QDir::fromNativeSeparators(Dir1->text());
        QPointer<QLineEdit> shown = Text5;
        o.reading = [shown](const QString& path) {
            if (!shown) return;
            shown->setText(path);
            shown->repaint();
        };
        if (!o.fileImport)
            throw kit::Refusal(QStringLiteral("Tick File Import to read the early pay-in files of the folder: nothing was imported"));
        earlypayin::importEarlyPayinFiles(session_, o);
    });
}

QString earlyPayinStartFolder(Session& session)
{
    const QString base = kit::importDialogFolder(session);
    const QString own = QDir(base).filePath(QStringLiteral("EarlyPayin"));
    return QDir(own).exists() ? own : base;
}

QWidget* openEarlyPayin(Session& session, QWidget* parent)
{
    static QPointer<Early_Payin> open;
    return kit::openOnce(session, parent, kEarlyPayinMenu, open);
}

}  // namespace tamvex::early_payin
