#pragma once
// The compact line's model of a RIPscrip caller's picture. It keeps two
// pictures: the one the full line would have made, and the one the caller
// has. Each is what the picture holds by place (icons, texts, bars, outlines,
// circles and buttons, bottom to top, each with the drawing state it was
// drawn in), the mouse fields in force and the drawing state (colour, font,
// fill, line, write mode, button style). The full line's command lines are
// held back; whenever the door waits, the caller gets what makes its picture
// like the full line's, the shorter of two ways:
//
// - the held lines again, less every drawing that is later covered whole and
//   every drawing that would draw exactly what already stands on top there;
// - a repair: where the two pictures differ (a drawing only one has, or two
//   overlapping drawings in the other order), a bar in the colour of what lies
//   under everything there, then every drawing of the full line's picture
//   that touches the bar, and every drawing over those, in their order; and
//   the mouse fields killed and all the buttons sent again when the fields
//   would differ.
//
// Pixels decide: a drawing's place is where RIPterm 1.54 may paint it (texts
// by the widest character of their font), and only a bar, an icon or the
// face of a plain button covers what is under it. What the model does not
// know (text outside command lines, a line end that may scroll, a command or
// parameter it does not read, a font or icon of unknown size) goes out
// exactly as it came, in order, after everything held; from there on every
// line goes out as it came until the next "!|*" resets the picture.
//
// No input or output here: command lines in, bytes out.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// An icon file the caller's terminal holds, by name without ".ICN".
struct RipIconSize {
    std::string name;
    int width = 0;
    int height = 0;
};

class RipModel {
  public:
    RipModel();
    ~RipModel();
    RipModel(RipModel&&) noexcept;
    RipModel& operator=(RipModel&&) noexcept;

    // The icons whose size the model knows; any other icon is not modelled.
    void set_icon_sizes(std::vector<RipIconSize> sizes);

    // One command line of the full line: "!|" and its commands, without the
    // line end. Appends what must go to the caller now (a line the model
    // cannot hold goes out at once, after everything held).
    void take_line(const std::string& line, std::string& out);
    // The full line sends something outside command lines that may change
    // the picture: what is held goes out first, and the picture is unknown
    // until the next reset.
    void lose_track(std::string& out);
    // Appends what makes the caller's picture, mouse fields and drawing
    // state like the full line's (before the door waits).
    void catch_up(std::string& out);

    // The picture is followed: since the last "!|*" nothing but command
    // lines the model reads reached the caller, so its text cursor stands at
    // the top left and a lone CR changes nothing.
    bool following() const;

    // For measurements: the bytes of the full line's command lines that
    // changed the caller's picture at the waits so far (the drawings that
    // stand in the picture at a wait and did not stand there at the wait
    // before), while the picture was followed.
    size_t changing_bytes() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};
