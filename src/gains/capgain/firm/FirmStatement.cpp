#include "gains/capgain/firm/FirmStatement.h"

#include "core/session/Session.h"
#include "gains/capgain/firm/FirmSections.h"

namespace tamvex::gains {

namespace {

void writeNotes(StatementWriter& w, StatementLayout layout)
{
    for (const QString& note : firmNotes(layout)) {
        w.step();
        w.merge(1, kFirmLastCol);
        w.text(1, note);
    }
}

// Two rows, the first of them bold, then every column but the first two fitted and right-aligned.
void finish(StatementWriter& w)
{
    w.step(2);
    w.bold(1, kFirmLastCol);
    w.step();
    StatementSheet& sheet = w.sheet();
    for (int c = 2; c <= kFirmLastCol; ++c) {
        sheet.autoFitCols.push_back(c);
        sheet.colAlignment[size_t(c)] = Qt::AlignRight | Qt::AlignVCenter;
    }
}

struct FirmStatementData {
    std::vector<Row> jobbing;  // the jobbing lines of LongdtStr_New
    std::vector<FirmTrade> trades;
};

// What both firm layouts read for the options' client.
FirmStatementData readFirmStatement(Session& session, const LongGridOptions& options)
{
    const QString client = options.client.trimmed();
    const StatementQuery listing = LongdtStr_New(session, client);
    return {session.con1->rows(listing.sql, listing.binds), firmTrades(session, client)};
}

}  // namespace

QStringList firmNotes(StatementLayout layout)
{
    return {QStringLiteral("Note: "),
            QStringLiteral("01. The computation for Capital Gains / loss is done using the FIFO Method. If any shares "
                           "purchased/acquired by the client prior to the purchase date considered above, the same should "
                           "be appropriately updated by the client."),
            QStringLiteral("02. Sales Value & Buy Value includes the brokerage charged to the respective transaction and the "
                           "amount is considered after adjusting it."),
            layout == StatementLayout::Vandu
                ? QStringLiteral("03. The amount of other overhead (like STT, Stamp duty, transaction charges, GST, Demat "
                                 "Charges etc) incurred during the year are included in cost of acquisition.")
                : QStringLiteral("03. The amount of other overhead (like STT, Stamp duty, transaction charges, GST, Demat "
                                 "Charges etc) incurred during the year are not included in cost of acquisition."),
            QStringLiteral("04. Client shall also incorporate transactions, if any, other than the above."),
            QStringLiteral("05. These are system generated statements and are given to our clients as a part of MIS reports "
                           "on his request. Client is requested to verify the same at their end / get it verified by his "
                           "Accountant, before considering them for any further purpose.")};
}

StatementSheet LONG_PELKO(Session& session, const LongGridOptions& options)
{
    StatementSheet sheet = GridHeader(session, options, HeaderLayout::Pelko);
    const auto [jobbing, trades] = readFirmStatement(session, options);
    StatementWriter w(sheet);
    w.setRow(4);
    if (!jobbing.empty()) {
        const Row& r = jobbing.front();
        w.merge(1, kFirmLastCol);
        w.bold(1, kFirmLastCol);
        w.align(1, kFirmLastCol, Qt::AlignCenter);
        w.text(1, QStringLiteral("Client: ") + r.text("CODE") + QStringLiteral("         NAME : ") + r.text("PAR_NAME") +
                      QStringLiteral("           PAN NO : ") + r.text("ITAXNO"));
    }
    writeSummarySection(w, trades, 1);
    writeNotes(w, StatementLayout::Pelko);
    writeDetailsSection(w, trades);
    writeClosingStockSection(w, session, options, session.today());
    finish(w);
    return sheet;
}

StatementSheet LONG_VANDU(Session& session, const LongGridOptions& options)
{
    StatementSheet sheet = GridHeader(session, options, HeaderLayout::Vandu);
    const auto [jobbing, trades] = readFirmStatement(session, options);
    StatementWriter w(sheet);
    w.setRow(5);
    writeTradeListing(w, jobbing, options.dateWise);
    writeSummarySection(w, trades, 2);
    writeDetailsSection(w, trades);
    writeClosingStockSection(w, session, options, session.today());
    finish(w);
    writeNotes(w, StatementLayout::Vandu);
    return sheet;
}

StatementSheet statementHeadings(const Session& session, const LongGridOptions& options)
{
    switch (statementLayout(session)) {
    case StatementLayout::Pelko: return GridHeader(session, options, HeaderLayout::Pelko);
    case StatementLayout::Vandu: return GridHeader(session, options, HeaderLayout::Vandu);
    case StatementLayout::Default: break;
    }
    return GridHeader(session, options);
}

}  // namespace tamvex::gains
