#pragma once
// The menu widget of the turn screen: fourteen fixed menus drawn as RIPscrip
// buttons or ANSI hot-key labels; returns the first allowed key pressed.

#include <string>

// The fourteen menus, in the order of their table. A value outside them draws
// nothing and still waits for an allowed key.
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

// Returns the accepted key, upper-cased: always one of `allowed`.
char menu_bar(Menu menu, const std::string& allowed);
