#include "app/MenuPlay.hpp"

#include <string>

#include "data/DinosaurTables.hpp"
#include "data/Scenes.hpp"
#include "menus/CarGarageHandler.hpp"
#include "menus/InfoPanelManger.hpp"
#include "platform/core/Log.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/ui/UiModule.hpp"
#include "state/FinancialManager.hpp"
#include "state/StringKeys.hpp"

namespace app {
namespace {

// Gives null for a missing or hidden object, one without a button and one that cannot be pressed.
// Callers hand the result straight to Tap, which takes null as "not tapped".
platform::Button* Shown(platform::GameObject* o) {
    if (!o || !o->activeInHierarchy()) return nullptr;
    platform::Button* b = o->GetComponent<platform::Button>();
    return b && b->IsInteractable() ? b : nullptr;
}

platform::Button* Shown(const platform::Ref<platform::GameObject>& o) {
    return Shown(o.Get());
}

// The shown button named `name` anywhere under `root`.
platform::Button* ShownUnder(platform::GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    // A match that is hidden or not interactable does not end the search, so a usable button of
    // the same name deeper down is still found.
    if (root->name() == name)
        if (platform::Button* b = Shown(root)) return b;
    for (platform::Transform* child : root->transform().children())
        if (platform::Button* b = ShownUnder(&child->gameObject(), name)) return b;
    return nullptr;
}

bool Shows(const platform::Ref<platform::GameObject>& o) {
    return o && o->activeInHierarchy();
}

}  // namespace

MenuPlay::MenuPlay(platform::World& world, std::optional<int> dinosaur, std::ostream& out)
    : world_(world), dinosaur_(dinosaur), out_(out) {}

bool MenuPlay::Tap(platform::Button* button) {
    // On false nothing is queued and the pause does not start, so the caller may try another
    // button in the same frame.
    if (!button) return false;
    world_.Module<platform::UiModule>().QueueClick(*button);
    nextTap_ = world_.timeAsDouble() + kTapSeconds;
    return true;
}

int MenuPlay::Choose() const {
    // Dereferenced without a check: Garage has made sure of the instance before it calls this.
    const game::CarGarageHandler& garage = *game::CarGarageHandler::instance;
    if (dinosaur_) return *dinosaur_;
    // The first dinosaur the wallet can unlock now, else the stored selection.
    if (const game::FinancialManager* wallet = game::FinancialManager::instance.Get()) {
        const int count = static_cast<int>(garage.carlist.size());
        for (int i = 1; i < count; ++i) {
            if (garage.IsUnlocked(i)) continue;
            const game::Cars& car = garage.carlist[static_cast<size_t>(i)];
            // Either currency is enough, and the lowest index that passes wins, not the cheapest.
            if (wallet->coins >= car.UnlockPrice || wallet->gems >= car.UnlockPriceGems) return i;
        }
    }
    return game::data::StoredSelection();
}

void MenuPlay::Garage() {
    game::CarGarageHandler* garage = game::CarGarageHandler::instance.Get();
    if (!garage) return;
    const int count = static_cast<int>(garage->carlist.size());
    if (wanted_ < 0) {
        wanted_ = Choose();
        if (wanted_ >= count) {
            platform::Log::Error("dinogame: the garage has no dinosaur " + std::to_string(wanted_) +
                                 "; playing the one it shows");
            wanted_ = garage->current;
        }
    }
    if (garage->current < wanted_) {
        if (!Tap(Shown(garage->nextButton))) wanted_ = garage->current;
        return;
    }
    if (garage->current > wanted_) {
        if (!Tap(Shown(garage->PrevButton))) wanted_ = garage->current;
        return;
    }
    // Shown: unlock it if it is locked, select it, play it.
    const double now = world_.timeAsDouble();
    if (borrowed_ && !Shown(garage->ButtonPlay) && now >= borrowedAt_ + kBorrowWaitSeconds)
        borrowed_ = false;  // no ad came: tap again
    if (!garage->IsUnlocked(wanted_) && !borrowed_) {
        const game::Cars& car = garage->carlist[static_cast<size_t>(wanted_)];
        const game::FinancialManager* wallet = game::FinancialManager::instance.Get();
        if (wallet && wallet->coins >= car.UnlockPrice && Tap(Shown(garage->ButtonUnlock))) return;
        if (wallet && wallet->gems >= car.UnlockPriceGems && Tap(Shown(garage->ButtonUnlockGems)))
            return;
        if (borrowTries_ < kBorrowTries && Tap(Shown(garage->ButtonBorow))) {
            if (borrowTries_++ == 0)
                out_ << "dinogame: borrowing dinosaur " << wanted_ << " for a run\n";
            borrowed_ = true;
            borrowedAt_ = now;
            return;
        }
        // The stored selection, unless that is the one it cannot have: then the first it owns.
        int fallback = game::data::StoredSelection();
        if (fallback == wanted_ || !garage->IsUnlocked(fallback)) {
            fallback = 0;
            while (fallback + 1 < count && (fallback == wanted_ || !garage->IsUnlocked(fallback)))
                ++fallback;
        }
        platform::Log::Warning("dinogame: dinosaur " + std::to_string(wanted_) +
                               " is locked and cannot be unlocked or borrowed; playing dinosaur " +
                               std::to_string(fallback));
        wanted_ = fallback;
        return;
    }
    if (garage->IsUnlocked(wanted_) &&
        platform::Prefs::GetInt(game::StringKeys::Key_PlayerSelected, 0) != wanted_) {
        game::MenuManager* menu = game::MenuManager::instance.Get();
        if (Tap(ShownUnder(menu ? menu->GaragePanel.Get() : nullptr, "SelectButton"))) return;
    }
    // A borrowed dinosaur's play button comes with the ad's reward: wait for it.
    Tap(Shown(garage->ButtonPlay));
}

void MenuPlay::BeforeFrame() {
    game::MenuManager* menu = game::MenuManager::instance.Get();
    if (menu != menu_.Get()) {
        // Another scene: a fresh look at it.
        menu_ = menu ? platform::Ref<game::MenuManager>(*menu) : platform::Ref<game::MenuManager>();
        wanted_ = -1;
        borrowed_ = false;
        borrowTries_ = 0;
        leftResults_ = false;
        stalled_ = false;
        sceneStart_ = world_.timeAsDouble();
        nextTap_ = sceneStart_ + kTapSeconds;
        firstTapFrame_ = world_.frameCount() + kFirstTapFrames;
    }
    const double now = world_.timeAsDouble();
    if (!menu) return;
    if (!Shows(menu->MenuContant)) {  // in play: the hunt's thumb
        // Moves along with play, so the stall time counts from when the menus came back.
        sceneStart_ = now;
        return;
    }
    if (!game::data::ResultsShown() && now - sceneStart_ > kStallSeconds) stalled_ = true;
    // Both gates must open: with frames of 1/3 s the 0.25 s are over after one frame, but the
    // frame count still holds the tap back until the second.
    if (now < nextTap_ || world_.frameCount() < firstTapFrame_) return;
    if (game::data::ResultsShown()) {
        const game::InfoPanelManger* info = game::InfoPanelManger::instance.Get();
        // One tap per scene: the flag stays set until another menu manager appears, so the button
        // is not pressed again while the loader is on its way.
        if (!leftResults_ &&
            Tap(ShownUnder(info ? info->ResultPanel.Get() : nullptr, "BackButton")))
            leftResults_ = true;
        return;
    }
    if (Shows(menu->GaragePanel)) {
        Garage();
        return;
    }
    if (Shows(menu->MainPanel)) Tap(ShownUnder(menu->MainPanel.Get(), "PlayButton"));
}

}  // namespace app
