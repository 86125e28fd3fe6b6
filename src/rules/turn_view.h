#pragma once
// What a turn shows the caller. The rules decide what happened and ask the
// view to show it; each call draws in the caller's form (RIPscrip, ANSI, or
// plain text, which gets nothing but the battle's dice rows and the "game is
// full" screen), and the calls that take a key wait for it. The views are
// made by turn_view_for_caller (present/turn_views.h), which implements them.

#include <cstdint>
#include <string>
#include <vector>

#include "state/game_state.h"

// The fourteen menus of the menu bar, in the order of its table. A value
// outside them draws nothing and still waits for an allowed key.
enum class Menu {
    kEndOfTurn = 1,  // End Turn, Change Builds, Arkyn Spells
    kOrders,         // a unit's orders and the direction pad
    kDevelop,        // what a settlement develops
    kScience,        // the science to study
    kSettlersBuild,  // what Settlers build
    kLandUnits,      // land units to build
    kConfirmBuild,   // Yes, No, Quit under the caller's own question
    kNavalUnits,     // naval units to build
    kDisband,        // really disband the unit?
    kLoadShip,       // where a ship loads from
    kUnloadShip,     // where a ship unloads to
    kArkynUnits,     // Arkyn units to build
    kSpells,         // the spell to cast
    kAim,            // where a ranged attack aims
};

// A battle as it was rolled: each side's dice in rolling order, as they
// count (the Paladins' blessing included), and who won.
struct Battle {
    std::vector<int> attack_faces;
    std::vector<int> defence_faces;
    bool attacker_wins = false;
};

// What a cast spell did: its title, and the count line's text after the
// count ("" when the spell shows no count line).
struct SpellCast {
    std::string title;
    int count = 0;
    std::string count_text;
};

// Why "Use Arkyn" at the end of the turn casts nothing: no Arkyn learning, or
// an Arkyn pool of 50 or less.
enum class NoSpell { kArkynBlind, kPoolTooSmall };

// The screens of the sign-in that wait for a key.
enum class SignInScreen {
    kGameFull,    // TW02, until the space bar
    kDefeated,    // TW03
    kWon,         // TW04
    kNoTurnsLeft  // TW05
};

class TurnView {
  public:
    virtual ~TurnView() = default;

    // The turn screen: a fresh screen whose map window sends every square.
    virtual void start_turn() = 0;
    virtual void clear_prompt() = 0;
    // The menu with the allowed keys; returns the key taken, upper-cased.
    virtual char choose(Menu menu, const std::string& allowed) = 0;
    // The next key for the menu still on screen, among `allowed`.
    virtual char choose_again(const std::string& allowed) = 0;

    // The map window around (cx, cy), and again around the same centre after
    // squares in it changed; the centre frame; one square (x, y) of the
    // window around (cx, cy), and that square again once the frame stands.
    virtual void show_window(int cx, int cy) = 0;
    virtual void refresh_window() = 0;
    virtual void show_frame() = 0;
    virtual void show_square(int x, int y, int cx, int cy) = 0;
    virtual void refresh_square(int x, int y, int cx, int cy) = 0;

    // The rank panel, and again after the slot changed from `shown`.
    virtual void show_rank(int16_t player) = 0;
    virtual void refresh_rank(int16_t player, const PlayerSlot& shown) = 0;
    // The square panel of the unit on (x, y), and its removal.
    virtual void show_unit_panel(int16_t player, char unit, int x, int y) = 0;
    virtual void clear_unit_panel() = 0;

    // Change Builds: "Area is developing", the build, "Change Build?".
    virtual void show_developing(const std::string& build_label) = 0;

    // The aiming cursor at offsets (dx, dy) from the firing unit on (x, y),
    // and its removal (with what it cut into mended).
    virtual void show_aim(int dx, int dy) = 0;
    virtual void erase_aim(int x, int y, int dx, int dy) = 0;
    // "Ranged Attack Cancelled!", then a key.
    virtual void show_aim_cancelled() = 0;

    // The battle screen, then a key; what it drew below the prompt area goes.
    virtual void show_battle(const Battle& battle) = 0;

    // A spell's result, or that casting was aborted; then the prompt for a
    // key and the key (the news of the spell is written in between).
    virtual void show_spell(const SpellCast& cast) = 0;
    virtual void show_spell_aborted() = 0;
    virtual void acknowledge_spell() = 0;

    // Under the end-of-turn menu, which stays: why no spell can be cast, and
    // how much the pool holds.
    virtual void show_no_spell(NoSpell reason, int16_t pool) = 0;

    // A sign-in screen, then its key.
    virtual void show_sign_in(SignInScreen screen) = 0;
};
