#include "run/GamesServiceAuthentication.hpp"

#include "platform/services/GamesService.hpp"

namespace game {

void GamesServiceAuthentication::OnCreate() {
    instance = *this;
    isAutherrized = false;
    platform::GamesService& service = platform::GamesService::Get();
    service.Activate();
    // The answer may come after this scene is gone; it then reaches nobody.
    service.Authenticate([self = platform::Ref<GamesServiceAuthentication>(*this)](bool ok) {
        if (GamesServiceAuthentication* s = self.Get()) s->ProcessAuthentication(ok);
    });
}

}  // namespace game
