#pragma once

namespace sqg {

class TestingController;

// Whether testing mode is on, as read from the launch extra.
class LogcatChecker {
 public:
  LogcatChecker(TestingController& owner, bool isEnable) : m_owner(&owner), m_isEnable(isEnable) {}
  bool IsEnable() const { return m_isEnable; }
  TestingController& Owner() const { return *m_owner; }

 private:
  TestingController* m_owner;
  bool m_isEnable;
};

}  // namespace sqg
