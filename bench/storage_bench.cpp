// Cost of the preferences store's commit points: a saved balance change and a frame of writes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/storage/PreferencesStore.hpp"

namespace {
namespace fs = std::filesystem;
using platform::PreferencesStore;

// A fresh store in its own temporary folder, removed afterwards.
class BenchStore {
  public:
    explicit BenchStore(PreferencesStore::Durability durability) {
        std::string pattern = (fs::temp_directory_path() / "dg-storage-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir_ = pattern;
        platform::Log::SetStderrLevel(platform::LogLevel::Error);  // "not found" is expected
        store_.emplace(dir_ / "prefs.db", durability);
        platform::Log::SetStderrLevel(platform::LogLevel::Info);
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    PreferencesStore& Store() { return *store_; }

  private:
    fs::path dir_;
    std::optional<PreferencesStore> store_;
};

PreferencesStore::Durability DurabilityArg(const benchmark::State& state) {
    return state.range(0) ? PreferencesStore::Durability::PowerLoss
                          : PreferencesStore::Durability::ProcessKill;
}

// The wallet's save after a balance change: two scrambled texts, then a commit.
void BM_SavedBalanceChange(benchmark::State& state) {
    BenchStore bench(DurabilityArg(state));
    PreferencesStore& store = bench.Store();
    const std::string coins[] = {"c2NyYW1ibGVkIGNvaW5zIDEwMA==", "c2NyYW1ibGVkIGNvaW5zIDIwMA=="};
    const std::string gems[] = {"c2NyYW1ibGVkIGdlbXMgNQ==", "c2NyYW1ibGVkIGdlbXMgNg=="};
    size_t i = 0;
    for (auto _ : state) {
        store.SetString("42i6e270l370z84718", coins[i & 1]);
        store.SetString("944Q11118s8917i33649y37289", gems[i & 1]);
        store.Save();
        ++i;
    }
}
BENCHMARK(BM_SavedBalanceChange)->ArgName("power_loss_safe")->Arg(0)->Arg(1);

// A busy frame: 100 int writes, committed at the end of the frame.
void BM_FrameOf100IntWrites(benchmark::State& state) {
    BenchStore bench(DurabilityArg(state));
    PreferencesStore& store = bench.Store();
    std::vector<std::string> keys;
    for (int k = 0; k < 100; ++k) keys.push_back("counter" + std::to_string(k));
    int v = 0;
    for (auto _ : state) {
        for (const std::string& key : keys) store.SetInt(key, ++v);
        store.EndFrame();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_FrameOf100IntWrites)->ArgName("power_loss_safe")->Arg(0)->Arg(1);

}  // namespace
