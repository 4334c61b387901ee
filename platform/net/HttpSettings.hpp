// Settings of every HTTPS request; the app may override them from the user's settings file.
#pragma once

#include <string>

namespace platform {

struct HttpSettings {
    // Seconds a request may take from start to the last byte of the answer; then it fails like
    // any other failure. Default 10, at most an hour.
    float timeoutSeconds = 10.f;
    // A PEM file of certificate authorities trusted besides the system's. Default none.
    std::string extraCaFile;

    static constexpr float kMaxTimeoutSeconds = 3600.f;

    static const HttpSettings& Current();
    // A time-out that is not more than 0 and at most kMaxTimeoutSeconds keeps the current one,
    // with a warning.
    static void Set(HttpSettings settings);
    static void Reset() { Set(HttpSettings{}); }
};

}  // namespace platform
