#pragma once
// A remote call set up as the door's start-up leaves it, for tests of the
// sysop's functions: the caller's line open, the door window on rows 1-23, the
// status line drawn, and a game screen on it.

#include <string>

#include "door/platform/fake_platform.h"
#include "door/session.h"

// The fake display that also keeps a copy of the local screen as it was
// last shown during a chat of the session it watches.
class ChatWatchingDisplay : public FakeDisplay {
  public:
    explicit ChatWatchingDisplay(const Session& watched) : watched_(watched) {}
    void refresh(const TextScreen& screen) override;
    TextScreen during_chat;
    std::string row(int number) const;  // a row of during_chat, trailing blanks left off
    // The row holds the split screen's divider, "[ Chat Mode ]" from column 33.
    bool cell_row_is_divider(int number) const;

  private:
    const Session& watched_;
};

struct RemoteCall {
    explicit RemoteCall(bool ansi);
    ~RemoteCall();
    // What the caller was sent since the game screen, flushed.
    std::string sent();
    // A row of the local screen now, trailing blanks left off.
    std::string row(int number) const;

    FakePlatform fake{FakePlatform::Options{true, true, true}};
    Session session;
    ChatWatchingDisplay display{session};
};

// "Welcome" in yellow on blue at the top left, the cursor left at column 5,
// row 3 in grey on black: the game screen the tests start from (in ANSI).
std::string welcome_repaint_ansi();
