#include "support/terminal_screen.h"

#include <vterm.h>

#include "pctext/cp437.h"

namespace bravano {
namespace {

int onTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto* flags = static_cast<TerminalScreen::Flags*>(user);
  if (prop == VTERM_PROP_ALTSCREEN) flags->alternateScreen = value->boolean;
  if (prop == VTERM_PROP_CURSORVISIBLE) flags->cursorVisible = value->boolean;
  return 1;
}

const VTermScreenCallbacks kCallbacks = {
    nullptr, nullptr, nullptr, onTermProp, nullptr, nullptr, nullptr, nullptr,
};

int paletteIndex(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return -1;
  }
  return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1;
}

}  // namespace

TerminalScreen::TerminalScreen(int rows, int columns, bool alternateScreen)
    : rows_(rows), columns_(columns), vt_(vterm_new(rows, columns)) {
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  if (alternateScreen) vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_set_callbacks(screen_, &kCallbacks, &flags_);
  vterm_screen_reset(screen_, 1);
}

TerminalScreen::~TerminalScreen() {
  vterm_free(vt_);
}

void TerminalScreen::write(std::string_view bytes) {
  std::string screened;
  filter_.filter(bytes, screened);
  vterm_input_write(vt_, screened.data(), screened.size());
}

void TerminalScreen::resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vt_, rows, columns);
}

PtyCell TerminalScreen::cell(int row, int column) const {
  VTermScreenCell raw{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &raw);
  PtyCell cell;
  cell.ch = raw.chars[0] == 0 ? U' ' : static_cast<char32_t>(raw.chars[0]);
  cell.foreground = paletteIndex(raw.fg, true);
  cell.background = paletteIndex(raw.bg, false);
  cell.bold = raw.attrs.bold;
  cell.blink = raw.attrs.blink;
  return cell;
}

std::string TerminalScreen::row(int row) const {
  std::string text;
  for (int column = 1; column <= columns_; ++column) appendUtf8(text, cell(row, column).ch);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

int TerminalScreen::cursorRow() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int TerminalScreen::cursorColumn() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

}  // namespace bravano
