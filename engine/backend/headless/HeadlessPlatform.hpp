#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/IPlatform.hpp"
#include "engine/core/InputEvents.hpp"

namespace sqg {

// A platform without a screen: every frame is a fixed step of a virtual
// clock, so runs go as fast as the machine allows and the same inputs give
// the same frames. Tests and tools script input by frame number.
class HeadlessPlatform final : public IPlatform {
 public:
  // Throws std::invalid_argument for a rate that is not positive.
  explicit HeadlessPlatform(double framesPerSecond = 60.0);

  double BeginFrame() override;
  void PollEvents(Input& input) override;
  void Present(World& world) override;
  bool QuitRequested() const override { return m_quit; }
  void Quit() override { m_quit = true; }
  void OpenURL(const std::string& url) override { m_openedUrls.push_back(url); }
  void SetScreenNeverSleep(bool neverSleep) override { m_neverSleep = neverSleep; }
  std::string Name() const override { return "headless"; }

  // Delivered in the next frame.
  void PushEvent(const InputEvent& event) { m_scheduled.emplace_back(m_frame + 1, event); }
  // Delivered in the given frame (1 is the first frame).
  void ScheduleEvent(std::int64_t frame, const InputEvent& event) {
    m_scheduled.emplace_back(frame, event);
  }
  // Called after every frame (tools that render or inspect headless runs).
  void SetPresenter(std::function<void(World&)> presenter) { m_presenter = std::move(presenter); }

  double FixedStep() const { return m_step; }
  double VirtualTime() const { return m_virtualTime; }
  std::int64_t Frame() const { return m_frame; }
  const std::vector<std::string>& OpenedUrls() const { return m_openedUrls; }
  bool ScreenNeverSleeps() const { return m_neverSleep; }

 private:
  double m_step;
  double m_virtualTime = 0.0;
  std::int64_t m_frame = 0;
  bool m_quit = false;
  bool m_neverSleep = false;
  std::vector<std::pair<std::int64_t, InputEvent>> m_scheduled;
  std::vector<std::string> m_openedUrls;
  std::function<void(World&)> m_presenter;
};

}  // namespace sqg
