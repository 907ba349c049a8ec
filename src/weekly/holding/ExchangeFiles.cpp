#include "weekly/holding/ExchangeFiles.h"

#include "core/session/Session.h"
#include "platform/io/SafeFileName.h"

namespace tamvex::holding {

namespace exchange_files {

const QString kNseHeader = QStringLiteral(
    "Member's Demat Account No.,Member Account Type,Unique Client Code (UCC),Client Name,Client PAN,ISIN Code,Scrip Name,"
    "Security Type,Pledged Balance (Qty.),Free Balance (Qty.),Total (Qty.)");
const QString kBseHeader = QStringLiteral(
    "Demat Account No.,Account Type,Unique Client Code,Client Name,PAN,ISIN Code,Scrip Name,Security Type,"
    "Pledged Balance (Qty.),Free Balance (Qty.),Total (Qty.),Action");

class Writer final : public HoldingWriter {
public:
    Writer(Session& session, const HoldingContext& context) : session_(session), context_(context) {}

    void prepare(const QDate& from, const QDate& to) override
    {
        from_ = from;
        to_ = to;
    }

    void writeDay(const QDate& day, std::vector<HoldingLine> lines) override
    {
        if (lines.empty()) return;
        const QString folder = session_.programFolder();
        const QStringList names = namesOn(day);
        LineWriter nse(safeFilePath(folder, names[0]));
        LineWriter bse(safeFilePath(folder, names[1]));
        LineWriter msei(safeFilePath(folder, names[2]));
        nse.line(kNseHeader);
        bse.line(kBseHeader);
        msei.line(kNseHeader);
        const QString none = QStringLiteral("NNNNN1111N");
        const QChar c = QLatin1Char(',');
        QString rest, line;  // kept from line to line
        for (const HoldingLine& l : lines) {
            const QString& nseCode = l.shortNm == QLatin1String("OWN") ? context_.memberId : l.shortNm;
            const QString& bseCode =
                !context_.memberId.isEmpty() && l.shortNm == context_.memberId ? ownCode_ : l.shortNm;
            // The fields after the client code, the same in the three files.
            rest.truncate(0);
            rest.append(c).append(l.parName).append(c).append(l.itaxNo.isEmpty() ? none : l.itaxNo);
            rest.append(c).append(l.isin).append(c);
            for (const QChar ch : l.shName)
                if (ch != c) rest.append(ch);
            rest.append(c).append(l.secType).append(c);
            appendQuantity(rest, l.pledge);
            rest.append(c);
            appendQuantity(rest, l.free);
            rest.append(c);
            appendQuantity(rest, l.total);
            line.truncate(0);
            line.append(l.memberAcNo).append(c).append(l.type).append(c).append(nseCode).append(rest);
            nse.line(line);
            line.truncate(0);
            line.append(l.memberAcNo).append(c).append(l.type).append(c).append(bseCode).append(rest).append(QLatin1String(",A"));
            bse.line(line);
            line.truncate(0);
            line.append(QLatin1Char('"')).append(l.memberAcNo).append(QLatin1Char('"')).append(c).append(l.type).append(c);
            line.append(nseCode).append(rest);
            msei.line(line);
        }
        nse.commit();
        bse.commit();
        msei.commit();
    }

    QString mainFile() const override { return namesOn(from_).first(); }

    QStringList files() const override
    {
        QStringList all;
        for (QDate day = from_; day.isValid() && day <= to_; day = day.addDays(1)) all << namesOn(day);
        return all;
    }

private:
    // The NSE, BSE and MSEI files of a day.
    QStringList namesOn(const QDate& day) const
    {
        const QString date = compactDay(day);
        return {context_.memberId + QStringLiteral("_HS_") + date + QStringLiteral("_01.csv"),
                context_.bseMemberId + QStringLiteral("_HS_") + date + QStringLiteral(".csv"),
                QStringLiteral("MSEI_HS_") + date + QStringLiteral("_01.csv")};
    }

    Session& session_;
    HoldingContext context_;
    QDate from_, to_;
    const QString ownCode_ = QStringLiteral("OWN");
};

}  // namespace exchange_files

std::unique_ptr<HoldingWriter> makeExchangeFiles(Session& session, const HoldingContext& context)
{
    return std::make_unique<exchange_files::Writer>(session, context);
}

}  // namespace tamvex::holding
