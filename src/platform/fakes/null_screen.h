#pragma once
// A local screen that shows nothing: for runs with no sysop watching, such as the soak,
// where drawing every round on an emulated screen would cost more than the game itself.
// It keeps only the cursor position that the game sets.

#include "platform/local_screen.h"

namespace bravano {

class NullScreen : public LocalScreen {
 public:
  void setAttribute(int, int) override {}
  void write(std::string_view) override {}
  void writeConsole(std::string_view) override {}
  void moveCursor(int row, int column) override {
    row_ = row;
    column_ = column;
  }
  int cursorRow() const override { return row_; }
  int cursorColumn() const override { return column_; }
  void setWindow(int, int) override {}
  void clearWindow() override { moveCursor(1, 1); }
  void clearAll() override { moveCursor(1, 1); }
  void setCursorVisible(bool) override {}

 private:
  int row_ = 1;
  int column_ = 1;
};

}  // namespace bravano
