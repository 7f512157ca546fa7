/*
 * Makes a non-blocking socket behave like a blocking one with a deadline and a cancel flag.
 * Connect, SendAll and Receive each wait in WaitFor until poll reports the socket ready, then make
 * the system call and go back to waiting if it was not ready after all. Connect must have
 * succeeded before the other two are of use.
 */
#include "fetch/TcpConnection.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane {
namespace {

struct AddrInfoDeleter {
    void operator()(addrinfo* info) const { freeaddrinfo(info); }
};

// Waits are cut into short slices so a cancel is noticed quickly.
constexpr std::chrono::milliseconds kWaitSlice{100};

// With 250 ms left, successive waits take 100, 100 and 50 ms. The rest is rounded up, so 0.4 ms
// gives 1: a result of 0 is kept for a time that has passed.
int NextSliceMilliseconds(TcpConnection::Clock::time_point until) {
    const auto left = until - TcpConnection::Clock::now();
    if (left <= TcpConnection::Clock::duration::zero()) {
        return 0;
    }
    if (left >= kWaitSlice) {
        return static_cast<int>(kWaitSlice.count());
    }
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

} // namespace

TcpConnection::~TcpConnection() {
    Close();
}

void TcpConnection::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool TcpConnection::WaitFor(short events, Clock::time_point until) const {
    for (;;) {
        if (cancelled_ != nullptr && cancelled_->load()) {
            return false;
        }
        const int slice = NextSliceMilliseconds(until);
        pollfd waiting{fd_, events, 0};
        const int ready = ::poll(&waiting, 1, slice);
        // Errors and hang-ups count as ready too; the socket call that follows finds out which it
        // is.
        if (ready > 0) {
            return true;
        }
        // Once the time is over one poll without waiting is still made, so data already there is
        // not missed. An interrupted poll goes round again.
        if ((ready == 0 && slice == 0) || (ready < 0 && errno != EINTR)) {
            return false;
        }
    }
}

bool TcpConnection::Connect(const std::string& host, std::uint16_t port,
                            Clock::time_point deadline) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return false;
    }
    const std::unique_ptr<addrinfo, AddrInfoDeleter> addresses(found);
    for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
        // Drops the socket of the failed attempt before the next address is tried; the deadline is
        // shared by all addresses.
        Close();
        fd_ = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                       address->ai_protocol);
        if (fd_ < 0) {
            throw std::runtime_error(std::string("cannot create a socket: ") +
                                     std::strerror(errno));
        }
        if (::connect(fd_, address->ai_addr, address->ai_addrlen) == 0) {
            return true;
        }
        int error = 0;
        socklen_t length = sizeof error;
        // A connect in progress makes the socket writable when it ends, well or badly; SO_ERROR
        // tells which.
        if (errno == EINPROGRESS && WaitFor(POLLOUT, deadline) &&
            ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) {
            return true;
        }
    }
    Close();
    return false;
}

bool TcpConnection::SendAll(std::string_view bytes, Clock::time_point deadline) {
    while (!bytes.empty()) {
        if (!WaitFor(POLLOUT, deadline)) {
            return false;
        }
        // May take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer into
        // an error instead of a SIGPIPE that would end the process.
        const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

TcpConnection::Received TcpConnection::Receive(std::string& buffer, Clock::time_point until) {
    for (;;) {
        if (!WaitFor(POLLIN, until)) {
            return Received::TimedOut;
        }
        char chunk[16384];
        const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (got <= 0) {
            return Received::Closed;
        }
        // One call appends at most one chunk of 16384 bytes; the caller repeats it until its
        // message is complete.
        buffer.append(chunk, static_cast<std::size_t>(got));
        return Received::Data;
    }
}

} // namespace corvane
