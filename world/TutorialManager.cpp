/*
 * Walks the player through a list of step objects, one visible at a time, while the hunger meter
 * and radar are held in their tutorial state. OnStart either switches the whole object off, when
 * the completion mark is stored, or opens the panel at the current step. NextStep then moves
 * forward, and the call after the last step stores the mark, closes everything and releases the
 * meter and radar.
 */
#include "world/TutorialManager.hpp"

#include "platform/storage/Prefs.hpp"
#include "player/HungerManger.hpp"
#include "player/RadarManger.hpp"

namespace game {

void TutorialManager::Messages(platform::MessageTable& t) {
    t.Add("NextStep", &TutorialManager::NextStep);
    t.Add("ShowStep", &TutorialManager::ShowStep);
    t.Add("HideAllSteps", &TutorialManager::HideAllSteps);
    t.Add("TuturialOff", &TutorialManager::TuturialOff);
    t.Add("HideAllUnwanted", &TutorialManager::HideAllUnwanted);
}

void TutorialManager::OnStart() {
    instance = *this;
    tutorialCompleted = platform::Prefs::GetInt(tutorialkey, 0) == 1;
    // Returns before Freeze, so a finished tutorial leaves the meter and radar flags untouched.
    if (tutorialCompleted) {
        gameObject().SetActive(false);
        return;
    }
    // All steps are hidden first, so one left active in the scene does not show beside the current
    // one.
    HideAllSteps();
    if (platform::GameObject* panel = TutorialPanel.Get()) panel->SetActive(true);
    ShowStep(currentStepIndex);
    Freeze(true);
}

void TutorialManager::Freeze(bool frozen) {
    if (HungerManger* meter = hungerManger.Get()) meter->istuturial = frozen;
    if (RadarManger* radar = radarManger.Get()) radar->istuturial = frozen;
}

void TutorialManager::ShowStep(int32_t stepIndex) {
    // An index outside the list shows nothing, which also covers an empty list.
    if (stepIndex < 0 || stepIndex >= static_cast<int32_t>(tutorialSteps.size())) return;
    if (platform::GameObject* step = tutorialSteps[static_cast<size_t>(stepIndex)].Get())
        step->SetActive(true);
}

void TutorialManager::HideAllSteps() {
    for (const platform::Ref<platform::GameObject>& step : tutorialSteps)
        if (platform::GameObject* o = step.Get()) o->SetActive(false);
}

void TutorialManager::NextStep() {
    const int32_t count = static_cast<int32_t>(tutorialSteps.size());
    // With three steps the index goes 0, 1, 2 and the third call falls through to the ending
    // below. An empty list ends on the first call, since 0 is not below -1.
    if (currentStepIndex < count - 1) {
        if (currentStepIndex >= 0)
            if (platform::GameObject* step =
                    tutorialSteps[static_cast<size_t>(currentStepIndex)].Get())
                step->SetActive(false);
        ++currentStepIndex;
        ShowStep(currentStepIndex);
        return;
    }
    tutorialCompleted = true;
    // The same key the start reads and the run's end writes.
    platform::Prefs::SetInt(tutorialkey, 1);
    if (platform::GameObject* panel = TutorialPanel.Get()) panel->SetActive(false);
    HideAllSteps();
    gameObject().SetActive(false);
    // Switching the object off does not stop this call, so the meter and radar are still released.
    Freeze(false);
}

// Only stores the mark, which OnStart reads next time; a tutorial already open stays open.
void TutorialManager::TuturialOff() {
    platform::Prefs::SetInt(tutorialkey, 1);
}

void TutorialManager::HideAllUnwanted() {
    for (const platform::Ref<platform::GameObject>& o : UnwadedObjects)
        if (platform::GameObject* u = o.Get()) u->SetActive(false);
}

}  // namespace game
