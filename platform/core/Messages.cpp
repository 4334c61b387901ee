/*
 * Keeps one process-wide set of operation names, filled from message tables and queried under a
 * mutex. Names are never removed, and one listed by several types is stored once.
 */
#include "platform/core/Messages.hpp"

#include <mutex>
#include <unordered_set>

namespace platform {
namespace {
struct Listed {
    std::mutex mutex;
    std::unordered_set<std::string, StringHash, std::equal_to<>> names;
};
// Built on first use: types describe themselves during static initialisation.
Listed& ListedNames() {
    static Listed listed;
    return listed;
}
}  // namespace

void ListOperationNames(const MessageTable& table) {
    Listed& l = ListedNames();
    std::lock_guard lock(l.mutex);
    table.ForEachName([&](const std::string& name) { l.names.insert(name); });
}

bool IsListedOperation(std::string_view name) {
    Listed& l = ListedNames();
    std::lock_guard lock(l.mutex);
    // The transparent hash and comparison let this search without building a std::string.
    return l.names.find(name) != l.names.end();
}

}  // namespace platform
