/*
 * Publishes the shared fire flag and lowers it at scene start.
 */
#include "run/FireBotton.hpp"

namespace game {

void FireBotton::OnStart() {
    instance = *this;
    fire = false;
}

}  // namespace game
