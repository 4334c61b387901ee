/*
 * Keeps running kill and save totals that start at zero, and rewrites the matching label, where
 * one is set, at each addition.
 */
#include "run/LevelStatics.hpp"

#include <string>

namespace game {

void LevelStatics::OnStart() {
    instance = *this;
    Kill = 0;
    Saves = 0;
}

void LevelStatics::AddKills(int32_t amount) {
    Kill += amount;
    if (Killtext) Killtext->text = "Kill:" + std::to_string(Kill);
}

void LevelStatics::AddSave(int32_t amount) {
    Saves += amount;
    if (MarkText) MarkText->text = "Save:" + std::to_string(Saves);
}

}  // namespace game
