// Mission kill and save counters with their labels.
#pragma once

#include <cstdint>

#include "platform/core/World.hpp"
#include "platform/ui/Text.hpp"

namespace game {

class LevelStatics : public platform::Component {
  public:
    static inline platform::Ref<LevelStatics> instance;

    // Both labels are optional: the counts go on without them, and a label keeps its scene text
    // until the first addition.
    platform::Ref<platform::Text> Killtext;
    platform::Ref<platform::Text> MarkText;
    int32_t Kill = 0;
    int32_t Saves = 0;

    void OnStart() override;

    void AddKills(int32_t amount);
    void AddSave(int32_t amount);

    // The names are the strings a message must carry to reach AddKills and AddSave.
    static void Messages(platform::MessageTable& t) {
        t.Add("AddKills", &LevelStatics::AddKills);
        t.Add("AddSave", &LevelStatics::AddSave);
    }
};

}  // namespace game
