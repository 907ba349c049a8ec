// The SMTP sink for tests: any free port on 127.0.0.1, what each session sent kept.
#pragma once

#include "platform/io/SmtpSink.h"

namespace tamvex::test {

class SmtpTestServer : public SmtpSink {
public:
    explicit SmtpTestServer(Options options = {}) : SmtpSink(std::move(options)) {}
};

}  // namespace tamvex::test
