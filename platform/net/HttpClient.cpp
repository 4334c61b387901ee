#include "platform/net/HttpClient.hpp"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <mutex>

#include "platform/core/Component.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/World.hpp"

namespace platform {

namespace {

HttpSettings& SettingsSlot() {
    static HttpSettings settings;
    return settings;
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* Multi(void* m) {
    return static_cast<CURLM*>(m);
}

}  // namespace

const HttpSettings& HttpSettings::Current() {
    return SettingsSlot();
}

void HttpSettings::Set(HttpSettings settings) {
    // Bounded: a huge one would not fit libcurl's milliseconds, which then sets no time-out.
    if (!std::isfinite(settings.timeoutSeconds) || settings.timeoutSeconds <= 0.f ||
        settings.timeoutSeconds > kMaxTimeoutSeconds) {
        Log::Warning(
            "HTTP: a request time-out must be more than 0 and at most 3600 seconds; "
            "keeping " +
            std::to_string(SettingsSlot().timeoutSeconds) + ".");
        settings.timeoutSeconds = SettingsSlot().timeoutSeconds;
    }
    SettingsSlot() = std::move(settings);
}

struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    Ref<Component> owner;
    TaskSource<HttpResponse> source;
    std::string sent;  // the body sent: curl reads it in place until the end
    std::string answer;
    std::string statusLine;
    long lastStatus = 0;     // of the last status line read
    size_t headerBytes = 0;  // of every header block so far
    bool headersDone = false;
    std::string extraCaFile;
    bool tooLarge = false;
    bool headerTooLarge = false;
    bool caFileUnreadable = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

size_t WriteAnswer(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<HttpClient::Transfer*>(user);
    const size_t n = size * count;
    if (t.answer.size() + n > kMaxHttpAnswerBytes) {
        t.tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t.answer.append(data, n);
    return n;
}

// "HTTP/1.1 204 No Content" -> 204; 0 when the line has no code.
long StatusCode(std::string_view statusLine) {
    const size_t at = statusLine.find(' ');
    if (at == std::string_view::npos) return 0;
    long code = 0;
    for (const char c : statusLine.substr(at + 1, 3)) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
        code = code * 10 + (c - '0');
    }
    return code;
}

size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<HttpClient::Transfer*>(user);
    const size_t n = size * count;
    t.headerBytes += n;
    if (t.headerBytes > kMaxHttpHeaderBytes) {
        t.headerTooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    std::string_view line(data, n);
    // The last status line wins: an interim "100 Continue" comes before the real one.
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
            line.remove_suffix(1);
        // It ends up in log lines: the server's reason text may be long and need not be UTF-8.
        t.statusLine = LogSafeText(line);
        t.lastStatus = StatusCode(line);
    } else if (line == "\r\n" || line == "\n") {
        // The blank line after a final status ends the header; an interim one's leads to more.
        if (t.lastStatus >= 200) t.headersDone = true;
    }
    return n;
}

// Trusts the extra authorities besides the system's: CURLOPT_CAINFO would replace them.
CURLcode AddExtraAuthorities(CURL*, void* sslContext, void* user) {
    auto& t = *static_cast<HttpClient::Transfer*>(user);
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    if (!store || X509_STORE_load_file(store, t.extraCaFile.c_str()) != 1) {
        t.caFileUnreadable = true;
        return CURLE_SSL_CACERT_BADFILE;
    }
    return CURLE_OK;
}

}  // namespace

HttpClient::HttpClient(World& world) : world_(world) {
    GlobalInit();
    multi_ = curl_multi_init();
    if (!multi_) Log::Error("HTTP: libcurl could not start; every request will fail.");
}

HttpClient::~HttpClient() {
    // Requests still out are dropped: whoever awaits them is freed with them.
    while (!transfers_.empty()) Release(*transfers_.back());
    if (multi_) curl_multi_cleanup(Multi(multi_));
}

HttpClient& HttpClient::Current() {
    return World::Current().Module<HttpClient>();
}

size_t HttpClient::inFlight() const {
    return transfers_.size();
}

Task<HttpResponse> HttpClient::Get(Component& owner, std::string url) {
    return Send(owner, HttpRequest{HttpMethod::Get, std::move(url), {}, {}});
}

Task<HttpResponse> HttpClient::Put(Component& owner, std::string url, std::string body,
                                   std::string contentType) {
    HttpRequest r{HttpMethod::Put, std::move(url), {}, std::move(body)};
    r.headers.emplace_back("Content-Type", std::move(contentType));
    return Send(owner, std::move(r));
}

Task<HttpResponse> HttpClient::Delete(Component& owner, std::string url) {
    return Send(owner, HttpRequest{HttpMethod::Delete, std::move(url), {}, {}});
}

Task<HttpResponse> HttpClient::Send(Component& owner, HttpRequest request) {
    auto owned = std::make_unique<Transfer>();
    Transfer& t = *owned;
    t.owner = Ref<Component>(owner);
    Task<HttpResponse> task = t.source.GetTask();

    const auto failNow = [&](std::string why) {
        // Still through the queue: a completion never runs inside the call that asked for it.
        auto source = std::make_shared<TaskSource<HttpResponse>>(std::move(t.source));
        HttpResponse r;
        r.error = std::move(why);
        world_.Post([owner = t.owner, source, r]() mutable {
            if (owner) source->SetResult(std::move(r));
        });
        return std::move(task);
    };
    if (HasUserInfo(request.url))
        return failNow("the address holds a user name or password; nothing was sent");
    if (!multi_) return failNow("libcurl could not start");
    t.easy = curl_easy_init();
    if (!t.easy) return failNow("libcurl could not make a request");

    const HttpSettings& settings = HttpSettings::Current();
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    // HTTPS only, redirects not followed, peer and host always verified.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(std::ceil(settings.timeoutSeconds * 1000.0)));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteAnswer);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &ReadHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    if (!settings.extraCaFile.empty()) {
        t.extraCaFile = settings.extraCaFile;
        if (curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &AddExtraAuthorities) != CURLE_OK) {
            Release(t);  // not yet listed: frees nothing but the handle
            return failNow("this libcurl cannot add certificate authorities");
        }
        curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &t);
        // A cached store would keep another request's authorities.
        curl_easy_setopt(e, CURLOPT_CA_CACHE_TIMEOUT, 0L);
        // Nor may a connection verified against them serve a later request: libcurl's reuse
        // check does not see them, so one made now would be reused once they are dropped.
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    }

    switch (request.method) {
        case HttpMethod::Get:
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
            break;
        case HttpMethod::Put:
            t.sent = std::move(request.body);
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.sent.data());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(t.sent.size()));
            break;
        case HttpMethod::Delete:
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "DELETE");
            break;
    }
    for (const auto& [name, value] : request.headers)
        t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
    // Only the headers asked for: no "Expect: 100-continue" round trip before a body.
    if (request.method == HttpMethod::Put) t.headers = curl_slist_append(t.headers, "Expect:");
    if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);

    if (curl_multi_add_handle(Multi(multi_), e) != CURLM_OK) {
        curl_slist_free_all(std::exchange(t.headers, nullptr));
        curl_easy_cleanup(std::exchange(t.easy, nullptr));
        return failNow("libcurl could not start the request");
    }
    transfers_.push_back(std::move(owned));
    return task;
}

void HttpClient::BeginFrame() {
    if (transfers_.empty()) return;
    // An owner gone means nobody is left to answer: its requests stop here.
    for (size_t i = transfers_.size(); i-- > 0;)
        if (!transfers_[i]->owner) Release(*transfers_[i]);
    if (transfers_.empty()) return;

    int running = 0;
    curl_multi_perform(Multi(multi_), &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(Multi(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        if (t) Finish(*t, static_cast<int>(msg->data.result));
    }
}

void HttpClient::Finish(Transfer& t, int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    HttpResponse r;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    r.body = std::move(t.answer);
    // libcurl says "Out of memory" of a header line over its own limit, before the header ends
    // (later versions have a code of its own).
    bool curlRefusedHeader = code == CURLE_OUT_OF_MEMORY;
#if LIBCURL_VERSION_NUM >= 0x080600
    curlRefusedHeader = curlRefusedHeader || code == CURLE_TOO_LARGE;
#endif
    const bool headerOverLimit = t.headerTooLarge || (curlRefusedHeader && !t.headersDone);
    if (t.tooLarge) {
        r.error = "the answer is larger than " + std::to_string(kMaxHttpAnswerBytes >> 20) + " MiB";
    } else if (headerOverLimit) {
        r.error = "the answer's header is too large";
    } else if (t.caFileUnreadable) {
        r.error = "cannot read the certificate authorities in " + t.extraCaFile;
    } else if (code != CURLE_OK) {
        r.error = curl_easy_strerror(code);
        // libcurl's detail may quote the server (a certificate's name): kept whole, but printable.
        if (t.errorText[0] != '\0')
            r.error += " (" + LogSafeText(t.errorText, sizeof t.errorText) + ")";
    } else if (status < 200 || status >= 300) {
        // A redirect too: it is not followed, and its own body is not the answer.
        r.error = t.statusLine.empty() ? "HTTP " + std::to_string(status) : t.statusLine;
    } else {
        r.success = true;
    }
    if (!r.success) r.body.clear();

    auto source = std::make_shared<TaskSource<HttpResponse>>(std::move(t.source));
    Ref<Component> owner = t.owner;
    Release(t);
    // Between frames, and only to an owner that is still there; otherwise the request is
    // dropped and whatever awaits it with it.
    world_.Post([owner, source, r]() mutable {
        if (owner) source->SetResult(std::move(r));
    });
}

void HttpClient::Release(Transfer& t) {
    if (t.easy) {
        if (multi_) curl_multi_remove_handle(Multi(multi_), t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    curl_slist_free_all(std::exchange(t.headers, nullptr));
    auto it = std::find_if(transfers_.begin(), transfers_.end(),
                           [&](const std::unique_ptr<Transfer>& p) { return p.get() == &t; });
    if (it == transfers_.end()) return;  // not listed yet: its caller owns it
    // Out of the list before it goes: dropping its task may run code that sends again.
    std::unique_ptr<Transfer> gone = std::move(*it);
    transfers_.erase(it);
    gone.reset();
}

std::string EscapePathSegment(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // "." and ".." are kept out: as a whole segment they would climb the path.
    const bool dots = !text.empty() && text.size() <= 2 &&
                      std::all_of(text.begin(), text.end(), [](char c) { return c == '.'; });
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '~' ||
                                (c == '.' && !dots);
        if (unreserved) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

bool HasUserInfo(std::string_view url) {
    // Ours: any "@" before the path. libcurl's: what it would send, a scheme guessed as it does.
    const size_t scheme = url.find("://");
    if (scheme != std::string_view::npos) {
        const std::string_view rest = url.substr(scheme + 3);
        if (rest.substr(0, rest.find_first_of("/?#")).find('@') != std::string_view::npos)
            return true;
    }
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
    if (!parsed) return false;
    const std::string text(url);
    if (curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), CURLU_GUESS_SCHEME) != CURLUE_OK)
        return false;
    for (const CURLUPart part : {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_OPTIONS}) {
        char* value = nullptr;
        const CURLUcode got = curl_url_get(parsed.get(), part, &value, 0);
        curl_free(value);
        if (got == CURLUE_OK) return true;
    }
    return false;
}

std::string LogSafeText(std::string_view text, size_t most) {
    std::string out;
    out.reserve(std::min(text.size(), most) + 3);
    for (const char ch : text.substr(0, most)) {
        const auto c = static_cast<unsigned char>(ch);
        out.push_back(c >= 0x20 && c < 0x7F ? ch : '?');
    }
    if (text.size() > most) out += "...";
    return out;
}

}  // namespace platform
