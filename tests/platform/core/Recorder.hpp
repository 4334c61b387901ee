// A component that writes each callback it receives into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "platform/core/World.hpp"

namespace core_tests {

// Keeps one process-wide list of strings, made on first use, to which Recorder components append a
// line per callback so that tests can compare the order of events; the list outlives a single
// test, so a test has to clear it before recording.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public platform::Component {
  public:
    explicit Recorder(std::string tag = "") : tag_(std::move(tag)) {}
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override {
        if (logFrames) Note("update");
    }
    void OnFixedUpdate() override {
        if (logFrames) Note("fixed");
    }
    void OnLateUpdate() override {
        if (logFrames) Note("late");
    }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

    void Note(const std::string& what) { Journal().push_back(Label() + what); }
    // A tag of "main" turns "create" into "main:create"; an empty tag leaves plain "create".
    std::string Label() const { return tag_.empty() ? "" : tag_ + ":"; }

    bool logFrames = false;

  private:
    std::string tag_;
};

}  // namespace core_tests
