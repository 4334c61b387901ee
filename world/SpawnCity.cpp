/*
 * Creates up to three city templates once, skipping unset ones.
 */
#include "world/SpawnCity.hpp"

namespace game {

void SpawnCity::OnCreate() {
    for (const platform::Template* t : {CityBlock1, CityBlock2, CityBoarders})
        if (t) platform::Instantiate(*t);
}

}  // namespace game
