#pragma once
// The ANSI sequence that puts the cursor at a place, rows and columns counted from 1:
// ESC "[" row ";" column "H", so row 9, column 6 is ESC[9;6H. The caller's terminal, the
// PC's console driver and the sysop's terminal all take it.

#include <string>

namespace bravano {

inline std::string cursorSequence(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace bravano
