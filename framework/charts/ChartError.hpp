#pragma once

#include <stdexcept>

namespace sqg {

// A chart file that cannot be read or breaks a chart invariant. The message
// names the note (by id, or by position when it has none) and the fault.
class ChartError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace sqg
