/*
 * Keeps a popup's active state and its place on the popups manager's stack in step. Show pushes
 * it, which assigns its drawing order, then activates it and raises onShow; Close takes it off,
 * deactivates it and raises OnClose. m_onStack guards both, and OnDestroy uses it to leave the
 * stack only if the popup is still on it.
 */
#include "framework/popups/Popup.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "framework/audio/ISoundFxController.hpp"
#include "framework/popups/PopupsManager.hpp"

namespace sqg {

Popup::~Popup() = default;

void Popup::Construct(PopupEventsWrapper* events) {
  if (events == nullptr) return;
  // Calling an empty std::function throws, so callbacks left unset are not subscribed.
  if (events->onShow) Keep(m_onShow.Subscribe(events->onShow));
  if (events->OnClose) Keep(m_onClose.Subscribe(events->OnClose));
}

void Popup::Awake() {
  m_canvas = GetComponent<ui::CanvasComponent>();
}

void Popup::Start() {
  Show();
}

void Popup::OnDestroy() {
  if (m_onStack) m_popupsManager->RemovePopup(*this);
  m_onStack = false;
}

int Popup::SortingOrder() const {
  // The manager computes the next popup's order from this value, so it is kept even without a
  // canvas.
  return m_canvas ? m_canvas->GetCanvas().sortingOrder : m_orderWithoutCanvas;
}

void Popup::SortingOrder(int order) {
  if (m_canvas) {
    m_canvas->GetCanvas().sortingOrder = order;
  } else {
    m_orderWithoutCanvas = order;
  }
}

bool Popup::IsVisible() const {
  return GetGameObject().ActiveInHierarchy();
}

void Popup::Show() {
  // Showing an open popup again (its own Start after an early Show) must not
  // stack it twice.
  if (!m_onStack) {
    m_popupsManager->PushPopup(*this);
    m_onStack = true;
  }
  GetGameObject().SetActive(true);
  m_onShow.Raise();
}

void Popup::Close() {
  if (m_onStack) m_popupsManager->PopTopPopup();
  m_onStack = false;
  GetGameObject().SetActive(false);
  m_onClose.Raise();
}

void Popup::OnOkPressed() {
  // Set before Close, whose OnClose listeners may read Result().
  m_result = ResultType::Ok;
  Close();
}

void Popup::OnCancelPressed() {
  m_result = ResultType::Cancel;
  Close();
}

void Popup::playSoundClick() {
  m_sfxController->PlaySoundButton();
}

}  // namespace sqg
