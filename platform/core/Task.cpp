/*
 * Turns a stored exception into log text by rethrowing and catching it, and logs task failures
 * that were never observed.
 */
#include "platform/core/Task.hpp"

#include "platform/core/Log.hpp"

namespace platform::detail {

std::string DescribeFailure(const std::exception_ptr& error) {
    // Rethrowing needs a non-null pointer.
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void LogUnobservedTaskFailure(const std::exception_ptr& error) {
    Log::Error("A task failed and nothing awaited it: " + DescribeFailure(error));
}

}  // namespace platform::detail
