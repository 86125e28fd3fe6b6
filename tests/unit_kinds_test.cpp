// The table of unit kinds holds together: every lookup finds one row, and
// every text fits the panel it is drawn in.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>

#include "state/game_state.h"
#include "state/unit_kinds.h"

TEST(UnitKinds, CodesKeysAndTextsAreUniqueAndFit) {
    std::set<char> codes, build_codes;
    std::set<std::pair<BuildGroup, char>> keys;
    for (const UnitKind& kind : kUnitKinds) {
        EXPECT_TRUE(codes.insert(kind.code).second) << kind.code;
        EXPECT_TRUE(build_codes.insert(kind.build.code).second) << kind.code;
        EXPECT_TRUE(keys.insert({kind.build.group, kind.build.key}).second) << kind.code;
        EXPECT_EQ(unit_kind(kind.code), &kind);
        EXPECT_EQ(unit_kind_built_by(kind.build.code), &kind);
        EXPECT_LE(std::strlen(kind.panel.name), 14u) << kind.code;
        EXPECT_LE(std::strlen(kind.panel.attack), 9u) << kind.code;
        EXPECT_LE(std::strlen(kind.panel.defence), 9u) << kind.code;
        // Only ships carry a load, and they all can.
        EXPECT_EQ(kind.panel.loaded_name != nullptr, kind.move.travel == Travel::kShip)
            << kind.code;
        if (kind.panel.loaded_name != nullptr) {
            EXPECT_LE(std::strlen(kind.panel.loaded_name), 14u) << kind.code;
        }
        EXPECT_EQ(kind.turn_start.news != nullptr,
                  kind.turn_start.ability != TurnStartAbility::kNone)
            << kind.code;
    }
    // The empty square, the studies and the spell strikes are no units.
    for (char code : {'-', kBuildSocial, '!', '?', '1', '2', '3'}) {
        EXPECT_EQ(unit_kind(code), nullptr) << code;
        EXPECT_EQ(unit_kind_built_by(code), nullptr) << code;
    }
    EXPECT_EQ(unit_kind(kSettlers)->build.code, kSettlersBuild);
    EXPECT_NE(unit_kind(kInfantry), nullptr);
}
