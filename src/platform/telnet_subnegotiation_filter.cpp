#include "platform/telnet_subnegotiation_filter.h"

#include <libtelnet.h>

namespace bravano {

std::string TelnetSubnegotiationFilter::pass(std::string_view received) {
  std::string passed;
  passed.reserve(received.size() + 1);
  for (const char c : received) {
    const auto byte = static_cast<unsigned char>(c);
    switch (state_) {
      case State::Data:
        if (byte == TELNET_IAC) {
          state_ = State::Command;
        } else {
          passed += c;
        }
        break;
      case State::Command:
        command(byte, passed);
        break;
      case State::Option:
        passed += c;
        state_ = State::Data;
        break;
      case State::SubnegotiationOption:
        state_ = byte == TELNET_TELOPT_COMPRESS2 ? State::ClientCompressing : State::Subnegotiation;
        break;
      case State::Subnegotiation:
        if (byte == TELNET_IAC) state_ = State::SubnegotiationCommand;
        break;
      case State::SubnegotiationCommand:
        if (byte == TELNET_SE) {
          state_ = State::Data;
        } else if (byte == TELNET_IAC) {
          state_ = State::Subnegotiation;  // an escaped 0xFF inside
        } else {
          command(byte, passed);
        }
        break;
      case State::ClientCompressing:
        return passed;
    }
  }
  return passed;
}

void TelnetSubnegotiationFilter::command(unsigned char byte, std::string& passed) {
  if (byte == TELNET_SB) {
    state_ = State::SubnegotiationOption;
    return;
  }
  passed += static_cast<char>(TELNET_IAC);
  passed += static_cast<char>(byte);
  const bool negotiation =
      byte == TELNET_WILL || byte == TELNET_WONT || byte == TELNET_DO || byte == TELNET_DONT;
  state_ = negotiation ? State::Option : State::Data;
}

}  // namespace bravano
