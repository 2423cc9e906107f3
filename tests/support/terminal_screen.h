#pragma once
// TerminalScreen: a terminal emulator (libvterm) of rows x columns that is told a program's
// output and shows what a terminal would: the characters and colours of every cell, the
// cursor's place, and whether the program is on the alternate screen and hides the cursor.
// Rows and columns count from 1.

#include <string>
#include <string_view>

#include "pctext/control_sequence_filter.h"

struct VTerm;
struct VTermScreen;

namespace bravano {

struct PtyCell {
  char32_t ch = U' ';
  int foreground = -1;  // palette index 0..15, -1 for the default colour
  int background = -1;
  bool bold = false;
  bool blink = false;
};

class TerminalScreen {
 public:
  // What the emulator reports through its callbacks.
  struct Flags {
    bool alternateScreen = false;
    bool cursorVisible = true;
  };

  // Without alternateScreen, a program's switch to the alternate screen draws on the normal one.
  TerminalScreen(int rows, int columns, bool alternateScreen);
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // UTF-8, as the terminal's input.
  void write(std::string_view bytes);
  void resize(int rows, int columns);

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  PtyCell cell(int row, int column) const;
  // The row's text in UTF-8 with trailing blanks removed.
  std::string row(int row) const;
  int cursorRow() const;
  int cursorColumn() const;
  const Flags& flags() const { return flags_; }

 private:
  int rows_;
  int columns_;
  VTerm* vt_;
  VTermScreen* screen_;
  Flags flags_;
  // A program's output may hold what libvterm mishandles (a title file with a control
  // sequence of 17 parameters): it is screened first, as the door's own screen does.
  ControlSequenceFilter filter_{ControlSequenceFilter::Reach::AnyTerminal};
};

}  // namespace bravano
