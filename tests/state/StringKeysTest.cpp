/*
 * Pins the names under which values are stored: a string hash printed as a signed decimal number.
 * The hash works on UTF-16 units, so the UTF-8 conversion is checked along with it. The later
 * tests compare the named keys and the two level tables with the hash of their source names. A
 * changed result here would mean that values saved earlier are no longer found.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "state/HashedStorageKey.hpp"
#include "state/StringKeys.hpp"

using game::HashedStorageKey;
using game::StringKeys;

namespace {

// The expected numbers are fixed results, not computed by the test, so a change to the hash can't
// slip through by changing both sides.
TEST(HashedStorageKey, WorkedExamples) {
    struct Case {
        std::string_view name, key;
    };
    const Case cases[] = {
        {"Key_Sound", "1518745611"},
        {"Key_CashtOTAL", "-952553405"},  // negative: leading minus
        {"abc", "1099313834"},
        {"", "371857150"},                   // both lanes at 5381
        {"\xC3\xA9", "372029253"},           // U+00E9, one unit
        {"\xF0\x9F\x98\x80", "1126268081"},  // U+1F600, a surrogate pair
    };
    for (const Case& c : cases) EXPECT_EQ(HashedStorageKey(c.name), c.key) << c.name;
}

TEST(HashedStorageKey, StopsAtTheFirstZeroUnitAndIsCaseSensitive) {
    // The explicit length of 7 keeps the zero and "def" in the view; without it the view would end
    // at the zero and the check would prove nothing.
    EXPECT_EQ(HashedStorageKey(std::string_view("abc\0def", 7)), HashedStorageKey("abc"));
    // The two names differ only in the case of one letter, and both are in use as source names
    // further down.
    EXPECT_NE(HashedStorageKey("Key_Survival_Overall"), HashedStorageKey("Key_Survival_OverAll"));
}

// A sequence that starts well but is cut short becomes one replacement unit, as with E2 82 before
// "z". Bytes that can't belong to a valid sequence are replaced one by one, so ED A0 80 gives
// three.
TEST(HashedStorageKey, MalformedUtf8BecomesReplacementUnits) {
    struct Case {
        std::string_view in;
        std::u16string out;
    };
    const Case cases[] = {
        {"a\xC3", u"a\uFFFD"},                    // cut short at the end
        {"\xE2\x82z", u"\uFFFDz"},                // cut short before an ASCII byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
        {"\xE2\x82\xAC", u"\u20AC"},              // well-formed, for contrast
    };
    for (const Case& c : cases) EXPECT_EQ(game::Utf8ToUtf16(c.in), c.out);
}

// The member's own name is not always the hashed one: Key_Challenge uses "Key_Survival" and
// Key_Is_Splash uses "Key_Sound". Renaming a member is harmless, but changing its source string
// moves the stored value.
TEST(StringKeys, EveryMemberIsTheKeyOfItsName) {
    struct Case {
        const std::string& member;
        const char* name;
    };
    const Case cases[] = {
        {StringKeys::Key_LevelType, "Key_LevelType"},
        {StringKeys::Key_CashtOTAL, "Key_CashtOTAL"},
        {StringKeys::Key_PlayerSelected, "Key_PlayerSelected"},
        {StringKeys::Key_Restart, "Key_Restart"},
        {StringKeys::Key_Challenge, "Key_Survival"},
        {StringKeys::Key_Loop, "Key_Loop"},
        {StringKeys::Key_Challenge_Overall, "Key_Survival_Overall"},
        {StringKeys::Key_Loop_Overall, "Key_Loop_Overall"},
        {StringKeys::Key_Loop_Sound, "Key_Sound"},
        {StringKeys::Key_Is_Splash, "Key_Sound"},
        {StringKeys::Key_Loading, "Key_Loading"},
        {StringKeys::Key_Timer, "Key_Timer"},
        {StringKeys::Key_Time, "Key_Time"},
        {StringKeys::Key_Envoirment, "Key_Envoirment"},
        {StringKeys::Key_Cars, "Key_Cars"},
        {StringKeys::Key_Custom_Cars, "Key_Custom_Cars"},
        {StringKeys::Key_UI, "Key_UI"},
        {StringKeys::Key_Wapone, "Key_Wapone"},
        {StringKeys::Key_ChangeTo, "Key_ChangeTo"},
        {StringKeys::Key_ChangeNumber, "Key_ChangeNumber"},
        {StringKeys::Key_Survival, "Key_Survival"},
        {StringKeys::Key_Survival_OverAll, "Key_Survival_OverAll"},
        {StringKeys::Key_GamePlay_Complete, "Key_GamePlay_Complete"},
        {StringKeys::Key_Level_TypeOverAll, "Key_Level_TypeOverAll"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.member, HashedStorageKey(c.name)) << c.name;
    // Literal values as well, because the loop above compares two results of the same hash and
    // would pass even if the hash changed.
    EXPECT_EQ(StringKeys::Key_Loop_Sound, "1518745611");
    EXPECT_EQ(StringKeys::Key_CashtOTAL, "-952553405");
    EXPECT_EQ(StringKeys::survivalmax, 10);
    EXPECT_EQ(StringKeys::time, 10);
}

// Members with the same source name read and write one stored value, so saving through one changes
// the other. Key_Challenge_Overall and Key_Survival_OverAll look alike but stay separate because
// of the capital A.
TEST(StringKeys, RepeatedNamesShareTheirKeys) {
    EXPECT_EQ(StringKeys::Key_Challenge, StringKeys::Key_Survival);
    EXPECT_EQ(StringKeys::Key_Is_Splash, StringKeys::Key_Loop_Sound);
    EXPECT_NE(StringKeys::Key_Challenge_Overall, StringKeys::Key_Survival_OverAll);
}

// Both tables hold 13 entries for 12 levels. Index i holds level i + 1, so index 2 is level 3, and
// index 12 repeats it instead of naming a level 13.
TEST(StringKeys, LevelTablesEndWithLevelThreeAgain) {
    for (const auto* table : {&StringKeys::Key_Levels, &StringKeys::Key_Levels_Max}) {
        // The second table uses the same names with "_Max" added, for example "Level3_Max".
        const std::string suffix = table == &StringKeys::Key_Levels ? "" : "_Max";
        ASSERT_EQ(table->size(), 13u);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ((*table)[i], HashedStorageKey("Level" + std::to_string(i + 1) + suffix));
        EXPECT_EQ((*table)[12], (*table)[2]);
        // Level1 .. Level12 (Level10 to Level12 included) are all different.
        EXPECT_EQ(std::set<std::string>(table->begin(), table->end()).size(), 12u);
    }
}

}  // namespace
