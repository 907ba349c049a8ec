// The reasons of an off-market transfer that the depositories take today, in order.
#pragma once

#include <QStringList>

namespace tamvex::depository {

// "1-Gift." .. "23-On Market IDT transfer"; the number before the hyphen is the reason code.
const QStringList& transferReasons();

}  // namespace tamvex::depository
