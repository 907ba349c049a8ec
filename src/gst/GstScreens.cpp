#include "gst/GstScreens.h"

#include "core/shell/MenuRegistry.h"
#include "gst/invoices/TaxInvoiceScreen.h"
#include "gst/numbering/GstUpdateScreen.h"
#include "gst/reports/GstRegisterScreen.h"
#include "gst/reports/HsnRegisterScreen.h"

namespace tamvex {

void registerGstScreens(MenuRegistry& registry)
{
    registry.add(QLatin1String(gst::kGstUpdateMenu), gst::openGstUpdate);
    registry.add(QString::fromLatin1(gst::kGstRegisterMenu), gst::openGstRegister);
    registry.add(QString::fromLatin1(gst::kHsnRegisterMenu), gst::openHsnRegister);
    registry.add(QString::fromLatin1(gst::kGstReportMenu), gst::openTaxInvoices);
}

}  // namespace tamvex
