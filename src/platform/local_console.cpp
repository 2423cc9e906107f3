#include "platform/local_console.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace bravano {

void LocalConsole::holdUntilSessionOpens() {
  if (state_ == State::Unclaimed) state_ = State::Held;
}

void LocalConsole::sessionOpened() {
  if (state_ == State::Held) state_ = State::Unclaimed;
}

void LocalConsole::attach() {
  if (state_ != State::Unclaimed) return;
  state_ = State::Claimed;
  console_ = TtyConsole::open();
  tookTerminal_ = console_ != nullptr;
}

void LocalConsole::release() {
  state_ = State::Released;
  console_.reset();  // the terminal back as it was
}

void LocalConsole::render(const VtermScreen& screen) {
  attach();
  if (console_) console_->render(screen);
}

std::optional<Key> LocalConsole::readKey() {
  attach();
  return console_ ? console_->keyboard().readKey() : std::nullopt;
}

int LocalConsole::waitDescriptor() const {
  // Every wait presents the screen first, so the console is taken by then.
  return console_ ? console_->keyboard().waitDescriptor() : -1;
}

void LocalConsole::writeUnseenText(const VtermScreen& screen) const {
  if (tookTerminal_ || (state_ != State::Held && state_ != State::Released)) return;
  const std::string text = plainScreenText(screen);
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // no one to tell
    done += static_cast<size_t>(n);
  }
}

std::string plainScreenText(const VtermScreen& screen) {
  std::vector<std::string> rows;
  for (int row = 1; row <= kScreenRows; ++row) rows.push_back(screen.rowText(row));
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  size_t first = 0;
  while (first < rows.size() && rows[first].empty()) ++first;
  std::string text;
  for (size_t row = first; row < rows.size(); ++row) text += rows[row] + "\r\n";
  return text;
}

}  // namespace bravano
