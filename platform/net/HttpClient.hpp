// HTTPS requests on libcurl, driven from the frame loop: nothing waits on the network; every
// answer comes back through the post queue between frames, to an owner that still exists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/EngineModule.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/Task.hpp"
#include "platform/net/HttpSettings.hpp"

namespace platform {

class Component;
class World;

enum class HttpMethod { Get, Put, Delete };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;  // https:// only
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;  // sent with a put
};

struct HttpResponse {
    // Completed with no connection error and a 2xx status. A redirect is not followed: it fails
    // too, and its body is never read as the answer.
    bool success = false;
    long status = 0;    // HTTP status code; 0 when no answer came
    std::string error;  // why it failed, when it did
    std::string body;   // the answer read whole as text
};

// The largest answer read; a larger one fails.
inline constexpr size_t kMaxHttpAnswerBytes = size_t{16} << 20;
// The most header bytes of an answer read; more fail the request. libcurl refuses a single
// header line over 100 KiB by itself.
inline constexpr size_t kMaxHttpHeaderBytes = size_t{256} << 10;

class HttpClient : public EngineModule {
  public:
    explicit HttpClient(World& world);
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The current world's client.
    static HttpClient& Current();

    // Starts the request at once. The task completes on the main loop, in the posted-callback
    // step of a frame, while `owner` exists; once the owner is gone the request is dropped
    // unanswered. Certificate and host name are always verified. An address with a user name
    // or password fails without being sent: libcurl would send them as credentials.
    Task<HttpResponse> Send(Component& owner, HttpRequest request);
    Task<HttpResponse> Get(Component& owner, std::string url);
    Task<HttpResponse> Put(Component& owner, std::string url, std::string body,
                           std::string contentType);
    Task<HttpResponse> Delete(Component& owner, std::string url);

    size_t inFlight() const;

    // Step 1: moves the transfers on without waiting and posts what finished.
    void BeginFrame() override;

    struct Transfer;  // one request in flight

  private:
    void Finish(Transfer& t, int curlCode);
    void Release(Transfer& t);

    World& world_;
    void* multi_ = nullptr;  // CURLM
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

// Percent-encodes everything but the unreserved characters, so the text stays one path segment.
std::string EscapePathSegment(std::string_view text);

// Whether an address carries user information ("https://name:password@host/..."), however its
// parts are spelled.
bool HasUserInfo(std::string_view url);

// A server's text made fit for a log line: its first `most` bytes with every byte outside
// printable ASCII (line breaks, escape codes, bytes that are not text) as '?', and "..." when it
// was cut.
std::string LogSafeText(std::string_view text, size_t most = 200);

}  // namespace platform
