/*
 * Keeps the given settings and the command line's address apart and rebuilds a merged copy after
 * either changes; readers see only that copy.
 */
#include "AdsManager/CatalogueSettings.hpp"

#include <utility>

namespace game {

namespace {
CatalogueSettings& Slot() {
    static CatalogueSettings settings;
    return settings;
}
std::optional<std::string>& OverrideSlot() {
    static std::optional<std::string> url;
    return url;
}
// Settings with the command line's address in force.
CatalogueSettings& Effective() {
    static CatalogueSettings settings;
    return settings;
}
// Starts from Slot each time, so clearing the override brings the stored baseUrl back.
void Refresh() {
    Effective() = Slot();
    if (OverrideSlot()) Effective().baseUrl = *OverrideSlot();
}
}  // namespace

const CatalogueSettings& CatalogueSettings::Current() {
    return Effective();
}

void CatalogueSettings::Set(CatalogueSettings settings) {
    Slot() = std::move(settings);
    Refresh();
}

void CatalogueSettings::SetBaseUrlOverride(std::optional<std::string> url) {
    OverrideSlot() = std::move(url);
    Refresh();
}

}  // namespace game
