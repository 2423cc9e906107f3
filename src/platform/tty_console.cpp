#include "platform/tty_console.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

#include "pctext/control_bytes.h"
#include "pctext/cp437.h"
#include "pctext/cursor_sequence.h"
#include "platform/bounded_write.h"
#include "platform/signals.h"
#include "platform/utf8_caller_line.h"

namespace bravano {
namespace {

// The alternate screen, cleared, with no scroll region; and back to the sysop's own screen.
constexpr char kEnterScreen[] = "\x1b[?1049h\x1b[r\x1b[0m\x1b[2J\x1b[H";
constexpr char kLeaveScreen[] = "\x1b[r\x1b[0m\x1b[?25h\x1b[?1049l";
// How long the rest of an escape sequence may take to arrive after its ESC.
constexpr int kEscapeWaitMs = 30;
// The smallest terminal the screen is drawn on: the session's 23 rows and the status row.
constexpr int kLeastRows = kScreenRows - 1;
constexpr int kLeastColumns = kScreenColumns;
constexpr char kClearTerminal[] = "\x1b[0m\x1b[2J\x1b[H";
constexpr char kShowCursor[] = "\x1b[?25h";
// Ends whatever escape sequence or character the bytes a terminal was not given broke off.
constexpr char kCancel[] = "\x18";
constexpr char kCancelAndLeave[] = "\x18\x1b[r\x1b[0m\x1b[?25h\x1b[?1049l";
// How long putting the terminal back at the end may wait for it to take bytes.
constexpr auto kPutBackLimit = std::chrono::milliseconds(300);

bool sameCell(const ScreenCell& a, const ScreenCell& b) {
  return a.ch == b.ch && a.foreground == b.foreground && a.background == b.background &&
         a.blink == b.blink;
}

std::string sgrForSysop(const ScreenCell& cell) {
  std::string sgr = "\x1b[0;";
  if (cell.blink) sgr += "5;";
  const int digit = ansiDigitOfPcColour(cell.foreground & 7);
  sgr += (cell.foreground & 8 ? "9" : "3") + std::to_string(digit);
  sgr += ";4" + std::to_string(ansiDigitOfPcColour(cell.background)) + "m";
  return sgr;
}

// A crash (or an abort, or SIGQUIT) must not leave the sysop's terminal raw and on the
// alternate screen. The handler does only what is safe in a signal handler, then lets the
// signal take its course through the handler that was there before.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};
constexpr int kCrashSignalCount = sizeof kCrashSignals / sizeof kCrashSignals[0];
struct sigaction gPreviousActions[kCrashSignalCount];
termios gSavedTermios;
int gConsoleIn = -1;
int gConsoleOut = -1;

// Writes without waiting, whatever the descriptor's own flags say; safe in a signal handler.
ssize_t writeWithoutWaiting(int fd, const char* bytes, size_t size) {
  const int flags = ::fcntl(fd, F_GETFL);
  const bool blocking = flags >= 0 && (flags & O_NONBLOCK) == 0;
  if (blocking) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const ssize_t n = ::write(fd, bytes, size);
  const int error = errno;
  if (blocking) ::fcntl(fd, F_SETFL, flags);
  errno = error;
  return n;
}

void restoreOnCrash(int signal) {
  if (gConsoleOut >= 0 &&
      writeWithoutWaiting(gConsoleOut, kLeaveScreen, sizeof kLeaveScreen - 1) < 0 &&
      errno == EAGAIN) {
    // A terminal that takes nothing: what it holds unread goes, the way back comes through.
    ::tcflush(gConsoleOut, TCOFLUSH);
    writeWithoutWaiting(gConsoleOut, kCancelAndLeave, sizeof kCancelAndLeave - 1);
  }
  if (gConsoleIn >= 0) ::tcsetattr(gConsoleIn, TCSANOW, &gSavedTermios);
  for (int i = 0; i < kCrashSignalCount; ++i) {
    if (kCrashSignals[i] == signal) ::sigaction(signal, &gPreviousActions[i], nullptr);
  }
  // Delivered when this handler returns (a fault simply happens again).
  ::raise(signal);
}

void armCrashRestore(int inFd, int outFd, const termios& saved) {
  gSavedTermios = saved;
  gConsoleIn = inFd;
  gConsoleOut = outFd;
  struct sigaction action {};
  action.sa_handler = restoreOnCrash;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < kCrashSignalCount; ++i) {
    ::sigaction(kCrashSignals[i], &action, &gPreviousActions[i]);
  }
}

void disarmCrashRestore() {
  for (int i = 0; i < kCrashSignalCount; ++i) {
    ::sigaction(kCrashSignals[i], &gPreviousActions[i], nullptr);
  }
  gConsoleIn = gConsoleOut = -1;
}

bool continuationByte(char c) {
  constexpr unsigned char kContinuationMask = 0xC0, kContinuation = 0x80;
  return (static_cast<unsigned char>(c) & kContinuationMask) == kContinuation;
}

// A character of several bytes from the sysop's UTF-8 terminal (é, ü, ½): the byte the PC
// character set shows it with, when it has one above 127; any other is an extended key,
// which the game ignores. Nothing while the rest of it may still come.
std::optional<Key> takeUtf8Character(std::string& bytes, bool moreMayFollow) {
  Utf8ToPc decoder;
  std::optional<unsigned char> pcByte = decoder.take(static_cast<unsigned char>(bytes[0]));
  size_t used = 1;
  while (decoder.underWay() && used < bytes.size() && continuationByte(bytes[used])) {
    pcByte = decoder.take(static_cast<unsigned char>(bytes[used++]));
  }
  if (decoder.underWay() && used == bytes.size() && moreMayFollow) return std::nullopt;
  bytes.erase(0, used);  // a character cut short is an extended key as well
  return pcByte ? Key::character(*pcByte) : Key{Key::Kind::Extended, 0};
}

}  // namespace

std::optional<Key> takeKey(std::string& bytes, bool moreMayFollow) {
  if (bytes.empty()) return std::nullopt;
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (first >= kFirstHighByte) return takeUtf8Character(bytes, moreMayFollow);
  if (first != kEscape) {
    bytes.erase(0, 1);
    if (first == kDelete) return Key::character(kBackspace);
    return Key::character(first);
  }
  if (bytes.size() == 1) {
    if (moreMayFollow) return std::nullopt;
    bytes.erase(0, 1);
    return Key::character(kEscape);
  }
  const char introducer = bytes[1];
  if (introducer != '[' && introducer != 'O') {
    bytes.erase(0, 1);
    return Key::character(kEscape);
  }
  // The Linux console sends F1 to F5 as ESC [ [ and one letter.
  size_t end = introducer == '[' && bytes.size() > 2 && bytes[2] == '[' ? 3 : 2;
  while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
  if (end >= bytes.size()) {
    if (moreMayFollow) return std::nullopt;
    bytes.clear();
    return Key{Key::Kind::Extended, 0};
  }
  const std::string sequence = bytes.substr(0, end + 1);
  bytes.erase(0, end + 1);
  if (sequence == "\x1b[19~") return Key{Key::Kind::F8, 0};
  if (sequence == "\x1b[20~") return Key{Key::Kind::F9, 0};
  return Key{Key::Kind::Extended, 0};
}

void TtyKeyboard::fill(int waitMs) {
  if (closed_) return;
  pollfd fd{fd_, POLLIN, 0};
  if (::poll(&fd, 1, waitMs) <= 0) return;
  char buffer[256];
  const ssize_t n = ::read(fd_, buffer, sizeof buffer);
  if (n > 0) {
    pending_.append(buffer, n);
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    // The sysop's terminal has gone: a descriptor that polls ready for ever would make
    // every wait return at once, so it is not waited on any more.
    closed_ = true;
  }
}

std::optional<Key> TtyKeyboard::readKey() {
  if (pending_.empty()) fill(0);
  if (auto key = takeKey(pending_, true)) return key;
  if (pending_.empty()) return std::nullopt;
  // The start of an escape sequence: give the rest a moment to arrive.
  fill(kEscapeWaitMs);
  return takeKey(pending_, false);
}

std::unique_ptr<TtyConsole> TtyConsole::open() {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) return nullptr;
  termios saved{};
  if (::tcgetattr(STDIN_FILENO, &saved) != 0) return nullptr;
  termios raw = saved;
  cfmakeraw(&raw);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  const int ownOutFd = openOwnNonBlocking(STDOUT_FILENO);
  return std::unique_ptr<TtyConsole>(
      new TtyConsole(STDIN_FILENO, ownOutFd >= 0 ? ownOutFd : STDOUT_FILENO, ownOutFd, saved));
}

TtyConsole::TtyConsole(int inFd, int outFd, int ownOutFd, const termios& saved)
    : inFd_(inFd), outFd_(outFd), ownOutFd_(ownOutFd), saved_(saved), keyboard_(inFd) {
  armCrashRestore(inFd, outFd, saved);
  // The alternate screen, cleared, with no scroll region.
  send(kEnterScreen);
  enterEndsAt_ = written_ + waiting_.size();
  measure();
}

void TtyConsole::measure() {
  winsize size{};
  if (::ioctl(outFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows_ = size.ws_row;
    columns_ = size.ws_col;
  } else {
    rows_ = kScreenRows;
    columns_ = kScreenColumns;
  }
}

void TtyConsole::drawTooSmallNotice() {
  std::string notice = "Bravano needs at least " + std::to_string(kLeastColumns) + " x " +
                       std::to_string(kLeastRows) + " (this is " + std::to_string(columns_) +
                       " x " + std::to_string(rows_) + ")";
  notice.resize(std::min(notice.size(), static_cast<size_t>(columns_ - 1)));
  send(kClearTerminal + notice);
}

TtyConsole::~TtyConsole() {
  disarmCrashRestore();
  putBack();
  if (ownOutFd_ >= 0) ::close(ownOutFd_);
}

void TtyConsole::putBack() {
  const SteadyTime start = std::chrono::steady_clock::now();
  if (!gone_) {
    // A terminal that has fallen behind holds a screen that is being left: it would keep
    // the way back out.
    if (behind_ || !waiting_.empty()) dropUnread();
    send(kLeaveScreen);
    if (!writeWaitingBefore(start + kPutBackLimit / 2)) {
      dropUnread();
      send(kLeaveScreen);
      writeWaitingBefore(start + kPutBackLimit);
    }
  }
  ::tcsetattr(inFd_, TCSANOW, &saved_);
  // The door's last words (the closing banner, an error line, the help screen's farewell)
  // stay readable on the normal screen, as they would on a PC after the program ended.
  send(lastScreenText());
  writeWaitingBefore(start + kPutBackLimit);
}

void TtyConsole::dropUnread() {
  ::tcflush(outFd_, TCOFLUSH);
  waiting_ = kCancel;
  behind_ = false;
}

std::string TtyConsole::lastScreenText() const {
  if (!shownValid_ && !remembered_) return {};
  std::vector<std::string> rows;
  for (int row = 1; row <= shownCursorRow_ && row <= kScreenRows; ++row) {
    std::string text;
    for (int column = 1; column <= kScreenColumns; ++column) {
      appendUtf8(text, shown_[(row - 1) * kScreenColumns + (column - 1)].ch);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    rows.push_back(text);
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string out;
  for (const auto& text : rows) out += text + "\r\n";
  return out;
}

void TtyConsole::send(std::string_view bytes) {
  if (gone_ || behind_ || bytes.empty()) return;
  waiting_.append(bytes);
  writeWaiting();
  if (waiting_.size() > kBacklogLimit) fallBehind();
}

ssize_t TtyConsole::writeSome(std::string_view bytes) {
  if (ownOutFd_ >= 0) return ::write(outFd_, bytes.data(), bytes.size());
  return writeWithoutWaiting(outFd_, bytes.data(), bytes.size());
}

void TtyConsole::writeWaiting() {
  size_t done = 0;
  while (!gone_ && done < waiting_.size()) {
    const ssize_t n = writeSome(std::string_view(waiting_).substr(done));
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // No room: the rest waits for the terminal to take it.
    if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) break;
    // The sysop's terminal is gone; the door goes on for its caller.
    gone_ = true;
  }
  written_ += done;
  waiting_.erase(0, done);
  if (gone_) waiting_.clear();
}

bool TtyConsole::takesBytes() {
  pollfd room{outFd_, POLLOUT, 0};
  if (::poll(&room, 1, 0) <= 0) return false;
  if ((room.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
    gone_ = true;
    return false;
  }
  return (room.revents & POLLOUT) != 0;
}

void TtyConsole::fallBehind() {
  enterDropped_ = written_ < enterEndsAt_;
  waiting_.clear();
  behind_ = true;
}

void TtyConsole::catchUp() {
  behind_ = false;
  std::string resume = kCancel;
  if (enterDropped_) {
    resume += kEnterScreen;
    enterEndsAt_ = written_ + waiting_.size() + resume.size();
    enterDropped_ = false;
  }
  // Whether the dropped bytes hid the cursor is not known.
  resume += kShowCursor;
  shownCursorVisible_ = true;
  send(resume);
}

bool TtyConsole::writeWaitingBefore(SteadyTime deadline) {
  for (;;) {
    writeWaiting();
    if (gone_ || waiting_.empty()) return !gone_;
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd room{outFd_, POLLOUT, 0};
    const int ready = ::poll(&room, 1, static_cast<int>(left.count()));
    if (ready == 0) return false;
    if (ready > 0 && (room.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
      gone_ = true;
      return false;
    }
  }
}

int TtyConsole::catchUpDescriptor() const {
  return !gone_ && (behind_ || !waiting_.empty()) ? outFd_ : -1;
}

void TtyConsole::render(const VtermScreen& screen) {
  bool whole = takeTerminalResized();
  if (whole) measure();
  // What waited before goes first, as far as the terminal takes it now.
  writeWaiting();
  if (gone_ || (behind_ && !takesBytes())) {
    rememberScreen(screen);
    return;
  }
  if (behind_) {
    // The terminal takes bytes again: the screen as it stands now is drawn whole.
    catchUp();
    whole = true;
  }
  if (rows_ < kLeastRows || columns_ < kLeastColumns) {
    if (whole || !showingNotice_) drawTooSmallNotice();
    showingNotice_ = true;
    rememberScreen(screen);
    return;
  }
  if (whole || showingNotice_) {
    // Whatever the terminal kept of the old size goes; the screen is drawn again whole.
    send(kClearTerminal);
    shownValid_ = false;
    shownCursorVisible_ = true;
    showingNotice_ = false;
  }
  drawScreen(screen);
}

// What the screen holds, kept as if drawn, so that the last screen's text can be left on
// the terminal at the end even while it was too small to show it.
void TtyConsole::rememberScreen(const VtermScreen& screen) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      shown_[(row - 1) * kScreenColumns + (column - 1)] = screen.cell(row, column);
    }
  }
  shownCursorRow_ = screen.cursorRow();
  remembered_ = true;
}

void TtyConsole::drawScreen(const VtermScreen& screen) {
  const int rowsShown = std::min(rows_, kScreenRows);
  std::string out;
  std::string lastSgr;
  int atRow = 0;
  int atColumn = 0;
  for (int row = 1; row <= rowsShown; ++row) {
    if (shownValid_ && !screen.rowChanged(row)) continue;
    for (int column = 1; column <= kScreenColumns; ++column) {
      const ScreenCell cell = screen.cell(row, column);
      ScreenCell& shown = shown_[(row - 1) * kScreenColumns + (column - 1)];
      if (shownValid_ && sameCell(cell, shown)) continue;
      if (row != atRow || column != atColumn) {
        out += cursorSequence(row, column);
      }
      const std::string sgr = sgrForSysop(cell);
      if (sgr != lastSgr) {
        out += sgr;
        lastSgr = sgr;
      }
      appendUtf8(out, cell.ch);
      shown = cell;
      atRow = row;
      atColumn = column + 1;
    }
  }
  shownValid_ = true;
  const int cursorRow = std::min(screen.cursorRow(), rowsShown);
  const int cursorColumn = screen.cursorColumn();
  if (!out.empty() || cursorRow != shownCursorRow_ || cursorColumn != shownCursorColumn_) {
    out += cursorSequence(cursorRow, cursorColumn);
    shownCursorRow_ = cursorRow;
    shownCursorColumn_ = cursorColumn;
  }
  if (screen.cursorVisible() != shownCursorVisible_) {
    out += screen.cursorVisible() ? "\x1b[?25h" : "\x1b[?25l";
    shownCursorVisible_ = screen.cursorVisible();
  }
  if (!out.empty()) send(out);
}

}  // namespace bravano
