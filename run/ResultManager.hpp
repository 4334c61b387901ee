// The run's figures for the results panel: kill and artefact coins, kills, score, survival bonus.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/World.hpp"
#include "platform/ui/Text.hpp"

namespace game {

class ResultManager : public platform::Component {
  public:
    static inline platform::Ref<ResultManager> instance;

    platform::Ref<platform::Text> survivalBonusText;
    platform::Ref<platform::Text> totalCoinText;
    platform::Ref<platform::Text> CoinsCollectedText;
    platform::Ref<platform::Text> artifactCoinText;
    platform::Ref<platform::Text> survivalTimeText;
    platform::Ref<platform::Text> scoreText;
    platform::Ref<platform::Text> killsText;
    platform::Ref<platform::GameObject> ResulDoubleRewardButton;
    int32_t coinsCollected = 0;
    int32_t survivalBonus = 0;
    int32_t artifactCoinsTotal = 0;
    int32_t score = 0;
    int32_t kills = 0;

    void OnStart() override;

    void UpdateCoins(int32_t newCoins);
    void UpdateKills(int32_t newKills);
    void UpdateArtifactCoinText();
    void UpdateArtefact(int32_t newarte);
    void UpdateScore(int32_t newScore);
    void UpdatesurvivalBonus(float newarte, std::string timet);
    static int32_t CalculateSurvivalBonus(float seconds);
    void UpdateTotalCoinText();
    void ResulbuttoN(bool no);
    // Pays the survival bonus into the wallet; once per run, whatever calls it again.
    void PaySurvivalBonus();

    static void Messages(platform::MessageTable& t) {
        t.Add("ResulbuttoN", &ResultManager::ResulbuttoN);
        t.Add("UpdateArtifactCoinText", &ResultManager::UpdateArtifactCoinText);
    }

  private:
    bool bonusPaid_ = false;
};

}  // namespace game
