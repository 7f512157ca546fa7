#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

// A client TCP connection whose every wait ends at a given time.
class TcpConnection {
public:
    using Clock = std::chrono::steady_clock;
    enum class Received { Data, Closed, TimedOut };

    // Every wait also ends, as a time-out, once *cancelled becomes true.
    explicit TcpConnection(const std::atomic<bool>* cancelled = nullptr) : cancelled_(cancelled) {}
    ~TcpConnection();
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    // Tries the host's addresses in turn. False when the name does not
    // resolve or no address accepts in time; throws std::runtime_error when
    // no socket can be created at all.
    bool Connect(const std::string& host, std::uint16_t port, Clock::time_point deadline);
    bool SendAll(std::string_view bytes, Clock::time_point deadline);
    // Appends what arrives before until; Closed also covers a receive error.
    Received Receive(std::string& buffer, Clock::time_point until);

private:
    bool WaitFor(short events, Clock::time_point until) const;
    void Close();

    const std::atomic<bool>* cancelled_;
    int fd_ = -1;
};

} // namespace corvane
