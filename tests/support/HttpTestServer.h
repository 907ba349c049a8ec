// The HTTP sink for tests: any free port on 127.0.0.1, each request target kept, answers
// scripted (status, body, headers, delay).
#pragma once

#include "platform/io/HttpSink.h"

namespace tamvex::test {

class HttpTestServer : public HttpSink {
public:
    explicit HttpTestServer(Reply reply = {}) : HttpSink(std::move(reply)) {}
    // "http://127.0.0.1:<port><pathAndQuery>"
    QString url(const QString& pathAndQuery) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(pathAndQuery);
    }
};

}  // namespace tamvex::test
