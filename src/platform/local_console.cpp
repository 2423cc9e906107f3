#include "platform/local_console.h"

namespace bravano {

void LocalConsole::attach() {
  if (state_ != State::Unclaimed) return;
  state_ = State::Claimed;
  console_ = TtyConsole::open();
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

}  // namespace bravano
