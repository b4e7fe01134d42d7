#pragma once

#include <functional>
#include <optional>

#include "engine/core/Event.hpp"
#include "engine/di/DiContainer.hpp"
#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

namespace ui {
class CanvasComponent;
}

// A stacked popup with a canvas of its own, drawn above the popup below it.
// It lives in a scene of its own: the loader of that scene binds a
// PopupEventsWrapper whose OnClose releases the scene again. A popup shows
// itself when it starts.
class Popup : public BaseComponent {
 public:
  enum class ResultType { Ok = 0, Cancel = 1 };

  struct PopupEventsWrapper {
    std::function<void()> onShow;
    std::function<void()> OnClose;
  };

  explicit Popup(bool blockBackButton = false) : m_blockBackButton(blockBackButton) {}
  ~Popup() override;

  void Construct(PopupEventsWrapper* events);
  using Injections = di::Inject<&BaseComponent::Construct, &Popup::Construct>;

  bool BlockBackButton() const { return m_blockBackButton; }
  void SetBlockBackButton(bool block) { m_blockBackButton = block; }
  std::optional<ResultType> Result() const { return m_result; }

  int SortingOrder() const;
  void SortingOrder(int order);
  bool IsVisible() const;

  virtual void Show();
  virtual void Close();
  void OnOkPressed();
  void OnCancelPressed();
  void playSoundClick();

  // The manager is going away: this popup no longer reports to it.
  void ForgetPopupsManager() { m_onStack = false; }

  Event<>& onShow() { return m_onShow; }
  Event<>& OnClose() { return m_onClose; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool m_blockBackButton;
  ui::CanvasComponent* m_canvas = nullptr;
  int m_orderWithoutCanvas = 0;
  std::optional<ResultType> m_result;
  bool m_onStack = false;
  Signal<> m_onShow;
  Signal<> m_onClose;
};

}  // namespace sqg
