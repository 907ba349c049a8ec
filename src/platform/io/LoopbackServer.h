// A small TCP server on 127.0.0.1 for hand checks and tests: one thread that takes one
// connection at a time and hands it to the subclass. Port 0 takes any free port.
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <thread>

namespace tamvex {

class LoopbackServer {
public:
    virtual ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }            // 0 when it could not listen
    const QString& error() const { return error_; }  // why it could not listen
    int sessions() const { return sessions_; }    // connections taken so far

protected:
    explicit LoopbackServer(int port);
    // The subclass starts the thread at the end of its constructor and stops it first
    // thing in its destructor (the thread calls session()).
    void start();
    void stop();
    virtual void session(int fd) = 0;

    bool stopping() const { return stop_; }
    // The next line (without CR LF) into `line`; false when the peer left or the server stops.
    bool readLine(int fd, QByteArray& buffer, QByteArray& line);
    // Writes all bytes (a peer that left is ignored).
    void write(int fd, const QByteArray& bytes);
    // The connection's bytes in and out (plain socket calls); a subclass may put TLS over them.
    virtual qsizetype receive(int fd, char* data, qsizetype size);
    virtual qsizetype transmit(int fd, const char* data, qsizetype size);
    // True when bytes were taken off the socket and not yet handed out by receive().
    virtual bool buffered() const { return false; }
    // Gives up before start(): port() becomes 0 and error() says why.
    void refuse(const QString& why);
    // Sleeps `ms`; false when the server stops meanwhile.
    bool pause(int ms);

private:
    void serve();
    int listener_ = -1;
    int port_ = 0;
    QString error_;
    std::atomic<bool> stop_{false};
    std::atomic<int> sessions_{0};
    std::thread thread_;
};

}  // namespace tamvex
