#include "world/TutorialManager.hpp"

#include "platform/storage/Prefs.hpp"

namespace game {

void TutorialManager::OnStart() {
    instance = *this;
    tutorialCompleted = platform::Prefs::GetInt(tutorialkey, 0) == 1;
}

}  // namespace game
