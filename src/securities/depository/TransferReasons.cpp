#include "securities/depository/TransferReasons.h"

namespace tamvex::depository {

const QStringList& transferReasons()
{
    static const QStringList reasons{
        QStringLiteral("1-Gift."),
        QStringLiteral("2-For Off-Market Sale / Purchase"),
        QStringLiteral("5-Transfer to own account(s)"),
        QStringLiteral("10-Implementation of Govt/Regulatory Direction/ Orders"),
        QStringLiteral("11-Erroneous Transfer Pertaining to Client Securities"),
        QStringLiteral("12-Meeting Legitimate Dues of Stock Broker"),
        QStringLiteral("13-For Open Offer Acquisition"),
        QStringLiteral("14-Margin to stock broker/ PCM "),
        QStringLiteral("15-Refund of securities by IEPF Authority"),
        QStringLiteral("16-Donation"),
        QStringLiteral("17-For Buy-Back"),
        QStringLiteral("18-Margin returned by stock broker/ PCM "),
        QStringLiteral("19-ESOP/Transfer to employee"),
        QStringLiteral("20-Payout - On payments for unpaid securities"),
        QStringLiteral("21-Transfer to PMS Account"),
        QStringLiteral("22-Transfer from PMS Account"),
        QStringLiteral("23-On Market IDT transfer"),
    };
    return reasons;
}

}  // namespace tamvex::depository
