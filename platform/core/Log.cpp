/*
 * Sends log lines to the innermost capture and to stderr, with one mutex guarding the capture
 * pointer and the print level. Captures form a stack linked by outer_, so they must be destroyed
 * in the reverse order of their creation.
 */
#include "platform/core/Log.hpp"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {
std::mutex gLogMutex;
LogCapture* gCapture = nullptr;
LogLevel gStderrLevel = LogLevel::Info;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(gLogMutex);
    if (gCapture) gCapture->lines_.push_back({level, std::string(text)});
    // Relies on LogLevel being declared in rising severity: at Warning (1), Info (0) is skipped
    // and Error (2) is printed.
    if (level >= gStderrLevel) {
        // The text need not end in a null character, so its length is passed as the precision.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
}

void Log::SetStderrLevel(LogLevel level) {
    std::lock_guard lock(gLogMutex);
    gStderrLevel = level;
}

LogCapture::LogCapture() {
    std::lock_guard lock(gLogMutex);
    outer_ = gCapture;
    gCapture = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(gLogMutex);
    gCapture = outer_;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return Count(level, text) > 0;
}

// Matches the whole text, so "disk" does not count a line "disk full".
size_t LogCapture::Count(LogLevel level, std::string_view text) const {
    size_t n = 0;
    for (const auto& l : lines_)
        if (l.level == level && l.text == text) ++n;
    return n;
}

}  // namespace platform
