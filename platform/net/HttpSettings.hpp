// Settings of every HTTPS request; the app may override them from the user's settings file.
#pragma once

#include <string>

namespace platform {

struct HttpSettings {
    // Seconds a request may take from start to the last byte of the answer; then it fails like
    // any other failure. Default 10.
    float timeoutSeconds = 10.f;
    // A PEM file of certificate authorities trusted besides the system's. Default none.
    std::string extraCaFile;

    static const HttpSettings& Current();
    // A time-out that is not a positive finite number keeps the current one, with a warning.
    static void Set(HttpSettings settings);
    static void Reset() { Set(HttpSettings{}); }
};

}  // namespace platform
