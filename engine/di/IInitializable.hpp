#pragma once

namespace sqg::di {

// Services that must act once every injection of their container has run.
// The container calls Initialize once, in binding order, after its installers
// ran and its objects were injected (for a scene: after its objects awoke).
class IInitializable {
 public:
  virtual ~IInitializable() = default;
  virtual void Initialize() = 0;
};

}  // namespace sqg::di
