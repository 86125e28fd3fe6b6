// The spell menu's offers, every spell's effect on the map and the slots,
// the count lines and news lines, and the abort.

#include <gtest/gtest.h>

#include "rules/spells.h"
#include "rules_fixture.h"

namespace {

// Casts with the given key, then acknowledges; returns what the caller saw.
std::string cast(RulesCall& call, int player, const std::string& key) {
    // The key argument may hold several letters: "HB" queues H, then B, then the acknowledging
    // space, so a test can feed a refused key ahead of an accepted one.
    call.keys(key + " ");
    Turn turn{*call.view, call.world, call.dice, call.news, static_cast<int16_t>(player)};
    cast_spell(turn);
    return call.take_sent();
}

std::string news(const RulesCall& call) {
    return news_file_bytes(call.news);
}

// The spells the ANSI menu shows, in its order.
std::string offered(const std::string& screen) {
    // The second character of each label is its menu key, so "[P]Placate" adds P. Keys are
    // collected in the order of the label list, wherever each label stands in the text, so the
    // expected strings must follow that list too.
    std::string keys;
    std::string text = plain(screen);
    for (const char* label : {"[P]Placate", "[G]Guardian", "[E]Enrage", "[W]Wealth", "[D]Disrupt",
                              "[R]Raze", "[B]Black Plaque", "[H]Holocaust"})
        if (text.find(label) != std::string::npos) keys += label[1];
    return keys;
}

// The seed after `draws` more draws from `seed`.
uint32_t seed_after(uint32_t seed, int draws) {
    // Works on a Dice of its own, so the call's generator is left alone. Comparing the returned
    // seed with the call's seed tells how many dice a spell drew without knowing their faces.
    Dice dice;
    dice.seed = seed;
    for (int i = 0; i < draws; ++i) random_below(dice, 6);
    return dice.seed;
}

}  // namespace

// Each spell has two thresholds, one for arcane and one for arcane_pool, and is offered only when
// both are reached. The rows sit on or just below these limits: arcane 20 with pool 99 offers only
// P, while pool 100 adds G.
TEST(Spells, OffersFollowArkynLevelAndPool) {
    struct Case {
        int arcane, pool;
        const char* offered;
    };
    const Case cases[] = {
        {0, 30000, ""},
        {1, 49, ""},
        {1, 50, "P"},
        {20, 99, "P"},
        {20, 100, "PG"},
        {49, 30000, "PG"},
        {50, 250, "PGE"},
        {100, 500, "PGEW"},
        {250, 1000, "PGEWD"},
        {500, 1500, "PGEWDR"},
        {1000, 2500, "PGEWDRB"},
        {2500, 9999, "PGEWDRB"},
        {2500, 10000, "PGEWDRBH"},
        {-5, 30000, ""},
    };
    for (const Case& c : cases) {
        // A fresh call per row keeps slots, map and sent text from leaking into the next one.
        RulesCall call;
        PlayerSlot& me = call.active_player(1);
        me.arcane = static_cast<int16_t>(c.arcane);
        me.arcane_pool = static_cast<int16_t>(c.pool);
        // Cancelling closes the menu without a cast, which is why the pool can be compared with
        // its starting value below.
        std::string screen = cast(call, 1, "C");
        EXPECT_EQ(offered(screen), c.offered) << c.arcane << "/" << c.pool;
        // Cancel must be there even in the rows where no spell is offered.
        EXPECT_NE(plain(screen).find("[C]Cancel"), std::string::npos);
        EXPECT_EQ(me.arcane_pool, c.pool);
    }
}

TEST(Spells, AnUnofferedSpellCannotBeChosen) {
    RulesCall call;
    PlayerSlot& me = call.active_player(1);
    me.arcane = 2500;
    me.arcane_pool = 9999;
    cast(call, 1, "HB");  // H is ignored, B is cast
    // The pool of 9999 is one short of what H needs, so H is not on the menu. B takes its 2500 and
    // leaves 7499.
    EXPECT_EQ(me.arcane_pool, 9999 - 2500);
    EXPECT_EQ(news(call), " A Black Plague spell has been cast!\r\n");
}

// The pool must hold 10000 before H is offered, yet only 5000 is taken. The starting pool is
// exactly the required amount, so 5000 remains.
TEST(Spells, HolocaustCostsHalfWhatItNeeds) {
    RulesCall call;
    PlayerSlot& me = call.active_player(1);
    me.arcane = 2500;
    me.arcane_pool = 10000;
    cast(call, 1, "H");
    EXPECT_EQ(me.arcane_pool, 5000);
    EXPECT_EQ(news(call), " A HOLOCAUST spell has been cast!\r\n");
}

TEST(Spells, PlacateRollsByTheCastersSocialLevel) {
    struct Case {
        int social;
        int dice;
    };
    // The rows pair up the two ends of each social band: 20 and 49 both roll 2 dice, 50 moves on
    // to 5. A negative level rolls 20 dice, the same as 500.
    const Case cases[] = {{0, 1},    {19, 1},   {20, 2},   {49, 2},   {50, 5},   {99, 5},
                          {100, 10}, {249, 10}, {250, 15}, {499, 15}, {500, 20}, {-1, 20}};
    for (const Case& c : cases) {
        RulesCall call;
        PlayerSlot& me = call.active_player(1);
        me.arcane = 1;
        me.arcane_pool = 60;
        me.social = static_cast<int16_t>(c.social);
        // The seed has to be saved before the cast, because the rolls advance it.
        uint32_t start = call.dice.seed;
        cast(call, 1, "P");
        // Equal seeds prove the exact number of draws; the sum alone could not, since the ranges
        // for different dice counts overlap.
        EXPECT_EQ(call.dice.seed, seed_after(start, c.dice)) << c.social;
        // The rolled total is added to social, so n dice raise it by n to 6n. From social 20 with
        // 2 dice the result lies between 22 and 32.
        EXPECT_GE(me.social, c.social + c.dice);
        EXPECT_LE(me.social, c.social + 6 * c.dice);
        EXPECT_EQ(me.arcane_pool, 10);
    }
}

TEST(Spells, GuardianGarrisonsEveryEmptySettlement) {
    RulesCall call;
    PlayerSlot& me = call.active_player(1);
    me.arcane = 20;
    me.arcane_pool = 100;
    // The arguments are column, row, terrain, unit, owner, population and moves. The three empty
    // settlements have populations of 1, 50 and 700 and get the same unit, so size does not
    // matter.
    call.put(3, 3, '.', '-', 1, 50);
    call.put(40, 2, '.', '-', 1, 1);
    call.put(50, 50, '.', '-', 1, 700);
    call.put(7, 7, '.', 'k', 1, 120, 2);  // garrisoned
    call.put(8, 8, '.', '-', 2, 120);     // someone else's
    call.put(9, 9, 'K', '-', 1);          // a keep is no settlement
    std::string screen = cast(call, 1, "G");
    EXPECT_NE(screen.find("3 Units Created!"), std::string::npos);
    EXPECT_EQ(call.cell_at(3, 3).unit, 'i');
    EXPECT_EQ(call.cell_at(40, 2).unit, 'i');
    EXPECT_EQ(call.cell_at(50, 50).unit, 'i');
    EXPECT_EQ(call.cell_at(7, 7).unit, 'k');
    // The settlement that already has a unit is passed over entirely: neither its unit nor its
    // remaining moves change, and it is not part of the count of 3.
    EXPECT_EQ(call.cell_at(7, 7).moves, 2);
    EXPECT_EQ(call.cell_at(8, 8).unit, '-');
    EXPECT_EQ(call.cell_at(9, 9).unit, '-');
    EXPECT_EQ(me.arcane_pool, 0);
    EXPECT_EQ(news(call), " A Guardian spell has been cast!\r\n");
}

TEST(Spells, EnrageCalmsOnlyTheOtherActivePlayers) {
    RulesCall call;
    PlayerSlot& me = call.active_player(1);
    me.arcane = 50;
    me.arcane_pool = 250;
    me.social = 100;
    call.active_player(2).social = 5;
    call.active_player(3).social = 99;
    call.active_player(4).social = 1;
    call.active_player(5).social = -7;
    PlayerSlot& loser = call.active_player(6);
    loser.status = "LOSER";
    loser.social = 100;
    call.player_slot(7).social = 100;  // free
    PlayerSlot& odd = call.active_player(8);
    odd.status = "active";  // not one of the three states
    odd.social = 100;
    cast(call, 1, "E");
    EXPECT_EQ(me.social, 100);
    EXPECT_EQ(call.player_slot(2).social, 4);
    EXPECT_EQ(call.player_slot(3).social, 79);
    EXPECT_EQ(call.player_slot(4).social, 0);
    EXPECT_EQ(call.player_slot(5).social, -5);
    EXPECT_EQ(loser.social, 100);
    EXPECT_EQ(call.player_slot(7).social, 100);
    EXPECT_EQ(odd.social, 100);
    EXPECT_EQ(news(call), " An Enrage spell has been cast!\r\n");
}

TEST(Spells, WealthEnrichesTheCastersSettlements) {
    RulesCall call;
    PlayerSlot& me = call.active_player(1);
    me.arcane = 100;
    me.arcane_pool = 600;
    // A garrison does not keep the caster's settlement from gaining: production goes from 7 to 57.
    // The caster's own mill at (5, 5) is no settlement and stays at 7.
    call.put(3, 3, '.', 'k', 1, 50).production = 7;
    call.put(4, 4, '.', '-', 2, 50).production = 7;
    call.put(5, 5, 'M', '-', 1).production = 7;
    cast(call, 1, "W");
    EXPECT_EQ(call.cell_at(3, 3).production, 57);
    EXPECT_EQ(call.cell_at(4, 4).production, 7);
    EXPECT_EQ(call.cell_at(5, 5).production, 7);
    EXPECT_EQ(me.arcane_pool, 100);
}

TEST(Spells, DisruptStrikesOnlyOtherPlayersArkynUnits) {
    struct Case {
        char unit;
        char terrain;
        int population;
        std::vector<int> faces;  // the strike's three dice, then the defence
        bool destroyed;
        int owner_after;
    };
    // The strike must beat the defence, since a tie leaves the unit standing. The number of
    // defence dice depends on the unit: one for P and W, two for G and D, three for o. When the
    // unit falls, a bare square goes to owner 0, but a settlement or a keep stays with its owner.
    const std::vector<Case> cases = {
        {'P', '.', 0, {1, 1, 1, 2}, false, 2},  // one die plus 1 holds 3
        {'P', '.', 0, {1, 1, 2, 2}, true, 0},   // 4 beats 3
        {'o', '~', 0, {6, 6, 6, 1, 1, 1}, true, 0},
        {'G', '.', 90, {6, 6, 6, 1, 1}, true, 2},  // a settlement stays its owner's
        {'D', 'K', 0, {6, 6, 6, 1, 1}, true, 2},
        {'W', '.', 0, {1, 1, 1, 6}, false, 2},
    };
    for (const Case& c : cases) {
        RulesCall call;
        PlayerSlot& me = call.active_player(1);
        me.arcane = 250;
        me.arcane_pool = 1000;
        call.put(20, 20, c.terrain, c.unit, 2, c.population);
        // The faces must be queued in the order the spell draws them, strike before defence.
        call.roll_next(c.faces);
        std::string screen = cast(call, 1, "D");
        EXPECT_EQ(call.cell_at(20, 20).unit, c.destroyed ? '-' : c.unit) << c.unit;
        EXPECT_EQ(call.cell_at(20, 20).owner, c.owner_after) << c.unit;
        EXPECT_NE(screen.find(c.destroyed ? "1 Units Disrupted!" : "0 Units Disrupted!"),
                  std::string::npos);
    }
    // No dice at all for other units, own Arkyn units or empty squares.
    RulesCall call;
    PlayerSlot& me = call.active_player(1);
    me.arcane = 250;
    me.arcane_pool = 1000;
    call.put(2, 2, '.', 'i', 2);
    call.put(3, 3, '.', 'k', 3);
    call.put(4, 4, '~', 'g', 4).cargo = 'P';
    call.put(5, 5, '.', 'P', 1);
    // An unchanged seed shows that no strike was rolled for these four squares. The P carried as
    // cargo at (4, 4) does not make its ship a target.
    uint32_t start = call.dice.seed;
    cast(call, 1, "D");
    EXPECT_EQ(call.dice.seed, start);
    EXPECT_EQ(call.cell_at(2, 2).unit, 'i');
    EXPECT_EQ(call.cell_at(4, 4).cargo, 'P');
    EXPECT_EQ(call.cell_at(5, 5).unit, 'P');
    EXPECT_EQ(news(call), " A Disruption spell has been cast!\r\n");
}

TEST(Spells, RazeBurnsOtherMillsOnAHalfAndEveryOtherStore) {
    RulesCall call;
    PlayerSlot& me = call.active_player(1);
    me.arcane = 500;
    me.arcane_pool = 1500;
    // Column by column: (2, 5) is rolled for before (3, 1).
    call.put(2, 5, 'M', 'i', 2);
    call.put(3, 1, 'M', '-', 0);
    call.put(4, 4, 'M', '-', 1);  // the caster's own mill: no roll
    call.put(5, 5, '.', '-', 0, 50).production = 10;
    call.put(6, 6, '.', 'k', 3, 120).production = 10;
    call.put(7, 7, '.', '-', 1, 120).production = 10;
    // The first face goes to (2, 5) and burns that mill; the 4 goes to (3, 1) and spares it.
    // Walking the map row by row would swap the two results.
    call.roll_next({3, 4});
    std::string screen = cast(call, 1, "R");
    // Only the terrain of a burnt mill changes; the unit on it and its owner stay.
    EXPECT_EQ(call.cell_at(2, 5).terrain, '-');
    EXPECT_EQ(call.cell_at(2, 5).unit, 'i');
    EXPECT_EQ(call.cell_at(2, 5).owner, 2);
    EXPECT_EQ(call.cell_at(3, 1).terrain, 'M');
    EXPECT_EQ(call.cell_at(4, 4).terrain, 'M');
    // Stores are emptied without a roll, for unowned settlements as well as for those of other
    // players. The caster's store at (7, 7) keeps its 10.
    EXPECT_EQ(call.cell_at(5, 5).production, 0);
    EXPECT_EQ(call.cell_at(6, 6).production, 0);
    EXPECT_EQ(call.cell_at(7, 7).production, 10);
    EXPECT_NE(screen.find("1 Mills Destroyed!"), std::string::npos);
    EXPECT_EQ(news(call), " A Raze spell has been cast!\r\n");
}

TEST(Spells, BlackPlagueHalvesOtherSettlements) {
    RulesCall call;
    PlayerSlot& me = call.active_player(1);
    me.arcane = 1000;
    me.arcane_pool = 2500;
    call.put(2, 2, '.', '-', 2, 75);
    call.put(3, 3, '.', '-', 3, 1);
    call.put(4, 4, '.', '-', 0, 50);
    call.put(5, 5, '.', '-', 1, 80);
    std::string screen = cast(call, 1, "B");
    // Halving drops the remainder: 75 becomes 37 and 1 becomes 0. A settlement emptied this way
    // still keeps its owner and counts among the 3 cursed, as does the unowned one.
    EXPECT_EQ(call.cell_at(2, 2).population, 37);
    EXPECT_EQ(call.cell_at(3, 3).population, 0);
    EXPECT_EQ(call.cell_at(3, 3).owner, 3);
    EXPECT_EQ(call.cell_at(4, 4).population, 25);
    EXPECT_EQ(call.cell_at(5, 5).population, 80);
    EXPECT_NE(screen.find("3 Cities Cursed!"), std::string::npos);
}

TEST(Spells, HolocaustRunsItsStepsInOrder) {
    RulesCall call;
    PlayerSlot& me = call.active_player(1);
    me.arcane = 2500;
    me.arcane_pool = 12000;
    call.active_player(2).social = 10;
    // A village of 1 halved to 0 keeps its production through the razing and
    // falls to nobody when its defender does.
    MapCell& village = call.put(2, 2, '.', 'i', 2, 1);
    // The production of 9 shows the order of the steps. Once the population is halved to 0 the
    // square is no longer a settlement, so the razing skips its store; razing first would have
    // emptied it. The reference reads the map cell itself, so the checks below see the cast's
    // effects.
    village.production = 9;
    // A loaded ship sinks with its cargo.
    call.put(3, 3, '~', 'g', 2).cargo = 'k';
    // Own units are never struck.
    call.put(4, 4, '.', 'k', 1);
    // Raze rolls only for the mill at (5, 5), which stands; then the strikes
    // at (2, 2) and (3, 3) both win.
    call.put(5, 5, 'M', '-', 2);
    // The mill rolls 4; the strike of three dice rolls 9 against the
    // defender's 1, then 9 against the Galleon's 2.
    call.roll_next({4, 3, 3, 3, 1, 3, 3, 3, 1, 1});
    std::string screen = cast(call, 1, "H");
    // The calming step applies the same four fifths as Enrage, taking 10 to 8.
    EXPECT_EQ(call.player_slot(2).social, 8);
    EXPECT_EQ(village.population, 0);
    EXPECT_EQ(village.production, 9);
    EXPECT_EQ(village.unit, '-');
    EXPECT_EQ(village.owner, 0);
    // The whole cell is compared, so the sea must remain while ship, cargo and owner are all
    // cleared.
    EXPECT_EQ(call.cell_at(3, 3), (MapCell{'~', '-', 0, 0, 0, '-', 0, '-'}));
    EXPECT_EQ(call.cell_at(4, 4).unit, 'k');
    EXPECT_EQ(call.cell_at(5, 5).terrain, 'M');
    // H takes 5000 from 12000, the same fixed cost as with a pool of exactly 10000.
    EXPECT_EQ(me.arcane_pool, 7000);
    EXPECT_EQ(screen.find("Units"), std::string::npos);  // no count line
}

TEST(Spells, CancelSpendsNothingAndWritesNoNews) {
    RulesCall call;
    PlayerSlot& me = call.active_player(1);
    me.arcane = 2500;
    me.arcane_pool = 12000;
    // The lower-case key is accepted as well. Level and pool would allow any spell here, so the
    // untouched pool comes from the cancel and not from a lack of means.
    std::string screen = cast(call, 1, "c");
    EXPECT_NE(screen.find("Spell Casting Aborted"), std::string::npos);
    EXPECT_EQ(me.arcane_pool, 12000);
    EXPECT_TRUE(call.news.lines.empty());
}
