// A dinosaur template that lacks a piece the game reads: one log line, and the run still ends in
// its results.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "data/Dinosaurs.hpp"
#include "platform/core/Log.hpp"
#include "player/PlayerSpawner.hpp"
#include "tests/app/MainSceneFixture.hpp"

namespace {

using game::data::DinosaurPieces;
using platform::LogLevel;

struct Missing {
    const char* name;  // the component left out, named by the lines it causes
    bool DinosaurPieces::*piece;
    size_t readers = 1;  // components that read the piece, each telling once
};

void PrintTo(const Missing& c, std::ostream* os) {
    *os << c.name;
}

class MissingPieceTest : public app_test::MainSceneFixture,
                         public ::testing::WithParamInterface<Missing> {};

TEST_P(MissingPieceTest, IsLoggedOnceAndTheRunEnds) {
    Load();
    DinosaurPieces pieces;
    pieces.*(GetParam().piece) = false;
    const platform::Template broken{"Dinosaur00", [pieces](platform::GameObject& root) {
                                        game::data::BuildDinosaur(root, 0, pieces);
                                    }};
    auto* spawner = InGame<game::PlayerSpawner>();
    ASSERT_NE(spawner, nullptr);
    spawner->reference[0] = &broken;

    // The hunt's thumb alone: no revive makes a second death.
    Play(0, 0, false);
    platform::LogCapture log;
    EXPECT_GT(FramesUntilResults(64 * 300), 0);
    std::vector<std::string> lines = Unexpected(log, LogLevel::Warning);
    for (std::string& e : Unexpected(log, LogLevel::Error)) lines.push_back(std::move(e));
    // Told once, by the code that reads the piece; nothing repeats frame after frame.
    size_t naming = 0;
    for (const std::string& line : lines) {
        naming += line.find(GetParam().name) != std::string::npos;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
    }
    EXPECT_EQ(naming, GetParam().readers) << ::testing::PrintToString(lines);
    // Besides, at most what a run without that piece shows (no camera for the steering, no
    // death to play, the radar's ready sound on the hidden rig).
    EXPECT_LE(lines.size(), GetParam().readers + 3u) << ::testing::PrintToString(lines);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, MissingPieceTest,
    ::testing::Values(Missing{"collider", &DinosaurPieces::characterController},
                      Missing{"PlayerController", &DinosaurPieces::locomotion},
                      Missing{"animator", &DinosaurPieces::animator},
                      // The spawner, and the attack trigger that arms its bites.
                      Missing{"RexController", &DinosaurPieces::body, 2},
                      Missing{"LedgeClimber", &DinosaurPieces::ledgeClimber},
                      Missing{"SkinnedMeshRenderer", &DinosaurPieces::mesh}),
    [](const ::testing::TestParamInfo<Missing>& info) {
        std::string name = info.param.name;
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        return name;
    });

}  // namespace
