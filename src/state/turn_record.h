#pragma once
// GAMEDAT.TRN, beside GAMEDAT.MAP (whose format has no room for it): the turn
// in progress, and the players whose turn was cut off and who have not been
// told yet. A turn is written there before it begins and again, with its
// news, before it is saved; the next node or command to take the game's lock
// finds out what became of a turn that a hang-up, a kill or a failure left
// there: GAMEDAT.MAP as it was before the turn means the turn was not saved,
// and its player is told on the next visit; anything else means it was, and
// its news is appended if it is not in EVENTS.DAT yet.

#include <cstdint>
#include <string>
#include <vector>

#include "state/file_result.h"
#include "state/game_state.h"

struct TurnRecord {
    enum class Stage {
        kNone,     // no turn in progress
        kPlaying,  // begun, not saved
        kSaving,   // over: its save and its news are being written
    };
    // The players (as their slots name them) whose turn was cut off, not yet told.
    std::vector<std::string> cut_off;
    Stage stage = Stage::kNone;
    std::string player;             // whose turn is in progress
    uint64_t world_before = 0;      // world_digest of the world on disk before the turn
    uint64_t news_size_before = 0;  // the size of EVENTS.DAT before the turn's news (kSaving)
    std::vector<std::string> news;  // the turn's news lines (kSaving)
};

// A digest of the world as it is written to disk, to tell one world from
// another (not to guard against anyone).
uint64_t world_digest(const GameState& world);

// Reads GAMEDAT.TRN; no file is an empty record.
GameFileResult read_turn_record(TurnRecord& record);
// Writes it whole; an empty record removes the file.
GameFileResult write_turn_record(const TurnRecord& record);

// Whether a turn in progress is in the record (a reader of the game must
// then leave it to a node that takes the lock alone).
bool turn_in_progress_on_disk();

// What became of the turn in progress, settled: its player marked as cut off,
// or its news appended. Only while the game's lock is held alone (lock_game
// calls it).
GameFileResult settle_turn_record();

// Takes `player` off the players to be told of a cut-off turn; true when he
// was among them.
bool take_cut_off(TurnRecord& record, const std::string& player);
