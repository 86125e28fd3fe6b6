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
#include "state/news_log.h"

struct TurnRecord {
    enum class Stage {
        kNone,     // no turn in progress
        kPlaying,  // begun, not saved
        kSaving,   // over: its save and its news are being written
    };
    // The players (as their slots name them) whose turn was cut off, not yet told.
    std::vector<std::string> cut_off;
    Stage stage = Stage::kNone;
    // False for a change of the world that is nobody's turn (a seat freed by
    // the sysop or by the purge), being saved: nobody is told of it when it
    // is cut off, it was simply not made.
    bool turn = true;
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

// Writes a changed world and then its news (a turn's, or a freed seat's),
// with the record beside them: the record gets the news before GAMEDAT.MAP is
// written, so that a kill between the save and the news leaves the news to
// the next node or command that takes the lock, and a kill before the save
// leaves the world and the log as they were. `record` holds the world's
// digest before the change, and its player for a turn (`turn` false for any
// other change). kNotSaved: nothing was changed, and the record no longer
// holds the change; kNewsNotWritten: the world is saved, and its news waits
// in the record. Only while the game's lock is held alone.
struct WorldSave {
    enum class Stage { kSaved, kNotSaved, kNewsNotWritten };
    Stage stage = Stage::kSaved;
    std::string cause;  // when not saved
};
WorldSave save_with_news(const GameState& world, const NewsLog& news, TurnRecord& record);

// Takes `player` off the players to be told of a cut-off turn; true when he
// was among them.
bool take_cut_off(TurnRecord& record, const std::string& player);
