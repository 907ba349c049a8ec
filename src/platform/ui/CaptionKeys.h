// Keys named in button captions: "Show (F8)", "Save(F9)", "Export(F7)". A window whose
// buttons name a function key answers that key with the button, unless the window binds the
// key already (a shortcut, an action or a button) or two of its buttons name the same key.
#pragma once

class QWidget;

namespace tamvex {

// Binds the keys F5..F12 (but F10) that `window`'s buttons name and nothing binds yet; the
// number bound. F1..F4 and F10 stay with the boxes and grids that use them (pickers, help).
int bindCaptionKeys(QWidget* window);

}  // namespace tamvex
