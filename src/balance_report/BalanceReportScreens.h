// The screens of the balance reporting, registered for their menu entries.
#pragma once

namespace tamvex {

class MenuRegistry;

void registerBalanceReportScreens(MenuRegistry& registry);

}  // namespace tamvex
