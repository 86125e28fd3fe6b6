/*
 * Turns a science level into a rank title in two steps: the level becomes a band from 0 to 8, and
 * the band indexes the table of the chosen science. The returned pointers are to string literals,
 * so callers never free them.
 */
#include "present/titles.h"

#include <array>

namespace {

constexpr auto kSocialTitles =
    std::to_array<const char*>({"Tyrant", "Follower", "Missionary", "Clergyman", "Priest", "Bishop",
                                "ArchBishop", "Papal", "Avatar"});
// The array takes its size from its list, and the lookup has no bounds check, so a missing title
// must fail here.
static_assert(kSocialTitles.size() == kScienceBands);
constexpr auto kMilitaryTitles =
    std::to_array<const char*>({"Pacifist", "Peasant", "Soldier", "Squire", "Knight", "Lord",
                                "Warlord", "High Lord", "Emperor"});
static_assert(kMilitaryTitles.size() == kScienceBands);
constexpr auto kArkynTitles =
    std::to_array<const char*>({"Arkyn-Blind", "Dabbler", "Student", "Acolyte", "Scholar", "Adept",
                                "Maje", "High Maje", "Lord Maje"});
static_assert(kArkynTitles.size() == kScienceBands);
constexpr const char* kScoreboardArkynBlind = "Maje-Blind";

}  // namespace

int science_band(int level) {
    // Must precede the `< 20` test, which would put a negative level in band 1.
    if (level < 0) return 8;
    if (level == 0) return 0;
    if (level < 20) return 1;
    if (level < 50) return 2;
    // Upper limits are exclusive: level 100 fails here and gets band 4, "Priest" in the social
    // table.
    if (level < 100) return 3;
    if (level < 250) return 4;
    if (level < 500) return 5;
    if (level < 1000) return 6;
    if (level < 2500) return 7;
    return 8;
}

const char* science_title(Science science, int level, TitleFor where) {
    const int band = science_band(level);
    switch (science) {
        case Science::kSocial:
            return kSocialTitles[band];
        case Science::kMilitary:
            return kMilitaryTitles[band];
        case Science::kArkyn:
            if (band == 0 && where == TitleFor::kScoreboard) return kScoreboardArkynBlind;
            return kArkynTitles[band];
    }
    return "";
}
