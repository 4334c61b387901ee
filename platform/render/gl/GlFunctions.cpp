/*
 * Defines the pointers, null at first, and fills them in list order; a failure leaves the later
 * ones unchanged.
 */
#include "platform/render/gl/GlFunctions.hpp"

namespace platform::gl {

#define DG_GL_DEFINE(type, name, symbol) type name = nullptr;
DG_GL_FUNCTIONS(DG_GL_DEFINE)
#undef DG_GL_DEFINE

bool Load(void* (*lookup)(const char*), const char** missing) {
// The reported name is a string literal, so it outlives the call.
#define DG_GL_LOAD(type, name, symbol)              \
    name = reinterpret_cast<type>(lookup(#symbol)); \
    if (!name) {                                    \
        if (missing) *missing = #symbol;            \
        return false;                               \
    }
    DG_GL_FUNCTIONS(DG_GL_LOAD)
#undef DG_GL_LOAD
    return true;
}

}  // namespace platform::gl
