#include "weekly/holding/files/StatementFiles.h"

#include <QSet>
#include <optional>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "platform/db/Names.h"
#include "platform/io/SafeFileName.h"
#include "weekly/exports/ExportReportsTables.h"
#include "weekly/holding/builders/DatedPositions.h"
#include "weekly/holding/HoldingTables.h"
#include "weekly/holding/builders/NoHoldingList.h"

namespace tamvex::holding {

namespace statement_files {

const QString kNewHeader = QStringLiteral(
    "Member PAN,Date,Member's Demat Account No.,Member Account Type,Unique Client Code (UCC),Client Name,Client PAN,"
    "ISIN Code,Security Type,Pledged Balance (Qty.),Free Balance (Qty.),Total (Qty.),Action");
const QString kStandardHeader = QStringLiteral(
    "Member PAN,Date,Member's Demat Account No.,Member Account Type,Unique Client Code (UCC),Client Name,Client PAN,"
    "ISIN Code,Security / Commodity Type,Name of Commodities,Unit Type,Pledged Balance (Qty.),Free Balance (Qty.),Total (Qty.)");
const QString kCustodianHeader = QStringLiteral(
    "Clearing Member ID (Assigned by CC),Clearing Member PAN,Holding Date,Clearing Member's Demat Account No,"
    "Clearing Member Account Type,Trading member name,Trading member PAN,Client UCC,Client PAN,ISIN,Security Type,"
    "Total Quantity,Action");
const QString kNoHoldingHeader = QStringLiteral("Member PAN,Date,Unique Client Code (UCC),Client PAN");

// A statement row: a day row, or a commodity pledge (with its commodity and unit).
struct StatementRow {
    const HoldingLine* line;
    QString commodity, unit;
};

class Writer final : public HoldingWriter {
public:
    Writer(Session& session, const HoldingRunOptions& o, bool layout16012021, const HoldingContext& context)
        : session_(session), o_(o), layout16_(layout16012021), context_(context),
          noHolding_(session, o, layout16012021 && o.mcx ? &mcx_ : nullptr)
    {
        pan_ = o.params.memPanNo;
        serial_ = layout16_ && o.serialNo;
        custodian_ = layout16_ && o.custodian && !o.serialNo;
    }

    void prepare(const QDate& from, const QDate& to) override
    {
        to_ = to;
        ensureTable(session_, exports::kHoldExpRange);
        ensureTable(session_, exports::kNholdExpRange);
        ensureTable(session_, kHoldExp);
        Db& db = session_.db();
        shift_ = !layout16_ || o_.plgInclude;
        if (shift_) {
            PositionStream s;
            s.select = QStringLiteral("SELECT ISINCODE AS K0, COALESCE(DEBIT, 0) - COALESCE(CREDIT, 0) AS Q, DDATE AS S FROM %1"
                                      " WHERE TRADING_CODE = :MEMBER AND TRXTYPE = 'M'")
                           .arg(session_.table(QStringLiteral("DEMATLGR")));
            s.binds = {{QStringLiteral("MEMBER"), context_.memberId}};
            s.keyColumns = {"K0"};
            s.key = [this](const Fields& r) { return PositionKey{0, isins_.id(r.text(0))}; };
            pledges_.add(std::move(s));
            pledges_.load(db, from, to);
        }
        if (layout16_) {
            if (o_.mcx) mcx_.load(session_, from, to);
            if (o_.custodian)
                for (const Row& r : db.rows(QStringLiteral("SELECT DISTINCT COALESCE(SHORTNM, PAR_CODE) FROM %1 WHERE CPCODE IS NOT NULL")
                                                .arg(session_.table(QStringLiteral("PARTYMST")))))
                    custodial_.insert(r.text(0));
            if (session_.gInclCom == QLatin1String("Y")) readCommodityPledges(db);
        }
        noHolding_.prepare();
    }

    // A date's rows (day rows, before the margin-pledge shift and the filters) and its clients
    // without holding replace the date's history in one transaction, the rows a piece at a
    // time as they come; the run's last date also fills the day's holding table (within the
    // run's one transaction the earlier dates' rows there would never be seen).
    void beginDay(const QDate& day) override
    {
        day_ = day;
        holders_.clear();
        record_ = 0;
        date_ = dayText(day);
        pledged_.clear();
        if (shift_) {
            pledges_.advanceTo(day);
            for (auto it = pledges_.positions().cbegin(); it != pledges_.positions().cend(); ++it)
                if (!isZero(it->qty)) pledged_.insert(isins_.text(it.key().account), it->qty);
        }
        Db& db = session_.db();
        const QString range = session_.table(QStringLiteral("HOLD_EXP_RANGE"));
        const QString none = session_.table(QStringLiteral("NHOLD_EXP_RANGE"));
        history_.emplace(db);
        replace_.emplace(session_, RunName{QStringLiteral("the holding files"), runDateText(day)});
        replace_->lock({{range, dateKey(day)}, {none, dateKey(day)}});
        replace_->replaceDate(range, QStringLiteral("TDATE"), day);
        rows_.emplace(db, range, pan_, day);
        open();
    }

    void writeLines(std::vector<HoldingLine>& lines) override
    {
        toDayRows(lines, context_.memberId);
        for (const HoldingLine& l : lines) holders_.insert(l.shortNm);
        rows_->add(lines);
        for (HoldingLine& l : lines) {
            if (layout16_ && o_.mcx && !mcx_.registered(l.shortNm, day_)) continue;
            if (layout16_ && o_.custodian && !custodial_.contains(l.shortNm)) continue;
            // The member's margin pledges move from free to pledged (never on pool rows in
            // the 16012021 layout).
            if (shift_ && l.shortNm == context_.memberId && !(layout16_ && l.type == QLatin1String("POOL"))) {
                const double p = pledged_.value(l.isin);
                l.pledge += p;
                l.free -= p;
            }
            statement_->line(record(++record_, date_, StatementRow{&l, QStringLiteral("NA"), QStringLiteral("NA")}));
        }
    }

    void endDay() override
    {
        rows_->finish();
        rows_.reset();
        const auto without = noHolding_.on(day_, holders_);
        Db& db = session_.db();
        const QString range = session_.table(QStringLiteral("HOLD_EXP_RANGE"));
        const QString none = session_.table(QStringLiteral("NHOLD_EXP_RANGE"));
        if (day_ == to_) copyDayTable(session_, kHoldExp, range, day_);
        replace_->replaceDate(none, QStringLiteral("TDATE"), day_);
        auto nh = db.bulkInsert(none, {"MEM_PAN", "TDATE", "CODE", "ITAXNO"});
        for (const auto& [code, clientPan] : without) nh->add({pan_, day_, code, clientPan});
        nh->finish();
        history_->commit();
        dropDay();
        for (const HoldingLine& c : commodities_)
            statement_->line(record(++record_, date_, StatementRow{&c, c.shName, QStringLiteral("KG")}));
        for (const auto& [code, clientPan] : without)
            noHoldingFile_->line(pan_ + QLatin1Char(',') + date_ + QLatin1Char(',') + code + QLatin1Char(',') + clientPan);
    }

    // The date's rows left as they were: its history rolled back.
    void dropDay() override
    {
        rows_.reset();
        replace_.reset();
        history_.reset();
    }

    bool gathersRun() const override { return true; }

    void finish(bool allWritten) override
    {
        if (!allWritten || !statement_) return;
        statement_->commit();
        noHoldingFile_->commit();
        written_ = 2;
    }

    QString mainFile() const override { return fileName(custodian16() ? QStringLiteral("_Collat_Sec_") : QStringLiteral("_HS_")); }
    QStringList files() const override { return {mainFile(), fileName(QStringLiteral("_NH_"))}; }
    int filesWritten() const override { return written_; }

private:
    bool custodian16() const { return layout16_ && o_.custodian; }
    QString fileName(const QString& kind) const { return pan_ + kind + compactDay(to_) + QStringLiteral("_01.csv"); }

    // The run's two files, created on its first date.
    void open()
    {
        if (statement_) return;
        const QString folder = session_.programFolder();
        statement_.emplace(safeFilePath(folder, mainFile()));
        statement_->line(!layout16_ ? kNewHeader : serial_ ? QStringLiteral("Record No,") + kStandardHeader
                                                : custodian_ ? kCustodianHeader
                                                             : kStandardHeader);
        noHoldingFile_.emplace(safeFilePath(folder, fileName(QStringLiteral("_NH_"))));
        noHoldingFile_->line(kNoHoldingHeader);
    }

    QString record(int number, const QString& date, const StatementRow& row) const
    {
        const HoldingLine& l = *row.line;
        const QString code = l.shortNm == QLatin1String("OWN") ? context_.memberId : l.shortNm;
        const QString clientPan = l.itaxNo.isEmpty() ? placeholderPan() : l.itaxNo;
        const QChar c = QLatin1Char(',');
        const QString quoted = QLatin1Char('"') + l.memberAcNo + QLatin1Char('"');
        QString s;
        s.reserve(160);
        if (custodian_) {
            s.append(context_.cmId).append(c).append(pan_).append(c).append(date).append(c).append(quoted).append(c);
            s.append(l.type).append(c).append(session_.gCompanyName).append(c).append(pan_).append(c).append(code).append(c);
            s.append(clientPan).append(c).append(l.isin).append(c).append(l.secType).append(c).append(quantityText(l.total));
            return s.append(QStringLiteral(",A"));
        }
        if (serial_) s.append(QString::number(number)).append(c);
        s.append(pan_).append(c).append(date).append(c).append(serial_ ? l.memberAcNo : quoted).append(c).append(l.type);
        s.append(c).append(code).append(c).append(l.parName).append(c).append(clientPan).append(c).append(l.isin).append(c);
        s.append(l.secType).append(c);
        if (layout16_) s.append(row.commodity).append(c).append(row.unit).append(c);
        auto qty = [this](double q) { return serial_ ? QString::number(q, 'f', 3) : quantityText(q); };
        s.append(qty(l.pledge)).append(c).append(qty(l.free)).append(c).append(qty(l.total));
        if (!layout16_) s.append(QStringLiteral(",A"));
        return s;
    }

    // The commodity back office's pledges, whatever the date.
    void readCommodityPledges(Db& db)
    {
        Result r = db.query(QStringLiteral("SELECT CONCAT(B.DPCODE, B.DPACNO), A.CLIENTCODE, C.PAR_NAME, C.ITAXNO, A.SYMBOL, SUM(A.QTY)"
                                           " FROM %1 A JOIN %2 B ON B.CLIENTCD = A.CONTRACODE JOIN %3 C ON C.PAR_CODE = A.CLIENTCODE"
                                           " GROUP BY CONCAT(B.DPCODE, B.DPACNO), A.CLIENTCODE, C.PAR_NAME, C.ITAXNO, A.SYMBOL"
                                           " HAVING SUM(A.QTY) <> 0 ORDER BY 2, 1, 5")
                                .arg(qualified(QStringLiteral("COMM"), QStringLiteral("STOCKPLEDGE")),
                                     qualified(QStringLiteral("COMM"), QStringLiteral("SUBCLIENT")),
                                     qualified(QStringLiteral("COMM"), QStringLiteral("PARTYMST"))));
        while (r.next()) {
            const Row& row = r.row();
            HoldingLine l;
            l.memberAcNo = row.text(0);
            l.type = QStringLiteral("POOL");
            l.shortNm = row.text(1);
            l.parName = row.text(2);
            l.itaxNo = row.text(3);
            l.isin = QStringLiteral("NA");
            l.secType = QStringLiteral("COMM");
            l.shName = row.text(4);
            l.pledge = l.total = row.num(5);
            commodities_.push_back(std::move(l));
        }
    }

    Session& session_;
    HoldingRunOptions o_;
    bool layout16_;
    HoldingContext context_;
    McxRegistrations mcx_;
    NoHoldingList noHolding_;
    QString pan_;
    bool serial_ = false, custodian_ = false, shift_ = false;
    QDate to_;
    Texts isins_;
    DatedPositions pledges_;
    QSet<QString> custodial_;
    std::vector<HoldingLine> commodities_;
    std::optional<LineWriter> statement_, noHoldingFile_;
    int written_ = 0;  // the two files, once put in place
    // The date being written: its pledges, the clients that hold something, the records so
    // far, and its history's transaction and rows.
    QDate day_;
    QString date_;
    QHash<QString, double> pledged_;
    QSet<QString> holders_;
    int record_ = 0;
    std::optional<Transaction> history_;
    std::optional<RowReplace> replace_;
    std::optional<HoldingRows> rows_;
};

}  // namespace statement_files

std::unique_ptr<HoldingWriter> makeStatementFiles(Session& session, const HoldingRunOptions& o, bool layout16012021,
                                                  const HoldingContext& context)
{
    return std::make_unique<statement_files::Writer>(session, o, layout16012021, context);
}

}  // namespace tamvex::holding
