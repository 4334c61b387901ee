// The world's lifetime, the current world, and the log lines for faults in callbacks and modules.
#include "platform/core/World.hpp"

#include <exception>
#include <string>
#include <typeinfo>

#include "platform/core/Log.hpp"
#include "platform/core/WorldInternal.hpp"

namespace platform {

using world_detail::kAllScenes;

World* World::current_ = nullptr;

size_t detail::NextModuleSlot() {
    static size_t next = 0;
    return next++;
}

World::World() {
    if (current_) Log::Warning("A second world was created; it replaces the current one.");
    current_ = this;
}

World::~World() {
    ++lockDepth_;  // destroy callbacks may not load a scene into a dying world
    // Shutting down: nothing posted from now on will run.
    if (const size_t dropped = posted_->Close().size())
        Log::Info("Dropped " + std::to_string(dropped) +
                  " posted callbacks that had not run at shutdown.");
    // Everything goes, persistent objects too, with their disable and destroy callbacks.
    DestroyRoots(kAllScenes);
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
    modules_.clear();
    faults_.Flush();
    if (current_ == this) current_ = nullptr;
}

World& World::Current() {
    if (!current_) throw MissingReferenceError("no world is running");
    return *current_;
}

void World::ReportFault(const Component* who, std::string_view callback, const char* what) {
    std::string where = who ? who->type().name : std::string("engine");
    const std::string line = "Exception in " + where + "." + std::string(callback) + ": " + what;
    // A fault that comes back every step is logged once, then counted.
    faults_.Report(who ? who->id() : 0, line, LogLevel::Error, line, unscaledTime_);
}

void World::ReportModuleFault(const EngineModule& module, std::string_view hook, const char* what) {
    const std::string where = ReadableTypeName(typeid(module).name());
    const std::string line = "Exception in " + where + "." + std::string(hook) + ": " + what;
    faults_.Report(0, line, LogLevel::Error, line, unscaledTime_);
}

void World::LogRepeated(uint64_t object, std::string_view where, LogLevel level,
                        std::string_view text) {
    faults_.Report(object, where, level, text, unscaledTime_);
}

}  // namespace platform
