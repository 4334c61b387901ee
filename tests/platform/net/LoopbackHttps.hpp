// A real HTTPS server on the loopback interface for the client tests, with certificates made
// at test time: a test authority the client trusts through the extra-authorities setting, a
// server certificate it signs, and the certificates a client must refuse.
#pragma once

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT  // the library's build has it: the declarations must match
#endif
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/World.hpp"

namespace nettest {

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

struct Identity {
    Key key;
    Cert cert;
};

inline void Require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificates: ") + what);
}

inline void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    Require(ext != nullptr, "extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// `issuer` none: self-signed. `altNames` like "DNS:localhost,IP:127.0.0.1"; empty for an
// authority, or for a server known by its common name alone.
inline Identity MakeIdentity(const char* commonName, const Identity* issuer,
                             const std::string& altNames, bool authority) {
    static std::atomic<long> serial{1};
    Identity id;
    id.key.reset(EVP_EC_gen("P-256"));
    Require(id.key != nullptr, "key");
    id.cert.reset(X509_new());
    X509* c = id.cert.get();
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial++);
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 24 * 3600);
    X509_set_pubkey(c, id.key.get());
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509* signer = issuer ? issuer->cert.get() : c;
    X509_set_issuer_name(c, X509_get_subject_name(signer));
    AddExtension(c, signer, NID_subject_key_identifier, "hash");
    if (authority) {
        AddExtension(c, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(c, signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(c, signer, NID_ext_key_usage, "serverAuth");
        // None: host names are then checked against the common name alone.
        if (!altNames.empty()) AddExtension(c, signer, NID_subject_alt_name, altNames.c_str());
    }
    if (issuer) AddExtension(c, signer, NID_authority_key_identifier, "keyid:always");
    Require(X509_sign(c, issuer ? issuer->key.get() : id.key.get(), EVP_sha256()) > 0, "sign");
    return id;
}

inline void WritePem(const std::filesystem::path& file, X509* cert) {
    FILE* f = std::fopen(file.c_str(), "w");
    Require(f != nullptr, "open the PEM file");
    const bool ok = PEM_write_X509(f, cert) == 1;
    std::fclose(f);
    Require(ok, "write the PEM file");
}

// What the server saw of one request.
struct Seen {
    std::string method;
    std::string target;  // as sent: path and query, still percent-encoded
    std::string body;
    httplib::Headers headers;
};

// Answers every request with `answer`, on 127.0.0.1 at a free port, from its own threads.
class HttpsServer {
  public:
    using Answer = std::function<void(const httplib::Request&, httplib::Response&)>;

    // `keepAlive`: connections stay open for more requests (a second at most), as a real
    // service's do.
    HttpsServer(const Identity& identity, Answer answer, bool keepAlive = false)
        : server_(identity.cert.get(), identity.key.get()), answer_(std::move(answer)) {
        Require(server_.is_valid(), "the server's TLS context");
        // Routes, not a pre-routing hook: that runs before a body is read.
        const auto handle = [this](const httplib::Request& q, httplib::Response& r) {
            {
                std::lock_guard lock(mutex_);
                seen_.push_back({q.method, q.target, q.body, q.headers});
            }
            answer_(q, r);
        };
        server_.Get(".*", handle);
        server_.Put(".*", handle);
        server_.Delete(".*", handle);
        server_.Post(".*", handle);
        // Otherwise one request a connection: the server then stops without waiting out a
        // kept one.
        if (keepAlive)
            server_.set_keep_alive_timeout(1);
        else
            server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        Require(port_ > 0, "bind");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the loop runs would be missed and leave it accepting for ever.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!server_.is_running() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~HttpsServer() {
        Release();
        server_.stop();
        thread_.join();
    }
    HttpsServer(const HttpsServer&) = delete;
    HttpsServer& operator=(const HttpsServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path, const std::string& host = "127.0.0.1") const {
        return "https://" + host + ":" + std::to_string(port_) + path;
    }
    std::vector<Seen> seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

    // For an answer that never comes: blocks the server's thread until Release (or the end).
    void Hold() {
        std::unique_lock lock(mutex_);
        held_.wait(lock, [this] { return released_; });
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        held_.notify_all();
    }

  private:
    httplib::SSLServer server_;
    Answer answer_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable held_;
    bool released_ = false;
    std::vector<Seen> seen_;
};

// A loopback port with nothing listening on it.
inline int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    Require(fd >= 0, "socket");
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0;
    ::close(fd);  // never listened on, and now free
    Require(ok, "bind a probe port");
    return ntohs(a.sin_port);
}

// Steps frames (a fixed frame time, real time passing between them) until `done` or the wall
// clock runs out; remembers the longest frame so a test can see that none waited.
struct FrameRun {
    int frames = 0;
    std::chrono::steady_clock::duration longest{};
};
inline FrameRun RunFramesUntil(platform::World& world, const std::function<bool()>& done,
                               std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    FrameRun run;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
        const auto start = std::chrono::steady_clock::now();
        world.Frame(1.f / 60.f);
        run.longest = std::max(run.longest, std::chrono::steady_clock::now() - start);
        ++run.frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return run;
}

// The certificates of a test: the trusted authority's file in a fresh folder, the server's
// own identity for 127.0.0.1 and localhost, and two the client must refuse.
class TestPki {
  public:
    TestPki() {
        dir_ = std::filesystem::temp_directory_path() /
               ("dinogame-pki-" + std::to_string(::getpid()) + "-" + std::to_string(count_++));
        std::filesystem::create_directories(dir_);
        authority = MakeIdentity("dinogame test authority", nullptr, "", true);
        server = MakeIdentity("127.0.0.1", &authority, "DNS:localhost,IP:127.0.0.1", false);
        wrongHost = MakeIdentity("catalogue.example", &authority, "DNS:catalogue.example", false);
        selfSigned = MakeIdentity("127.0.0.1", nullptr, "DNS:localhost,IP:127.0.0.1", false);
        authorityFile = dir_ / "authority.pem";
        WritePem(authorityFile, authority.cert.get());
    }
    ~TestPki() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TestPki(const TestPki&) = delete;
    TestPki& operator=(const TestPki&) = delete;

    const std::filesystem::path& dir() const { return dir_; }

    Identity authority, server, wrongHost, selfSigned;
    std::filesystem::path authorityFile;

  private:
    static inline std::atomic<int> count_{0};
    std::filesystem::path dir_;
};

}  // namespace nettest
