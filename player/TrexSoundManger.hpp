// The sounds of a dinosaur model, played by its clips' events: steps, roar, bite, death roar. The
// roar's stop also ends the roar of a run; on a garage model it only stops the sound. A death
// during a roar ends that roar as its stop would.
#pragma once

#include "platform/audio/AudioSource.hpp"
#include "platform/core/World.hpp"

namespace game {

class TrexSoundManger : public platform::Component {
  public:
    platform::Ref<platform::AudioSource> step1;
    platform::Ref<platform::AudioSource> step2;
    platform::Ref<platform::AudioSource> TrexRoar;
    platform::Ref<platform::AudioSource> Bite;
    platform::Ref<platform::AudioSource> DeathRoar;
    bool isMenu = false;  // a garage model: the roar's end leaves the run's controls alone

    // Animation events.
    void Step1();
    void Step2();
    void TrexRoarplay();
    void TrexRoarStop();
    void TrexBitePlay();
    void TrexDeathRoarplay();
    void TrexDeathRoarStop();

    static void Messages(platform::MessageTable& t);

  private:
    // A missing source is told once per event: steps come many times a second.
    platform::AudioSource* Source(const platform::Ref<platform::AudioSource>& source,
                                  const char* event, unsigned bit);
    unsigned warned_ = 0;
};

}  // namespace game
