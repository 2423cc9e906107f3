#include "platform/telnet_codec.h"

#include <libtelnet.h>

#include <new>
#include <utility>

namespace bravano {
namespace {

// What the door does (us) and lets the client do (him). Options not listed are refused.
const telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT}, {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO}, {TELNET_TELOPT_NAWS, TELNET_WONT, TELNET_DO},
    {TELNET_TELOPT_TTYPE, TELNET_WONT, TELNET_DO},  {-1, 0, 0},
};

}  // namespace

TelnetCodec::TelnetCodec() : telnet_(telnet_init(kOptions, &TelnetCodec::onEvent, 0, this)) {
  if (telnet_ == nullptr) throw std::bad_alloc();
}

TelnetCodec::~TelnetCodec() {
  telnet_free(telnet_);
}

void TelnetCodec::start() {
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_ECHO);
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_SGA);
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_BINARY);
  telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_BINARY);
}

void TelnetCodec::receive(std::string_view bytes) {
  const std::string passed = subnegotiations_.pass(bytes);
  if (!passed.empty()) telnet_recv(telnet_, passed.data(), passed.size());
}

void TelnetCodec::send(std::string_view data) {
  if (!data.empty()) telnet_send(telnet_, data.data(), data.size());
}

std::string TelnetCodec::takeKeys() {
  return std::exchange(keys_, std::string());
}

std::string TelnetCodec::takeOutgoing() {
  return std::exchange(outgoing_, std::string());
}

void TelnetCodec::onEvent(telnet_t*, telnet_event_t* event, void* self) {
  auto& codec = *static_cast<TelnetCodec*>(self);
  switch (event->type) {
    case TELNET_EV_DATA:
      codec.keyFolding_.fold(std::string_view(event->data.buffer, event->data.size), codec.keys_);
      break;
    case TELNET_EV_SEND:
      codec.outgoing_.append(event->data.buffer, event->data.size);
      break;
    default:
      // Commands (interrupt, are-you-there, ...) and the library's complaints about a
      // malformed stream: none of it is the caller's keys.
      break;
  }
}

}  // namespace bravano
