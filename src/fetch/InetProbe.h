#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace corvane {

// Status codes of a connectivity check, numbered as the platform HTTP client
// of the desktop program numbers them, so hosts can show the same codes.
namespace InetStatus {
constexpr std::uint32_t ConnectingToServer = 20;
constexpr std::uint32_t ConnectedToServer = 21;
constexpr std::uint32_t SendingRequest = 30;
constexpr std::uint32_t ResponseReceived = 41;
constexpr std::uint32_t HandleCreated = 60;
constexpr std::uint32_t RequestComplete = 100;
} // namespace InetStatus

enum class ProbeProxy { None, Environment, Given };

struct ProbeRequest {
    std::string url;
    std::string userAgent;
    ProbeProxy proxyMode = ProbeProxy::None;
    std::string proxy; // "host:port" with ProbeProxy::Given
    long timeoutSeconds = 30;
};

// Requests the address once, without following redirects, reporting each
// stage through status (on the calling thread). Returns the HTTP status
// code, 0 when no answer came. Ends early when cancel becomes true.
long ProbeUrl(const ProbeRequest& request, const std::function<void(std::uint32_t)>& status,
              const std::atomic<bool>& cancel);

} // namespace corvane
