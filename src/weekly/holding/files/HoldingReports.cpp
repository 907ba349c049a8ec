#include "weekly/holding/files/HoldingReports.h"

#include <QHash>
#include <optional>

#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/io/SafeFileName.h"
#include "weekly/holding/HoldingTables.h"

namespace tamvex::holding {

namespace holding_reports {

// The scrips of the scrip master by ISIN: (code, name), by code.
QMultiHash<QString, std::pair<QString, QString>> scripsByIsin(Session& session)
{
    QMultiHash<QString, std::pair<QString, QString>> out;
    const std::vector<Row> rows =
        session.db().rows(QStringLiteral("SELECT ISINCODE, SH_CODE, SH_NAME FROM %1 WHERE ISINCODE IS NOT NULL ORDER BY SH_CODE DESC")
                              .arg(session.table(QStringLiteral("SHAREMST"))));
    // QMultiHash gives the latest insert first: inserted in descending order, read ascending.
    for (const Row& r : rows) out.insert(r.text(0), {r.text(1), r.text(2)});
    return out;
}

class ValuedReport final : public DayWriter {
public:
    ValuedReport(Session& session, const HoldingContext& context, const QString& memberPan)
        : session_(session), context_(context), memberPan_(memberPan)
    {
    }

    void prepare(const QDate& from, const QDate& to) override
    {
        from_ = from;
        to_ = to;
        ensureTable(session_, kHoldExp);
        scrips_ = scripsByIsin(session_);
    }

    void writeDay(const QDate& day, std::vector<HoldingLine>& lines) override
    {
        if (lines.empty()) {  // no report file of the day; the day table still ends with the last date
            if (day == to_) replaceDayTable(session_, kHoldExp, memberPan_, day, lines);
            return;
        }
        toDayRows(lines, context_.memberId);
        Db& db = session_.db();
        // The rates of the latest margin date up to the day (the day itself without one).
        const QVariant latest = db.scalar(QStringLiteral("SELECT MAX(WDATE) FROM %1 WHERE WDATE <= :D").arg(session_.table(QStringLiteral("FOMARGIN"))),
                                          {{QStringLiteral("D"), day}});
        const QDate priceDate = latest.isNull() ? day : toDate(latest, day);
        const QHash<QString, double> closing = rates(QStringLiteral("SELECT RATE_CODE, MAX(CLOS) FROM %1 WHERE RDATE = :P AND CLOS IS NOT NULL"
                                                                    " GROUP BY RATE_CODE"),
                                                     QStringLiteral("RATEFILE"), priceDate);
        const QHash<QString, double> clearing = rates(QStringLiteral("SELECT CLG_SCRIPCD, MAX(CLG_RATE) FROM %1 WHERE CDATE = :P"
                                                                     " AND CLG_RATE IS NOT NULL GROUP BY CLG_SCRIPCD"),
                                                      QStringLiteral("CLGRATE"), priceDate);
        LineWriter out(safeFilePath(session_.programFolder(), fileName(day)));
        out.line(QStringLiteral("Member NAME: ") + session_.gCompanyName);
        out.line(QStringLiteral("As on Date: ") + dayText(day));
        out.line(QStringLiteral("Member's Demat Account No.,Member Account Type,Unique Client Code (UCC),Client Name,Client PAN,"
                                "ISIN Code,Scrip Name,Security Type,Pledged Balance (Qty.),Free Balance (Qty.),Total (Qty.),"
                                "Closing Price,Value(Rs)"));
        const QChar c = QLatin1Char(',');
        for (const HoldingLine& l : lines) {
            for (auto it = scrips_.constFind(l.isin); it != scrips_.cend() && it.key() == l.isin; ++it) {
                const QString& code = it->first;
                const double rate = closing.contains(code) ? closing.value(code) : clearing.value(code, 0.0);
                QString name = it->second;
                name.remove(QLatin1Char(','));
                QString s;
                s.reserve(160);
                s.append(l.memberAcNo).append(c).append(l.type).append(c).append(l.shortNm).append(c).append(l.parName).append(c);
                s.append(l.itaxNo).append(c).append(l.isin).append(c).append(name).append(c).append(l.secType).append(c);
                s.append(quantityText(l.pledge)).append(c).append(quantityText(l.free)).append(c).append(quantityText(l.total));
                s.append(c).append(quantityText(rate)).append(c).append(quantityText(l.total * rate));
                out.line(s);
            }
        }
        // The day's holding table ends the run with the last date's rows; the report is put in
        // place once they are stored.
        if (day == to_) replaceDayTable(session_, kHoldExp, memberPan_, day, lines);
        out.commit();
        ++written_;
    }

    QString mainFile() const override { return fileName(to_); }
    int filesWritten() const override { return written_; }

    QStringList files() const override
    {
        QStringList all;
        for (QDate day = from_; day.isValid() && day <= to_; day = day.addDays(1)) all << fileName(day);
        return all;
    }

private:
    QString fileName(const QDate& day) const { return context_.memberId + QStringLiteral("_HS_") + compactDay(day) + QStringLiteral("_REP.csv"); }

    static QDate toDate(const QVariant& v, const QDate& otherwise)
    {
        const QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
        return d.isValid() ? d : otherwise;
    }

    QHash<QString, double> rates(const QString& sql, const QString& table, const QDate& day)
    {
        QHash<QString, double> out;
        Result r = session_.db().query(sql.arg(session_.table(table)), {{QStringLiteral("P"), day}});
        while (r.next()) out.insert(r.row().text(0), r.row().num(1));
        return out;
    }

    Session& session_;
    HoldingContext context_;
    QString memberPan_;
    QDate from_, to_;
    QMultiHash<QString, std::pair<QString, QString>> scrips_;
    int written_ = 0;  // the dates' report files
};

class TradingMemberReport final : public DayWriter {
public:
    TradingMemberReport(Session& session, const HoldingContext& context, const QString& memberPan)
        : session_(session), context_(context), memberPan_(memberPan)
    {
        cmCode_ = session.settings().value(QStringLiteral("Firms/HoldingCmCode"));
        cmPan_ = session.settings().value(QStringLiteral("Firms/HoldingCmPan"));
        cmAccount_ = session.settings().value(QStringLiteral("Firms/HoldingCmDematAcNo"));
        withPool_ = session.companyLike(QStringLiteral("ULV"));
    }

    void prepare(const QDate&, const QDate& to) override
    {
        to_ = to;
        ensureTable(session_, kHoldTm);
        scrips_ = scripsByIsin(session_);
    }

    void writeDay(const QDate& day, std::vector<HoldingLine>& lines) override
    {
        toDayRows(lines, context_.memberId);
        // The report's holding table: every row of the day, whatever its type; the run's last
        // date is what it ends with (the run's one transaction hides the dates before).
        if (day == to_) replaceDayTable(session_, kHoldTm, memberPan_, day, lines);
        if (!file_) {
            file_.emplace(safeFilePath(session_.programFolder(), mainFile()));
            file_->line(QStringLiteral("PARTY_CD,CMCODE,CM_PAN,HOLDING_DT,CM_DEMATACNO,CM_ACTYPE,TM_NAME,TM_PAN,CLIENT_UCC,CLIENT_PAN,"
                                       "ISIN,SECURITY_TYPE,QUANTITY,ACTION,SCRIPT_CODE,SCRIPTNAME"));
        }
        const QChar c = QLatin1Char(',');
        QString head;
        head.append(context_.memberId).append(c).append(cmCode_).append(c).append(cmPan_).append(c).append(dayText(day));
        head.append(c).append(QLatin1Char('\'')).append(cmAccount_).append(c);
        for (const HoldingLine& l : lines) {
            if (l.type != QLatin1String("TM COLL") && !(withPool_ && l.type == QLatin1String("POOL"))) continue;
            QString s = head;
            s.append(l.type).append(c).append(session_.gCompanyName).append(c).append(memberPan_).append(c).append(l.shortNm).append(c);
            s.append(l.itaxNo).append(c).append(l.isin).append(c).append(l.secType).append(c).append(quantityText(l.total));
            s.append(QStringLiteral(",A,"));
            auto it = scrips_.constFind(l.isin);
            if (it == scrips_.cend()) {
                file_->line(s + c);
                continue;
            }
            for (; it != scrips_.cend() && it.key() == l.isin; ++it) file_->line(s + it->first + c + it->second);
        }
    }

    bool gathersRun() const override { return true; }

    void finish(bool allWritten) override
    {
        if (allWritten && file_) file_->commit();
    }

    QString mainFile() const override { return QStringLiteral("Holding_") + context_.memberId + QLatin1Char('_') + compactDay(to_) + QStringLiteral(".csv"); }

private:
    Session& session_;
    HoldingContext context_;
    QString memberPan_, cmCode_, cmPan_, cmAccount_;
    bool withPool_ = false;
    QDate to_;
    QMultiHash<QString, std::pair<QString, QString>> scrips_;
    std::optional<LineWriter> file_;
};

}  // namespace holding_reports

std::unique_ptr<HoldingWriter> makeValuedReport(Session& session, const HoldingRunOptions& o, const HoldingContext& context)
{
    return std::make_unique<holding_reports::ValuedReport>(session, context, o.params.memPanNo);
}

std::unique_ptr<HoldingWriter> makeTradingMemberReport(Session& session, const HoldingRunOptions& o, const HoldingContext& context)
{
    return std::make_unique<holding_reports::TradingMemberReport>(session, context, o.params.memPanNo);
}

}  // namespace tamvex::holding
