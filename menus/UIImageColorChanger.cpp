/*
 * Shows a count as lit segments by blacking out the whole bar and then whitening the front of it.
 */
#include "menus/UIImageColorChanger.hpp"

#include <algorithm>

namespace game {

void UIImageColorChanger::ChangeImagesColor(int32_t changeUpToIndex) {
    ResetImagesColor();
    // Clamps to the bar: with 5 segments, 3 lights indexes 0 to 2, 9 lights all five, and zero or
    // less none.
    const int32_t n = std::min(changeUpToIndex, static_cast<int32_t>(imageArray.size()));
    for (int32_t i = 0; i < n; ++i)
        if (platform::Image* img = imageArray[static_cast<size_t>(i)].Get())
            img->color = platform::Color{1.f, 1.f, 1.f, 1.f};
}

void UIImageColorChanger::ResetImagesColor() {
    for (const platform::Ref<platform::Image>& segment : imageArray)
        if (platform::Image* img = segment.Get()) img->color = platform::Color{0.f, 0.f, 0.f, 1.f};
}

}  // namespace game
