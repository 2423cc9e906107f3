#pragma once
// The 80 x 25 PC screen held in a terminal emulator (libvterm): the fixed geometry of the
// PC screen whatever the sysop's terminal is, and any cell readable by tests.

#include <bitset>
#include <functional>
#include <string>

#include "pctext/control_sequence_filter.h"
#include "pctext/pc_colour.h"
#include "platform/local_screen.h"

struct VTerm;
struct VTermScreen;
struct VTermState;

namespace bravano {

struct ScreenCell {
  char32_t ch = U' ';
  int foreground = 7;  // 0..15
  int background = 0;  // 0..7
  bool blink = false;
};

class VtermScreen : public LocalScreen {
 public:
  VtermScreen();
  ~VtermScreen() override;
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  void setAttribute(int foreground, int background) override;
  void write(std::string_view pcText) override;
  void writeConsole(std::string_view pcBytes) override;
  void moveCursor(int row, int column) override;
  int cursorRow() const override;
  int cursorColumn() const override;
  void setWindow(int top, int bottom) override;
  void clearWindow() override;
  void clearAll() override;
  void setCursorVisible(bool visible) override { cursorVisible_ = visible; }
  void present() override;

  ScreenCell cell(int row, int column) const;
  // The row's characters as UTF-8, trailing blanks removed.
  std::string rowText(int row) const;
  bool cursorVisible() const { return cursorVisible_; }
  int windowBottom() const { return windowBottom_; }

  // Called by present() to show the screen on a real terminal.
  void setPresenter(std::function<void(const VtermScreen&)> presenter) {
    presenter_ = std::move(presenter);
  }
  // Whether anything on the row changed since the screen was last presented (every row
  // counts as changed before the first time), so a presenter redraws only those rows.
  bool rowChanged(int row) const { return changedRows_.test(row - 1); }

 private:
  friend struct VtermScreenDamage;
  void feed(std::string_view bytes);
  void applyAttribute(int foreground, int background);
  int penAttributeForeground() const;
  int penAttributeBackground() const;

  VTerm* vt_;
  VTermScreen* screen_;
  VTermState* state_;
  int foreground_ = 7;
  int background_ = 0;
  int consoleForeground_ = 7;
  int consoleBackground_ = 0;
  int savedConsoleRow_ = 1;
  int savedConsoleColumn_ = 1;
  int windowTop_ = 1;
  int windowBottom_ = kScreenRows;
  bool cursorVisible_ = true;
  // What the raw console channel is given reaches the emulator only as a console driver
  // would act on it: libvterm must never see what it mishandles.
  ControlSequenceFilter consoleFilter_{ControlSequenceFilter::Reach::ConsoleDriver};
  std::bitset<kScreenRows> changedRows_;
  std::function<void(const VtermScreen&)> presenter_;
};

}  // namespace bravano
