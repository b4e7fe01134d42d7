#include "services/games_services/sdk/GamesServicesScreen.hpp"

#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Text.hpp"

namespace sqg {

namespace {
constexpr int kSortingOrder = 750;
constexpr float kLineHeight = 110.0f;

// Tells the screen when the engine destroyed its object (a scene change or
// the end of the run), so that it never touches it afterwards.
class ScreenAnchor : public Component {
 public:
  explicit ScreenAnchor(std::function<void()> onDestroyed)
      : m_onDestroyed(std::move(onDestroyed)) {}

 protected:
  void OnDestroy() override {
    if (m_onDestroyed) m_onDestroyed();
  }

 private:
  std::function<void()> m_onDestroyed;
};
}  // namespace

GamesServicesScreen::GamesServicesScreen(World* world, render::DrawRegistry* drawables,
                                         ui::EventSystem* events, std::string title,
                                         std::vector<std::string> lines, std::string closeLabel)
    : m_world(world),
      m_title(std::move(title)),
      m_lines(std::move(lines)),
      m_closeLabel(std::move(closeLabel)) {
  if (world == nullptr || drawables == nullptr) return;
  GameObject& object = world->CreateGameObject("GamesServicesScreen");
  world->DontDestroyOnLoad(object);
  object.AddComponent<ScreenAnchor>([this] {
    m_object = nullptr;
    m_open = false;
  });
  ui::Canvas& canvas = ui::CanvasComponent::AddOverlay(object, "GamesServicesCanvas", drawables,
                                                       events, kSortingOrder)
                           .GetCanvas();

  auto& panel = canvas.Root().AddChild<ui::Image>("GsPanel");
  panel.rect = ui::RectTransform::Stretch();
  panel.look = ui::Image::Look::Plain;
  panel.color = render::Color{18, 20, 32, 245};
  panel.raycastTarget = true;
  auto& heading = panel.AddChild<ui::Text>("GsTitle", "<b>" + m_title + "</b>");
  heading.rect = ui::RectTransform::At({0.5f, 0.0f}, {900.0f, 160.0f}, {0.0f, 80.0f});
  heading.fontSize = 72.0f;

  auto& scroll = panel.AddChild<ui::ScrollView>("GsList");
  scroll.rect = ui::RectTransform::At({0.5f, 0.5f}, {980.0f, 1400.0f}, {0.0f, 40.0f});
  ui::Widget& content = scroll.Content();
  content.rect.sizeDelta = {980.0f, kLineHeight * static_cast<float>(m_lines.size())};
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    auto& row = content.AddChild<ui::Text>("GsRow" + std::to_string(i), m_lines[i]);
    row.rect = ui::RectTransform::At({0.5f, 0.0f}, {960.0f, kLineHeight},
                                     {0.0f, kLineHeight * static_cast<float>(i)});
    row.align = render::TextRenderer::Align::Left;
    row.fontSize = 44.0f;
  }

  auto& close = panel.AddChild<ui::Button>("GsClose");
  close.rect = ui::RectTransform::At({0.5f, 1.0f}, {420.0f, 140.0f}, {0.0f, -100.0f});
  close.color = render::Color{90, 94, 110, 255};
  auto& label = close.AddChild<ui::Text>("GsCloseLabel", m_closeLabel);
  label.rect = ui::RectTransform::Stretch();
  label.fontSize = 54.0f;
  m_subscriptions.push_back(close.OnClick().Subscribe([this] { Close(); }));
  canvas.Layout();
  m_object = &object;
}

GamesServicesScreen::~GamesServicesScreen() {
  Close();
}

void GamesServicesScreen::Close() {
  m_open = false;
  GameObject* object = m_object;
  m_object = nullptr;
  if (object != nullptr && m_world != nullptr) m_world->Destroy(*object);
}

}  // namespace sqg
