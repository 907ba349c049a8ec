#include "gains/older/ScripRows.h"

namespace tamvex::gains {

bool eachRowByScrip(Result& rs, const std::function<void(const Row&)>& each, const std::function<void(bool last)>& closeScrip)
{
    bool any = false;
    QString prevClient, prevScrip;
    while (rs.next()) {
        const Row& r = rs.row();
        const QString client = r.text("TRN_CLIENTCD");
        const QString scrip = r.text("TRN_SCRIP");
        if (any && (client != prevClient || scrip != prevScrip)) closeScrip(false);
        any = true;
        prevClient = client;
        prevScrip = scrip;
        each(r);
    }
    if (any) closeScrip(true);
    return any;
}

}  // namespace tamvex::gains
