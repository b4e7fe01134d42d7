#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/di/DiContainer.hpp"

namespace sqg {

class ILocalizationManager;
class LoadingBarController;

namespace ui {
class Text;
}

// The loading widget shared by the loading screens: a message, a progress
// bar and the version texts. Template() builds it on a canvas of its own.
class LoadingPrefabController : public Component {
 public:
  static constexpr float kMessageFontSize = 56.0f;

  LoadingPrefabController(LoadingBarController* slider, ui::Text* message, ui::Text* versionNumber,
                          ui::Text* buildNumber)
      : m_slider(slider),
        m_MessageText(message),
        m_VersionNumberText(versionNumber),
        m_BuildNumberText(buildNumber) {}

  // A full-screen loading widget (canvas, bar, texts, controller).
  static Prefab Template();

  void Construct(ILocalizationManager& localizationManager) {
    m_localizationManager = &localizationManager;
  }
  using Injections = di::Inject<&LoadingPrefabController::Construct>;

  void SetMessageText(const std::string& text);
  std::string GetMessageText() const;
  void SetProgressValue(float value);
  float GetProgressValue() const;
  void SetVersionNumberState(bool active);
  void SetVersionNumberText(const std::string& text);
  void SetBuildNumberState(bool active);
  void SetBuildNumberText(const std::string& text);
  const ui::Text* VersionNumberText() const { return m_VersionNumberText; }
  const ui::Text* BuildNumberText() const { return m_BuildNumberText; }

 protected:
  void Start() override;

 private:
  LoadingBarController* m_slider;
  ui::Text* m_MessageText;
  ui::Text* m_VersionNumberText;
  ui::Text* m_BuildNumberText;
  ILocalizationManager* m_localizationManager = nullptr;
};

}  // namespace sqg
