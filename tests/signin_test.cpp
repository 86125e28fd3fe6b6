// Sign-in: recognising players, joining, the defeat and win tests, and the
// three turns a day with their screens.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "rules_fixture.h"
#include "turns/sign_in.h"

namespace {

constexpr int64_t kDayMs = 24LL * 3600 * 1000;

// A caller named `name` on an ANSI line, with the four screens in the game
// directory (each one line, so the caller's screen tells which was shown).
struct Visit : RulesCall {
    explicit Visit(const std::string& name, Screen form = Screen::kAnsi) : RulesCall(form) {
        session.call.user_name = name;
        for (const char* screen : {"TW02", "TW03", "TW04", "TW05"}) {
            dir.write(std::string(screen) + ".ANS", std::string(screen) + " ansi screen\r");
            dir.write(std::string(screen) + ".RIP", std::string(screen) + " rip screen\r");
        }
    }

    // One visit with the keys; returns what the caller saw. Fails if the
    // visit did not end with these keys.
    std::string enter(const std::string& keys) {
        this->keys(keys);
        EXPECT_FALSE(ends_call([&] {
            signed_in = enter_game(session, world, dice, news, *platform.clock);
        })) << "the visit went on after "
            << keys;
        return take_sent();
    }

    int16_t signed_in = 0;  // the slot of the last visit
};

// Keys for a newcomer's first turn: skip the Settlers, end the turn.
const char* kSkipAndEnd = "S ";

bool shows(const std::string& sent, const std::string& screen) {
    return sent.find(screen + " ansi screen") != std::string::npos ||
           sent.find(screen + " rip screen") != std::string::npos;
}

// A playing slot with one settlement of its own.
PlayerSlot& settled_player(TestWorld& visit, int n, const std::string& name, int x) {
    PlayerSlot& slot = visit.active_player(n, name);
    visit.put(x, 40, '.', '-', n, 60);
    return slot;
}

}  // namespace

TEST(SignIn, NamesAreMatchedIgnoringCaseToTheHighestSlot) {
    Visit visit("alice");
    visit.player_slot(2).name = "ALICE";
    visit.player_slot(7).name = "Alice";
    EXPECT_TRUE(player_known(visit.world, "ALICE"));
    EXPECT_TRUE(player_known(visit.world, "aLiCe"));
    EXPECT_FALSE(player_known(visit.world, "ALICE "));
    EXPECT_EQ(find_player(visit.world, "alice"), 7);
    EXPECT_EQ(find_player(visit.world, "BOB"), 0);
}

TEST(SignIn, ANewcomerJoinsTheHighestFreeSlotAndPlaysAtOnce) {
    Visit visit("Carol Jones");
    visit.player_slot(10).status = "ACTIVE";  // named "none" but not free
    visit.player_slot(9).name = "NOBODY";     // not free either
    visit.enter(kSkipAndEnd);
    EXPECT_EQ(visit.signed_in, 8);
    const PlayerSlot& slot = visit.player_slot(8);
    EXPECT_EQ(slot.name, "CAROL JONES");
    EXPECT_EQ(slot.status, "ACTIVE");
    EXPECT_EQ(slot.turns_left, 2);
    EXPECT_EQ(slot.last_played, (std::array<uint16_t, 4>{2026, 12, 18, 5}));
    int settlers = 0;
    for (int x = 1; x <= kMapSize; ++x)
        for (int y = 1; y <= kMapSize; ++y) {
            const MapCell& cell = visit.cell_at(x, y);
            if (cell.owner != 8) continue;
            ++settlers;
            EXPECT_EQ(cell.unit, 'S');
            EXPECT_EQ(cell.build, 's');
            EXPECT_GT(cell.population, 50);  // it grew at the start of the turn
        }
    EXPECT_EQ(settlers, 1);
}

TEST(SignIn, JoiningResetsTheSlotsSciences) {
    Visit visit("dave");
    PlayerSlot& slot = visit.player_slot(10);
    slot.social = slot.military = slot.arcane = slot.arcane_pool = 77;
    EXPECT_EQ(join_game(visit.world, visit.dice), 10);
    init_player_slot(visit.world, 10, visit.session.call.user_name, 3, platform.clock->today());
    EXPECT_EQ(slot.social, 0);
    EXPECT_EQ(slot.military, 0);
    EXPECT_EQ(slot.arcane, 0);
    EXPECT_EQ(slot.arcane_pool, 0);
}

TEST(SignIn, TheStartingSquareMustBeFreeLand) {
    Visit visit("erin");
    // Only (1, 1)'s neighbour (2, 1) is usable: water, a settlement, or a unit elsewhere.
    for (int x = 1; x <= kMapSize; ++x)
        for (int y = 1; y <= kMapSize; ++y) visit.put(x, y, '~');
    visit.put(2, 1, '.', '-', 0, 0, 0).production = 12;
    visit.cell_at(2, 1).cargo = 'k';
    visit.cell_at(2, 1).moves = 4;
    // Two tries land on water, the third on (2, 1).
    visit.choose_draws({0, 0, 9, 9, 1, 0});
    EXPECT_EQ(join_game(visit.world, visit.dice), 10);
    EXPECT_EQ(visit.cell_at(2, 1), (MapCell{'.', 'S', 10, 50, 12, 'k', 4, 's'}));
}

TEST(SignIn, NoFreeLandAfterFiftyTriesLeavesTheSlotFree) {
    Visit visit("frank");
    for (int x = 1; x <= kMapSize; ++x)
        for (int y = 1; y <= kMapSize; ++y) visit.put(x, y, '.', '-', 0, 5);
    uint32_t start = visit.dice.seed;
    std::string sent = visit.enter("xS ");
    EXPECT_TRUE(shows(sent, "TW02"));
    EXPECT_EQ(visit.signed_in, 0);
    EXPECT_EQ(visit.player_slot(10).name, "none");
    EXPECT_EQ(visit.player_slot(10).status, "INACTIVE");
    // Fifty pairs and one more, thrown away.
    uint32_t after = visit.dice.seed;
    visit.dice.seed = start;
    for (int i = 0; i < 102; ++i) random_below(visit.dice, 50);
    EXPECT_EQ(visit.dice.seed, after);
}

TEST(SignIn, AFullGameShowsTheFullScreenAndWaitsForTheSpaceBar) {
    for (Screen form : {Screen::kAnsi, Screen::kRip}) {
        Visit visit("gina", form);
        for (int n = 1; n <= 10; ++n) settled_player(visit, n, "P" + std::to_string(n), n);
        visit.keys("Yq\r ");
        visit.keys("z");
        EXPECT_FALSE(visit.ends_call([&] {
            visit.signed_in =
                enter_game(visit.session, visit.world, visit.dice, visit.news, *platform.clock);
        }));
        std::string sent = visit.take_sent();
        EXPECT_EQ(sent.rfind(form == Screen::kRip ? "TW02 rip screen" : "TW02 ansi screen", 0), 0u);
        EXPECT_EQ(visit.signed_in, 0);
        EXPECT_TRUE(door_key_waiting(visit.session));  // the key after the space is still unread
        EXPECT_EQ(door_get_key(visit.session), 'z');
    }
}

TEST(SignIn, TheFullScreenIsSentAsAnsiWhenRipIsOff) {
    Visit visit("hal", Screen::kAnsi);
    visit.session.call.ansi_mode = false;
    for (int n = 1; n <= 10; ++n) settled_player(visit, n, "P" + std::to_string(n), n);
    std::string sent = visit.enter(" ");
    EXPECT_TRUE(shows(sent, "TW02"));
}

// A slot holds 20 characters; the caller is known again by them.
TEST(SignIn, ANameLongerThanTwentyIsCutAndKnownAgain) {
    const std::string name = "Bartholomew Fitzgerald III";
    Visit visit(name);
    visit.enter(kSkipAndEnd);
    EXPECT_EQ(visit.signed_in, 10);
    EXPECT_EQ(visit.player_slot(10).name, "BARTHOLOMEW FITZGERA");
    EXPECT_TRUE(player_known(visit.world, name));
    visit.enter(kSkipAndEnd);
    EXPECT_EQ(visit.signed_in, 10);
    EXPECT_EQ(visit.player_slot(10).turns_left, 1);
    EXPECT_EQ(visit.player_slot(9).name, "none");
    EXPECT_EQ(find_player(visit.world, "bartholomew fitzgeraLD"), 10);
    EXPECT_EQ(find_player(visit.world, "Bartholomew Fitzger"), 0);
}

TEST(SignIn, ACallerNamedNoneJoinsLikeAnyNewcomerAndKeepsHisSeat) {
    Visit visit("NoNe");
    EXPECT_FALSE(player_known(visit.world, "NoNe"));
    std::string sent = visit.enter(kSkipAndEnd);
    EXPECT_EQ(visit.signed_in, 10);
    EXPECT_FALSE(shows(sent, "TW03"));
    EXPECT_EQ(visit.player_slot(10).name, "NONE");
    EXPECT_EQ(visit.player_slot(10).status, "ACTIVE");
    EXPECT_EQ(visit.player_slot(9).name, "none");
    // The next visit finds him in his own seat, not in a free one.
    EXPECT_EQ(find_player(visit.world, "none"), 10);
}

TEST(SignIn, DefeatTestCountsSettlementsAndEmptySquares) {
    struct Case {
        char terrain;
        char unit;
        int population;
        bool alive;
    };
    const Case cases[] = {
        {'.', 'k', 0, false},  // a unit on open land: not enough
        {'.', 'k', 10, true},  // a garrisoned settlement
        {'K', '-', 0, true},   // an empty keep
        {'M', '-', 0, true},   // an empty mill
        {'~', '-', 0, true},   // any empty square of theirs
        {'.', 'k', -5, false},
    };
    for (const Case& c : cases) {
        Visit visit("ivy");
        visit.active_player(4, "IVY");
        visit.put(9, 9, c.terrain, c.unit, 4, c.population, 1);
        EXPECT_EQ(player_alive(visit.world, 4), c.alive) << c.terrain << c.unit << c.population;
    }
}

TEST(SignIn, ADefeatedPlayerSeesTheDefeatScreen) {
    Visit visit("jack");
    visit.active_player(3, "JACK");
    visit.put(9, 9, '.', 'k', 3, 0, 1);
    std::string sent = visit.enter("q");
    EXPECT_EQ(visit.player_slot(3).status, "LOSER");
    EXPECT_TRUE(shows(sent, "TW03"));
    EXPECT_EQ(visit.player_slot(3).turns_left, 0);
}

TEST(SignIn, TheLastActivePlayerHasWon) {
    {
        Visit visit("kim");
        settled_player(visit, 1, "KIM", 1);
        settled_player(visit, 2, "LEE", 2).status = "LOSER";
        std::string sent = visit.enter("x");
        EXPECT_TRUE(shows(sent, "TW04"));
        EXPECT_EQ(visit.player_slot(1).turns_left, 0);  // no turn was played
    }
    {
        // A second active player stops the win.
        Visit visit("kim");
        settled_player(visit, 1, "KIM", 1);
        settled_player(visit, 2, "LEE", 2).status = "LOSER";
        settled_player(visit, 3, "MAX", 3);
        std::string sent = visit.enter(kSkipAndEnd);
        EXPECT_FALSE(shows(sent, "TW04"));
        EXPECT_EQ(visit.player_slot(1).turns_left, 2);
    }
    {
        // Nobody has lost yet: no win either.
        Visit visit("kim");
        settled_player(visit, 1, "KIM", 1);
        EXPECT_FALSE(game_won(visit.world, 1));
    }
    {
        // Every slot free but one loser: a newcomer joins and has won at once.
        Visit visit("ned");
        settled_player(visit, 4, "OLD", 4).status = "LOSER";
        std::string sent = visit.enter("x");
        EXPECT_EQ(visit.signed_in, 10);
        EXPECT_TRUE(shows(sent, "TW04"));
    }
}

TEST(SignIn, StatusesOutsideTheThreeStatesCountAsNone) {
    Visit visit("olga");
    settled_player(visit, 1, "OLGA", 1);
    settled_player(visit, 2, "PAT", 2).status = "loser";
    settled_player(visit, 3, "QUINN", 3).status = "\xff\x01";
    EXPECT_FALSE(game_won(visit.world, 1));
    visit.player_slot(2).status = "LOSER";
    EXPECT_TRUE(game_won(visit.world, 1));  // "\xff\x01" is not an active player
    std::string sent = visit.enter("x");
    EXPECT_TRUE(shows(sent, "TW04"));
}

TEST(SignIn, ThreeTurnsADayThenTheNoTurnsScreen) {
    Visit visit("rita");
    for (int turn = 1; turn <= 3; ++turn) {
        std::string sent = visit.enter(kSkipAndEnd);
        EXPECT_FALSE(shows(sent, "TW05"));
        EXPECT_EQ(visit.player_slot(10).turns_left, 3 - turn);
    }
    std::string sent = visit.enter("k");
    EXPECT_TRUE(shows(sent, "TW05"));
    EXPECT_EQ(visit.player_slot(10).turns_left, 0);
    // The next day brings three again.
    visit.fake.clock.now_ms += kDayMs;
    for (int turn = 1; turn <= 3; ++turn) {
        EXPECT_FALSE(shows(visit.enter(kSkipAndEnd), "TW05"));
        EXPECT_EQ(visit.player_slot(10).last_played, (std::array<uint16_t, 4>{2026, 12, 19, 6}));
    }
    EXPECT_TRUE(shows(visit.enter("k"), "TW05"));
}

// TURNS sets the day's turns, and the shipped screen that turns a player away
// says how many there are.
TEST(SignIn, TheTurnsSettingGivesTheDaysTurnsAndTheScreenSaysHowMany) {
    for (int turns : {1, 5}) {
        Visit visit("uma");
        visit.session.settings.turns_per_day = static_cast<int16_t>(turns);
        std::ifstream shipped(shipped_data("game/TW05.ANS"), std::ios::binary);
        visit.dir.write("TW05.ANS", std::string(std::istreambuf_iterator<char>(shipped), {}));
        for (int turn = 1; turn <= turns; ++turn) {
            visit.enter(kSkipAndEnd);
            EXPECT_EQ(visit.player_slot(10).turns_left, turns - turn);
        }
        std::string sent = visit.enter("k");
        const std::string said =
            turns == 1 ? "You have taken today's one turn." : "You have taken today's five turns.";
        EXPECT_NE(sent.find(said), std::string::npos) << visible(sent);
        EXPECT_NE(sent.find(turns == 1 ? "Tomorrow you will have one turn again."
                                       : "Tomorrow you will have five turns again."),
                  std::string::npos);
        // The next day brings the day's turns again.
        visit.fake.clock.now_ms += kDayMs;
        EXPECT_FALSE(shows(visit.enter(kSkipAndEnd), "TW05"));
        EXPECT_EQ(visit.player_slot(10).turns_left, turns - 1);
    }
}

// The sysop changes TURNS during a day: lowered, it holds what is left today
// to the new number at once; raised, it gives the new number from the next day.
TEST(SignIn, ATurnsSettingChangedDuringTheDay) {
    Visit visit("uma");
    visit.session.settings.turns_per_day = 9;
    visit.enter(kSkipAndEnd);
    EXPECT_EQ(visit.player_slot(10).turns_left, 8);
    visit.session.settings.turns_per_day = 2;
    visit.enter(kSkipAndEnd);
    EXPECT_EQ(visit.player_slot(10).turns_left, 1);
    visit.enter(kSkipAndEnd);
    EXPECT_TRUE(shows(visit.enter("k"), "TW05"));
    visit.session.settings.turns_per_day = 4;
    EXPECT_TRUE(shows(visit.enter("k"), "TW05"));
    visit.fake.clock.now_ms += kDayMs;
    EXPECT_FALSE(shows(visit.enter(kSkipAndEnd), "TW05"));
    EXPECT_EQ(visit.player_slot(10).turns_left, 3);
}

TEST(SignIn, TurnsLeftOverAreNotCarriedToTheNextDay) {
    Visit visit("sam");
    PlayerSlot& slot = settled_player(visit, 5, "SAM", 5);
    slot.turns_left = 2;
    slot.last_played = {2026, 12, 17, 4};
    EXPECT_TRUE(turn_available(visit.world, 5, 3, platform.clock->today()));
    EXPECT_EQ(slot.turns_left, 3);
    slot.turns_left = 7;  // more than a day's worth, from a save file
    slot.last_played = {2026, 11, 18, 3};
    EXPECT_TRUE(turn_available(visit.world, 5, 3, platform.clock->today()));
    EXPECT_EQ(slot.turns_left, 3);
}

TEST(SignIn, TheSameDayOfALaterYearBringsNoTurns) {
    Visit visit("tom");
    PlayerSlot& slot = settled_player(visit, 5, "TOM", 5);
    slot.turns_left = 0;
    slot.last_played = {2019, 12, 18, 3};
    std::string sent = visit.enter("k");
    EXPECT_TRUE(shows(sent, "TW05"));
    EXPECT_EQ(slot.turns_left, 0);
}

TEST(SignIn, ATurnCutOffIsNotCounted) {
    Visit visit("uma");
    PlayerSlot& slot = settled_player(visit, 5, "UMA", 5);
    slot.turns_left = 3;
    slot.last_played = {2026, 12, 18, 5};
    visit.put(6, 6, '.', 'k', 5);
    // No keys: the caller idles away in the middle of the turn.
    EXPECT_TRUE(visit.ends_call(
        [&] { enter_game(visit.session, visit.world, visit.dice, visit.news, *platform.clock); }));
    EXPECT_EQ(slot.turns_left, 3);
}

TEST(SignIn, AMissingScreenStillWaitsForAKey) {
    Visit visit("vic");
    std::remove("TW03.ANS");
    visit.active_player(2, "VIC");
    visit.keys("a");
    EXPECT_FALSE(visit.ends_call(
        [&] { enter_game(visit.session, visit.world, visit.dice, visit.news, *platform.clock); }));
    EXPECT_FALSE(door_key_waiting(visit.session));
    EXPECT_EQ(visit.player_slot(2).status, "LOSER");
}
