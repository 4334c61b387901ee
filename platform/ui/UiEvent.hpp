// A widget event: code listeners and scene bindings to component operations, called in order added.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Messages.hpp"
#include "platform/core/Object.hpp"

namespace platform {

namespace detail {
// Calls target's operation through its world, which applies the by-name rule to missing ones.
void CallBinding(const Ref<Component>& target, const std::string& operation, const MessageArg& arg);
void ReportListenerFault(const char* what);
}  // namespace detail

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;

    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        auto e = std::make_unique<Entry>();
        e->fn = std::move(fn);
        return Push(std::move(e));
    }
    // A scene binding: the target's operation by name, with the constant argument when one is
    // given, else the event's own value when the event carries one.
    int AddBinding(Ref<Component> target, std::string operation, MessageArg arg = {}) {
        auto e = std::make_unique<Entry>();
        e->binding = true;
        e->target = std::move(target);
        e->operation = std::move(operation);
        e->arg = std::move(arg);
        return Push(std::move(e));
    }
    void RemoveListener(int id) {
        for (auto& e : entries_)
            if (e->id == id) Drop(*e);
        Compact();
    }
    // Code listeners only: scene bindings belong to the scene and stay.
    void RemoveAllListeners() {
        for (auto& e : entries_)
            if (!e->binding) Drop(*e);
        Compact();
    }
    int listenerCount() const {
        int n = 0;
        for (const auto& e : entries_) n += e->removed ? 0 : 1;
        return n;
    }

    // Entries added while invoking wait for the next invoke; a throwing listener is logged and
    // the rest still run.
    void Invoke(Args... args) {
        if (entries_.empty()) return;
        ++invoking_;
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            Entry& e = *entries_[i];  // stable: entries are heap nodes, the vector may grow
            if (e.removed) continue;
            try {
                if (e.binding)
                    detail::CallBinding(e.target, e.operation, BindingArg(e.arg, args...));
                else
                    e.fn(args...);
            } catch (const std::exception& ex) {
                detail::ReportListenerFault(ex.what());
            } catch (...) {
                detail::ReportListenerFault("unknown exception");
            }
        }
        --invoking_;
        Compact();
    }

  private:
    struct Entry {
        int id = 0;
        bool binding = false;
        bool removed = false;
        Listener fn;
        Ref<Component> target;
        std::string operation;
        MessageArg arg;
    };

    static const MessageArg& BindingArg(const MessageArg& constant) { return constant; }
    template <class A>
    static MessageArg BindingArg(const MessageArg& constant, const A& value) {
        if (constant.index() != 0) return constant;
        if constexpr (std::is_constructible_v<MessageArg, const A&>)
            return MessageArg(value);
        else
            return constant;
    }

    int Push(std::unique_ptr<Entry> e) {
        e->id = nextId_++;
        int id = e->id;
        entries_.push_back(std::move(e));
        return id;
    }
    void Drop(Entry& e) {
        e.removed = true;
        dirty_ = true;
    }
    void Compact() {
        if (invoking_ > 0 || !dirty_) return;
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->removed; });
        dirty_ = false;
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    int nextId_ = 1;
    int invoking_ = 0;
    bool dirty_ = false;
};

}  // namespace platform
