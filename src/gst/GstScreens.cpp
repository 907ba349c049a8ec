#include "gst/GstScreens.h"

#include "core/shell/MenuRegistry.h"
#include "gst/invoices/TaxInvoiceScreen.h"
#include "gst/reports/GstRegisterScreen.h"
#include "gst/reports/HsnRegisterScreen.h"

namespace tamvex {

void registerGstScreens(MenuRegistry& registry)
{
    // The two registers have no menu entry: registered under their screen names.
    registry.add(QString::fromLatin1(gst::kGstRegisterKey), gst::openGstRegister);
    registry.add(QString::fromLatin1(gst::kHsnRegisterKey), gst::openHsnRegister);
    registry.add(QString::fromLatin1(gst::kGstReportMenu), gst::openTaxInvoices);
}

}  // namespace tamvex
