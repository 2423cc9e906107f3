#include "platform/vterm_screen.h"

#include <vterm.h>

#include <algorithm>
#include <string>

#include "pctext/control_bytes.h"
#include "pctext/cp437.h"
#include "pctext/cursor_sequence.h"
#include "pctext/pc_colour.h"

namespace bravano {
namespace {

constexpr int kBright = kPcBright;
constexpr int kBlink = kPcBlinking;

int pcColourOf(const VTermColor& colour, int defaultColour) {
  if (VTERM_COLOR_IS_INDEXED(&colour))
    return pcColourOfAnsiDigit(colour.indexed.idx & 7) | (colour.indexed.idx & kBright);
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return defaultColour;
  return defaultColour;
}

}  // namespace

struct VtermScreenDamage {
  // Scrolling is reported as damage too, because no moverect handler is given.
  static int damage(VTermRect rect, void* user) {
    auto* screen = static_cast<VtermScreen*>(user);
    for (int row = std::max(rect.start_row, 0); row < std::min(rect.end_row, kScreenRows); ++row) {
      screen->changedRows_.set(row);
    }
    return 1;
  }
  static constexpr VTermScreenCallbacks kCallbacks = {damage,  nullptr, nullptr, nullptr,
                                                      nullptr, nullptr, nullptr, nullptr};
};

VtermScreen::VtermScreen() {
  vt_ = vterm_new(kScreenRows, kScreenColumns);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  state_ = vterm_obtain_state(vt_);
  vterm_state_set_bold_highbright(state_, 1);
  vterm_screen_set_callbacks(screen_, &VtermScreenDamage::kCallbacks, this);
  vterm_screen_reset(screen_, 1);
  changedRows_.set();
  applyAttribute(foreground_, background_);
}

VtermScreen::~VtermScreen() {
  vterm_free(vt_);
}

void VtermScreen::feed(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
}

void VtermScreen::applyAttribute(int foreground, int background) {
  feed(pcColourSequence(foreground, background));
}

void VtermScreen::setAttribute(int foreground, int background) {
  foreground_ = foreground;
  background_ = background;
}

void VtermScreen::write(std::string_view pcText) {
  applyAttribute(foreground_, background_);
  std::string utf8;
  utf8.reserve(pcText.size() * 2);
  for (unsigned char byte : pcText) {
    if (actsOnLocalScreen(byte)) {
      utf8 += static_cast<char>(byte);
    } else {
      appendUtf8(utf8, cp437ToUnicode(byte));
    }
  }
  feed(utf8);
}

void VtermScreen::writeConsole(std::string_view pcBytes) {
  applyAttribute(consoleForeground_, consoleBackground_);
  std::string utf8;
  consoleFilter_.filter(cp437ToUtf8(pcBytes), utf8);
  // Pass everything to the emulator except what the DOS console driver does its own way:
  // clearing the screen also homes the cursor, and ESC[s / ESC[u save and restore the
  // cursor's place only. The filter has passed whole sequences alone.
  size_t start = 0;
  size_t at = 0;
  while ((at = utf8.find("\x1b[", at)) != std::string::npos) {
    size_t end = at + 2;
    while (end < utf8.size() && !(utf8[end] >= '@' && utf8[end] <= '~')) ++end;
    if (end >= utf8.size()) break;
    const std::string_view sequence = std::string_view(utf8).substr(at, end + 1 - at);
    const char final = utf8[end];
    if (final == 's' || final == 'u' || sequence == "\x1b[2J") {
      feed(std::string_view(utf8).substr(start, at - start));
      if (final == 's') {
        savedConsoleRow_ = cursorRow();
        savedConsoleColumn_ = cursorColumn();
      } else if (final == 'u') {
        moveCursor(savedConsoleRow_, savedConsoleColumn_);
      } else {
        feed("\x1b[2J\x1b[H");
      }
      start = end + 1;
    }
    at = end + 1;
  }
  feed(std::string_view(utf8).substr(start));
  consoleForeground_ = penAttributeForeground();
  consoleBackground_ = penAttributeBackground();
}

int VtermScreen::penAttributeForeground() const {
  VTermValue bold{}, blink{}, colour{};
  vterm_state_get_penattr(state_, VTERM_ATTR_BOLD, &bold);
  vterm_state_get_penattr(state_, VTERM_ATTR_BLINK, &blink);
  vterm_state_get_penattr(state_, VTERM_ATTR_FOREGROUND, &colour);
  int foreground = pcColourOf(colour.color, 7);
  if (bold.boolean) foreground |= kBright;
  if (blink.boolean) foreground |= kBlink;
  return foreground;
}

int VtermScreen::penAttributeBackground() const {
  VTermValue colour{};
  vterm_state_get_penattr(state_, VTERM_ATTR_BACKGROUND, &colour);
  return pcColourOf(colour.color, 0) & 7;
}

void VtermScreen::moveCursor(int row, int column) {
  row = std::clamp(row, 1, kScreenRows);
  column = std::clamp(column, 1, kScreenColumns);
  feed(cursorSequence(row, column));
}

int VtermScreen::cursorRow() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(state_, &pos);
  return pos.row + 1;
}

int VtermScreen::cursorColumn() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(state_, &pos);
  return pos.col + 1;
}

void VtermScreen::setWindow(int top, int bottom) {
  const int row = cursorRow();
  const int column = cursorColumn();
  windowTop_ = top;
  windowBottom_ = bottom;
  feed("\x1b[" + std::to_string(top) + ";" + std::to_string(bottom) + "r");
  moveCursor(row, column);  // setting the scroll region homes the cursor
}

void VtermScreen::clearWindow() {
  applyAttribute(foreground_, background_);
  for (int row = windowTop_; row <= windowBottom_; ++row) {
    feed(cursorSequence(row, 1) + "\x1b[2K");
  }
  moveCursor(windowTop_, 1);
}

void VtermScreen::clearAll() {
  applyAttribute(foreground_, background_);
  feed("\x1b[2J\x1b[H");
}

void VtermScreen::present() {
  if (!presenter_) return;
  presenter_(*this);
  changedRows_.reset();
}

ScreenCell VtermScreen::cell(int row, int column) const {
  VTermScreenCell raw{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &raw);
  ScreenCell cell;
  cell.ch = raw.chars[0] == 0 ? U' ' : static_cast<char32_t>(raw.chars[0]);
  cell.foreground = pcColourOf(raw.fg, 7) | (raw.attrs.bold ? kBright : 0);
  cell.background = pcColourOf(raw.bg, 0) & 7;
  cell.blink = raw.attrs.blink;
  return cell;
}

std::string VtermScreen::rowText(int row) const {
  std::string text;
  for (int column = 1; column <= kScreenColumns; ++column) appendUtf8(text, cell(row, column).ch);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace bravano
