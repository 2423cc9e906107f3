#pragma once
// What the sysop's tool refuses or fails to do, said in one line: the tool exits 1.

#include <stdexcept>

namespace bravano {

class SysopRefusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace bravano
