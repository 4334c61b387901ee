// The catalogue record's JSON: written compact in member order with null for a missing name,
// read tolerantly (absent members keep defaults, others ignored, any case, numbers as text),
// and anything else a format failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "AdsManager/Game.hpp"

namespace {

using game::FirstGameFromJson;
using game::Game;
using game::GameFormatError;
using game::GameFromJson;
using game::ToJson;

Game Make(int32_t id, std::optional<std::string> name, std::optional<std::string> package,
          int32_t status) {
    Game g;
    g.GameID = id;
    g.GameName = std::move(name);
    g.PackageName = std::move(package);
    g.Status = status;
    return g;
}

TEST(GameJsonTest, WrittenCompactInMemberOrderWithNullForNoText) {
    EXPECT_EQ(ToJson(Game{}), R"({"GameID":0,"GameName":null,"PackageName":null,"Status":0})");
    EXPECT_EQ(ToJson(Make(12, "Dino \"Hunt\"", "", -1)),
              R"({"GameID":12,"GameName":"Dino \"Hunt\"","PackageName":"","Status":-1})");
    // Written and read back, the record is the same.
    const Game g = Make(3, "Ünïcode ✓", std::nullopt, 1);
    EXPECT_EQ(GameFromJson(ToJson(g)), g);
}

TEST(GameJsonTest, ReadTolerantly) {
    const std::pair<const char*, Game> cases[] = {
        {"{}", Game{}},
        {R"({"GameID":7})", Make(7, std::nullopt, std::nullopt, 0)},
        {R"({"Status":1,"Extra":[1,2],"GameName":"A"})", Make(0, "A", std::nullopt, 1)},
        {R"({"gameid":4,"GAMENAME":"B","packageName":"p","status":1})", Make(4, "B", "p", 1)},
        {R"({"GameID":"42","Status":"1"})", Make(42, std::nullopt, std::nullopt, 1)},
        {R"({"GameID":5.0,"GameName":null,"PackageName":null,"Status":null})", Make(5, {}, {}, 0)},
        // The exact name wins over another case.
        {R"({"status":2,"Status":1})", Make(0, std::nullopt, std::nullopt, 1)},
        {" \n{\"GameID\":-3}\t", Make(-3, std::nullopt, std::nullopt, 0)},
    };
    for (const auto& [text, want] : cases) {
        SCOPED_TRACE(text);
        const std::optional<Game> got = GameFromJson(text);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, want);
    }
    EXPECT_EQ(GameFromJson("null"), std::nullopt);
}

TEST(GameJsonTest, AnythingElseIsAFormatFailure) {
    for (const char* text :
         {"", "{", "nul", "[]", "7", R"("text")", R"({"GameID":1}x)", R"({"GameID":"seven"})",
          R"({"GameID":1.5})", R"({"GameID":4294967296})", R"({"Status":true})",
          R"({"GameName":5})", R"({"PackageName":{}})", R"({"GameID":" 7"})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(GameFromJson(text), GameFormatError);
    }
}

TEST(GameJsonTest, AListGivesItsFirstRecord) {
    EXPECT_EQ(FirstGameFromJson(R"([{"GameID":1},{"GameID":2}])"),
              Make(1, std::nullopt, std::nullopt, 0));
    EXPECT_EQ(FirstGameFromJson("[null]"), std::nullopt);
    for (const char* text : {"[]", "{}", "null", "[1]", "[{\"GameID\":true}]", "["}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(FirstGameFromJson(text), GameFormatError);
    }
}

}  // namespace

namespace {

// The failure's text ends up in a log line: short and printable, however large or broken the
// answer that caused it.
TEST(GameJsonTest, AFormatFailureQuotesLittleOfAHugeOrNonUtf8Answer) {
    const std::string big(1 << 20, 'a');
    for (const std::string& text :
         {"{\"GameName\":\"" + big + "\xFF\"}", "{\"GameName\":\"" + big,
          "{\"GameID\":" + std::string(1 << 20, '9') + "}", std::string("{\"\xC3\x28\":1}")}) {
        try {
            (void)GameFromJson(text);
            ADD_FAILURE() << "no failure";
        } catch (const GameFormatError& e) {
            const std::string what = e.what();
            EXPECT_LT(what.size(), 300u);
            EXPECT_EQ(what.rfind("the answer is not valid JSON: ", 0), 0u) << what.substr(0, 300);
            EXPECT_TRUE(std::all_of(what.begin(), what.end(), [](char c) {
                return c >= 0x20 && c < 0x7F;
            })) << what.substr(0, 300);
        }
    }
}

}  // namespace
