// Operations callable by name: animation events, call-by-name timers and UI bindings go through it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace platform {

class Component;

// The one constant argument a by-name call may carry.
using MessageArg = std::variant<std::monostate, bool, int, float, std::string>;

struct MessageEntry {
    std::function<void(Component&, const MessageArg&)> call;
    int argIndex = 0;  // which MessageArg alternative the operation takes
};

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

class MessageTable {
  public:
    template <class T>
    void Add(std::string name, void (T::*op)()) {
        Put<T>(std::move(name), 0, [op](T& t, const MessageArg&) { (t.*op)(); });
    }
    template <class T>
    void Add(std::string name, void (T::*op)(bool)) {
        Put<T>(std::move(name), 1, [op](T& t, const MessageArg& a) { (t.*op)(std::get<bool>(a)); });
    }
    template <class T>
    void Add(std::string name, void (T::*op)(int)) {
        Put<T>(std::move(name), 2, [op](T& t, const MessageArg& a) { (t.*op)(std::get<int>(a)); });
    }
    template <class T>
    void Add(std::string name, void (T::*op)(float)) {
        Put<T>(std::move(name), 3,
               [op](T& t, const MessageArg& a) { (t.*op)(std::get<float>(a)); });
    }
    template <class T>
    void Add(std::string name, void (T::*op)(std::string)) {
        Put<T>(std::move(name), 4,
               [op](T& t, const MessageArg& a) { (t.*op)(std::get<std::string>(a)); });
    }
    template <class T>
    void Add(std::string name, void (T::*op)(const std::string&)) {
        Put<T>(std::move(name), 4,
               [op](T& t, const MessageArg& a) { (t.*op)(std::get<std::string>(a)); });
    }
    // Any callable taking the component; for operations with other signatures or defaults.
    template <class T, class F>
    void AddCustom(std::string name, int argIndex, F f) {
        Put<T>(std::move(name), argIndex, std::move(f));
    }

    const MessageEntry* Find(std::string_view name) const {
        auto it = entries_.find(name);
        return it == entries_.end() ? nullptr : &it->second;
    }
    bool empty() const { return entries_.empty(); }
    template <class F>
    void ForEachName(F&& f) const {
        for (const auto& [name, entry] : entries_) f(name);
    }

  private:
    template <class T, class F>
    void Put(std::string name, int argIndex, F f) {
        entries_[std::move(name)] = MessageEntry{
            [f = std::move(f)](Component& c, const MessageArg& a) { f(static_cast<T&>(c), a); },
            argIndex};
    }

    std::unordered_map<std::string, MessageEntry, StringHash, std::equal_to<>> entries_;
};

// Every operation name that some component type lists. Types are described at start-up, so a
// name missing here is a typo or a removed operation, not a receiver that is merely absent.
void ListOperationNames(const MessageTable& table);
bool IsListedOperation(std::string_view name);

}  // namespace platform
