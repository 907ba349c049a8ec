// A run stopped before it changed anything, for a reason the user can mend: the handler
// guard shows it as a "Validate" message.
#pragma once

#include <QString>
#include <stdexcept>

namespace tamvex::kit {

class Refusal : public std::runtime_error {
public:
    explicit Refusal(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    QString text() const { return text_; }

private:
    QString text_;
};

}  // namespace tamvex::kit
