// Steps that libraries above core add to every login (a firm's daily run). Each runs after
// the menu rights are applied; a step that fails is reported through ShowErrorMessage and the
// login still completes (the next login tries again).
#pragma once

#include <QString>
#include <functional>

namespace tamvex {

class Session;

using LoginStepRun = std::function<void(Session& session)>;

// Adds the step under its name; a step added again under the same name replaces the first.
void addLoginStep(const QString& name, LoginStepRun run);

// Runs every step in the order added.
void runLoginSteps(Session& session);

}  // namespace tamvex
