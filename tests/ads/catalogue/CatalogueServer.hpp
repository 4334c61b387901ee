// A game-catalogue service on the loopback interface for the ads suites: real HTTPS with a
// certificate made at test time and trusted through the extra-authorities setting, answers
// scripted per path, and answers held until the test lets them go.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AdsManager/CatalogueSettings.hpp"
#include "platform/net/HttpSettings.hpp"
#include "tests/platform/net/LoopbackHttps.hpp"

namespace cataloguetest {

class CatalogueServer {
  public:
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
    };

    // The certificate served: one for 127.0.0.1 from the trusted test authority, or one a
    // client must refuse.
    enum class Cert { Trusted, SelfSigned, WrongHost };

    // While it lives, new catalogue clients ask it (the settings' address points here) and
    // requests time out after `timeoutSeconds`.
    explicit CatalogueServer(float timeoutSeconds = 10.f, Cert cert = Cert::Trusted)
        : server_(std::make_unique<nettest::HttpsServer>(
              cert == Cert::Trusted      ? pki_.server
              : cert == Cert::SelfSigned ? pki_.selfSigned
                                         : pki_.wrongHost,
              [this](const httplib::Request& q, httplib::Response& r) { Serve(q, r); })) {
        platform::HttpSettings http;
        http.timeoutSeconds = timeoutSeconds;
        http.extraCaFile = pki_.authorityFile.string();
        platform::HttpSettings::Set(http);
        game::CatalogueSettings c = game::CatalogueSettings::Current();
        c.baseUrl = baseUrl();
        game::CatalogueSettings::Set(c);
    }
    ~CatalogueServer() {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        released_.notify_all();
        server_.reset();
        platform::HttpSettings::Reset();
        game::CatalogueSettings::Reset();
    }
    CatalogueServer(const CatalogueServer&) = delete;
    CatalogueServer& operator=(const CatalogueServer&) = delete;

    // "https://127.0.0.1:<port>/api/games".
    std::string baseUrl() const { return server_->Url("/api/games"); }
    std::string Url(const std::string& path) const { return server_->Url(path); }
    const nettest::TestPki& pki() const { return pki_; }

    // The answer to a path as sent (e.g. "/api/games/1"); a path with none gets a 404.
    void Answer(const std::string& path, int status, std::string body,
                std::vector<std::pair<std::string, std::string>> headers = {}) {
        std::lock_guard lock(mutex_);
        replies_[path] = Reply{status, std::move(body), std::move(headers)};
    }
    // Answers to this path wait until Release.
    void Hold(const std::string& path) {
        std::lock_guard lock(mutex_);
        held_.insert(path);
    }
    // Lets every held answer go; a later Hold holds again.
    void Release() {
        {
            std::lock_guard lock(mutex_);
            held_.clear();
        }
        released_.notify_all();
    }
    std::vector<nettest::Seen> seen() const { return server_->seen(); }

  private:
    void Serve(const httplib::Request& q, httplib::Response& r) {
        std::unique_lock lock(mutex_);
        released_.wait(lock, [&] { return closing_ || held_.count(q.target) == 0; });
        auto it = replies_.find(q.target);
        if (it == replies_.end()) {
            r.status = 404;
            return;
        }
        r.status = it->second.status;
        for (const auto& [name, value] : it->second.headers) r.set_header(name, value);
        r.set_content(it->second.body, "application/json");
    }

    nettest::TestPki pki_;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::set<std::string> held_;
    std::condition_variable released_;
    bool closing_ = false;
    std::unique_ptr<nettest::HttpsServer> server_;
};

}  // namespace cataloguetest
