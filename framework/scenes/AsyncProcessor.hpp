#pragma once

#include "engine/core/Component.hpp"

namespace sqg {

// A component with no behaviour of its own: plain services, which are not
// components, start and stop their waiting routines on it. It lives for the
// whole run on an object of its own.
class AsyncProcessor : public Component {};

}  // namespace sqg
