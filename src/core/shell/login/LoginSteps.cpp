#include "core/shell/login/LoginSteps.h"

#include <exception>
#include <utility>
#include <vector>

#include "core/session/ErrorMessage.h"

namespace tamvex {

namespace {

std::vector<std::pair<QString, LoginStepRun>>& loginSteps()
{
    static std::vector<std::pair<QString, LoginStepRun>> steps;
    return steps;
}

}  // namespace

void addLoginStep(const QString& name, LoginStepRun run)
{
    for (auto& [n, r] : loginSteps())
        if (n == name) {
            r = std::move(run);
            return;
        }
    loginSteps().emplace_back(name, std::move(run));
}

void runLoginSteps(Session& session)
{
    for (const auto& [name, run] : loginSteps()) {
        try {
            run(session);
        } catch (const std::exception& e) {
            ShowErrorMessage(session, e);
        }
    }
}

}  // namespace tamvex
