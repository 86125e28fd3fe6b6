#pragma once
// A turn view for the rules tests that draws nothing: it writes down what the
// rules asked it to show, one line a call and in order, and answers the
// menus from a script of keys. A rule's test can then say what the caller was
// shown without the bytes of any form (each form keeps its own byte tests).

#include <deque>
#include <string>
#include <vector>

#include "door/call/program_end.h"
#include "rules/turn.h"
#include "state/dice.h"
#include "state/news_log.h"
#include "test_support.h"

class RecordingTurnView : public TurnView {
  public:
    // The keys the caller will press, in order. A menu skips keys it does not
    // allow, as the menu bar does; when the keys run out the caller idles
    // away and the call ends, as a key wait ends it.
    void press(const std::string& keys) {
        for (char c : keys) keys_.push_back(c);
    }

    // Every call so far, one line each ("battle 6 v 1 1 1: attacker wins").
    std::vector<std::string> shown;

    void start_turn() override { note("start turn"); }
    void clear_prompt() override { note("clear prompt"); }
    char choose(Menu menu, const std::string& allowed) override {
        char key = next_key(allowed);
        note("menu " + std::to_string(static_cast<int>(menu)) + " " + allowed + ": " + key);
        return key;
    }
    char choose_again(const std::string& allowed) override {
        char key = next_key(allowed);
        note("again " + allowed + ": " + key);
        return key;
    }
    void show_window(int cx, int cy) override { note("window " + at(cx, cy)); }
    void refresh_window() override { note("refresh window"); }
    void show_frame() override { note("frame"); }
    void show_square(int x, int y, int cx, int cy) override {
        note("square " + at(x, y) + " of " + at(cx, cy));
    }
    void refresh_square(int x, int y, int cx, int cy) override {
        note("refresh square " + at(x, y) + " of " + at(cx, cy));
    }
    void show_rank(int16_t player) override { note("rank " + std::to_string(player)); }
    void refresh_rank(int16_t player, const PlayerSlot&) override {
        note("refresh rank " + std::to_string(player));
    }
    void show_unit_panel(int16_t player, char unit, int x, int y) override {
        note("unit panel " + std::to_string(player) + " " + unit + " " + at(x, y));
    }
    void clear_unit_panel() override { note("clear unit panel"); }
    void show_developing(const std::string& build_label) override {
        note("developing " + build_label);
    }
    void show_aim(int dx, int dy) override { note("aim " + at(dx, dy)); }
    void erase_aim(int x, int y, int dx, int dy) override {
        note("erase aim " + at(dx, dy) + " from " + at(x, y));
    }
    // The screens that wait for a key take one.
    void show_aim_cancelled() override {
        note("aim cancelled");
        next_key("");
    }
    void show_battle(const Battle& battle) override {
        note("battle" + faces(battle.attack_faces) + " v" + faces(battle.defence_faces) + ": " +
             (battle.attacker_wins ? "attacker wins" : "defender wins"));
        next_key("");
    }
    void show_spell(const SpellCast& cast) override {
        note("spell " + cast.title + " " + std::to_string(cast.count) + " " + cast.count_text);
    }
    void show_spell_aborted() override { note("spell aborted"); }
    void acknowledge_spell() override {
        note("spell acknowledged");
        next_key("");
    }
    void show_no_spell(NoSpell reason, int16_t pool) override {
        note(std::string("no spell ") + (reason == NoSpell::kArkynBlind ? "blind" : "small") + " " +
             std::to_string(pool));
    }
    void show_sign_in(SignInScreen screen) override {
        note("sign-in " + std::to_string(static_cast<int>(screen)));
        next_key("");
    }

  private:
    void note(const std::string& line) { shown.push_back(line); }
    static std::string at(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    static std::string faces(const std::vector<int>& dice) {
        std::string text;
        for (int face : dice) text += " " + std::to_string(face);
        return text;
    }
    // The next scripted key among `allowed` (upper-cased, as the menus
    // compare them; "" takes any key).
    char next_key(const std::string& allowed) {
        for (;;) {
            if (keys_.empty()) end_program(0, CallEnd::kIdle);
            char key = keys_.front();
            keys_.pop_front();
            if (key >= 'a' && key <= 'z') key = static_cast<char>(key - 'a' + 'A');
            if (allowed.empty() || allowed.find(key) != std::string::npos) return key;
        }
    }

    std::deque<char> keys_;
};

// A turn of player 1 on a world of its own, shown by a recording view.
struct RecordedTurn : TestWorld {
    // Runs `body`; true when the call ended inside it (the keys ran out).
    template <typename Body>
    bool ends_call(Body body) {
        try {
            body();
        } catch (const ProgramEnd&) {
            return true;
        }
        return false;
    }

    RecordingTurnView view;
    NewsLog news;
    Turn turn{view, world, dice, news, 1};
};
