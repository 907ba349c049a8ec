// The "press Show before exporting" guard: a screen remembers the choices its grid shows and
// refuses an export whose boxes now say something else.
//
//   kit::ShownChoices<RecoOptions> shown_;
//   void Screen::SHOWDATA()      { ...; shown_.remember(o); }
//   void Screen::Command6_Click() { kit::guarded(session_, [this] { shown_.require(options()); ...; }); }
#pragma once

#include <QString>
#include <optional>

#include "core/screen/Refusal.h"

namespace tamvex::kit {

// The refusal texts the screens use.
inline QString showTheseChoicesText() { return QStringLiteral("Press Show for these choices before exporting the grid"); }
inline QString nothingShownText() { return QStringLiteral("Nothing is shown yet: press Show before Export."); }
// The boxes have changed since "Show": press "Show" again before exporting.
inline QString boxesChangedText(const QString& run = QStringLiteral("Show"), const QString& before = QStringLiteral("exporting"))
{
    return QStringLiteral("The boxes have changed since \"%1\": press \"%1\" again before %2.").arg(run, before);
}

// A Refusal (`text`, "Press Show for these choices before exporting the grid" unless given)
// unless the grid shows what the boxes say.
inline void requireShown(bool gridShowsBoxes, const QString& text = showTheseChoicesText())
{
    if (!gridShowsBoxes) throw Refusal(text);
}

// The choices a grid was last filled with; `Choices` compares with ==.
template <class Choices>
class ShownChoices {
public:
    void remember(const Choices& choices) { shown_ = choices; }
    void forget() { shown_.reset(); }
    bool any() const { return shown_.has_value(); }
    const Choices* get() const { return shown_ ? &*shown_ : nullptr; }
    bool showing(const Choices& now) const { return shown_ && *shown_ == now; }
    // A Refusal unless the grid shows `now`.
    void require(const Choices& now, const QString& text = showTheseChoicesText()) const { requireShown(showing(now), text); }

private:
    std::optional<Choices> shown_;
};

}  // namespace tamvex::kit
