/*
 * Builds the loading widget in code and then drives its message, bar and version texts. Template()
 * creates the canvas children first and passes their addresses to the components, which keep plain
 * pointers to them. Start fills in the version texts, while messages and progress come from
 * outside through the setters. The setters and getters accept missing widgets: a null pointer
 * makes a setter do nothing and a getter return an empty value.
 */
#include "framework/scenes/flow/LoadingPrefabController.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/render/Utf8.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "framework/localization/ILocalizationManager.hpp"
#include "framework/scenes/flow/LoadingBarController.hpp"
#include "framework/wiring/SQVersion.hpp"
#include "sqg/BuildInfo.hpp"

namespace sqg {

using render::Color;
using ui::RectTransform;

// The lambda runs on the root object it is given, so nothing is built until the prefab is
// instantiated. It captures nothing and can therefore be used after this function has returned.
Prefab LoadingPrefabController::Template() {
  return Prefab{"LoadingPrefab", [](GameObject& root) {
                  auto& canvasComponent = root.AddComponent<ui::CanvasComponent>("LoadingCanvas");
                  ui::Widget& canvas = canvasComponent.GetCanvas().Root();

                  auto& background = canvas.AddChild<ui::Image>("Background");
                  background.rect = RectTransform::Stretch();
                  background.look = ui::Image::Look::Plain;
                  background.color = Color{18, 16, 34, 255};

                  auto& title = canvas.AddChild<ui::Text>("Title", "sqguitar");
                  title.rect = RectTransform::At({0.5f, 0.3f}, {960.0f, 200.0f});
                  title.fontSize = 120.0f;
                  title.color = Color{255, 196, 64, 255};

                  auto& message = canvas.AddChild<ui::Text>("Message");
                  message.rect = RectTransform::At({0.5f, 0.62f}, {960.0f, 120.0f});
                  message.fontSize = kMessageFontSize;

                  auto& track = canvas.AddChild<ui::Image>("BarTrack");
                  track.rect = RectTransform::At({0.5f, 0.7f}, {840.0f, 48.0f});
                  track.color = Color{60, 56, 90, 255};
                  auto& bar = track.AddChild<ui::Image>("Bar");
                  bar.rect = RectTransform::Stretch(6.0f);
                  bar.look = ui::Image::Look::Plain;
                  bar.color = Color{255, 150, 40, 255};
                  bar.fillAmount = 0.0f;

                  auto& version = canvas.AddChild<ui::Text>("Version");
                  version.rect = RectTransform::At({0.0f, 1.0f}, {520.0f, 60.0f}, {30.0f, -30.0f});
                  version.fontSize = 36.0f;
                  version.align = render::TextRenderer::Align::Left;
                  version.color = Color{200, 200, 220, 255};
                  // Stays hidden unless Start runs in a development build, which activates it and
                  // sets its text.
                  version.SetActive(false);
                  auto& build = canvas.AddChild<ui::Text>("Build");
                  build.rect = RectTransform::At({1.0f, 1.0f}, {320.0f, 60.0f}, {-30.0f, -30.0f});
                  build.fontSize = 36.0f;
                  build.align = render::TextRenderer::Align::Right;
                  build.color = Color{200, 200, 220, 255};

                  // The bar component is added before the controller because the controller's
                  // constructor takes its address.
                  auto& slider = root.AddComponent<LoadingBarController>(&bar);
                  root.AddComponent<LoadingComponentSQ1>();
                  root.AddComponent<LoadingPrefabController>(&slider, &message, &version, &build);
                }};
}

void LoadingPrefabController::Start() {
  if (build::kDevelopmentBuild) {
    SetVersionNumberState(true);
    SetVersionNumberText("Version " + std::string(build::kAppVersion));
  }
  // Unlike the version text, the build number is shown in release builds too.
  SetBuildNumberState(true);
  SetBuildNumberText(std::string(SQVersion::ANDROID_BUILD_VERSION));
}

void LoadingPrefabController::SetMessageText(const std::string& text) {
  if (m_MessageText == nullptr) return;
  // Construct must have run before a message is set, because the localization manager is used here
  // without a null check. A widget without a message text returns earlier and never needs it.
  m_localizationManager->SetFont(*m_MessageText);
  m_MessageText->SetText(text);
  // Long messages of some languages shrink to stay on the one line.
  std::size_t characters = 0;
  // Counts code points rather than bytes: "é" takes two bytes in UTF-8 but one place on the line,
  // so counting bytes would shrink accented or non-Latin messages too much.
  for (std::size_t pos = 0; pos < text.size(); ++characters) render::NextCodePoint(text, pos);
  const float width = m_MessageText->rect.sizeDelta.x;
  // Takes 0.56 of the font size as the width of one character. With the template's width of 960,
  // 30 characters would allow size 57.1 and are capped at 56, while 40 characters give 960 / 22.4
  // = 42.9. Counting at least one character keeps an empty message from dividing by zero. The size
  // is worked out from the full size each time, so a short message after a long one grows back.
  m_MessageText->fontSize = std::min(
      kMessageFontSize, width / (0.56f * static_cast<float>(std::max<std::size_t>(characters, 1))));
}

std::string LoadingPrefabController::GetMessageText() const {
  return m_MessageText ? m_MessageText->GetText() : std::string();
}

void LoadingPrefabController::SetProgressValue(float value) {
  if (m_slider != nullptr) m_slider->FillAmount(value);
}

float LoadingPrefabController::GetProgressValue() const {
  // Returns the value last set, not the clamped one that the image shows.
  return m_slider ? m_slider->FillAmount() : 0.0f;
}

void LoadingPrefabController::SetVersionNumberState(bool active) {
  if (m_VersionNumberText) m_VersionNumberText->SetActive(active);
}
void LoadingPrefabController::SetVersionNumberText(const std::string& text) {
  if (m_VersionNumberText) m_VersionNumberText->SetText(text);
}
void LoadingPrefabController::SetBuildNumberState(bool active) {
  if (m_BuildNumberText) m_BuildNumberText->SetActive(active);
}
void LoadingPrefabController::SetBuildNumberText(const std::string& text) {
  if (m_BuildNumberText) m_BuildNumberText->SetText(text);
}

}  // namespace sqg
