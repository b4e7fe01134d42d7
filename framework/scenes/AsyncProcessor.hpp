#pragma once

namespace sqg {

// A component with no behaviour of its own: plain services, which are not
// components, start and stop their waiting routines on it. It lives for the
// whole run on an object of its own.
class AsyncProcessor {
 public:
  virtual ~AsyncProcessor() = default;
};

}  // namespace sqg
