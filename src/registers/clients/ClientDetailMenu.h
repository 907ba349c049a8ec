// The menu entry of the client detail screen; the client list it opens shares its rights.
#pragma once

namespace tamvex::registers {

inline constexpr const char* kClientDetailMenu = "cldet";

}  // namespace tamvex::registers
