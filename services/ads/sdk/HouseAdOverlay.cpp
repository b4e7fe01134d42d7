/*
 * Builds the canvas for a full-screen card or a banner strip once, in the constructor, and
 * afterwards only changes what is already there. The pointers to the object, the countdown and the
 * close button stay null when that part was not made, and the later calls test them, so an overlay
 * without a drawing target accepts every call and does nothing. The alive token tells whether the
 * owning network, and with it the overlay's object, still exists. A close button appears only
 * after ShowCloseButton has been called.
 */
#include "services/ads/sdk/HouseAdOverlay.hpp"

#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace sqg::ads {

namespace {
constexpr int kFullScreenSortingOrder = 800;
constexpr int kBannerSortingOrder = 700;
}  // namespace

HouseAdOverlay::HouseAdOverlay(World& world, Transform& owner, std::weak_ptr<bool> alive,
                               render::DrawRegistry* drawables, ui::EventSystem* events, Kind kind,
                               const std::string& headline, const std::string& song,
                               const std::string& tagline, float heightPixels)
    : m_world(world), m_alive(std::move(alive)) {
  // Leaving here keeps m_object, m_countdown and m_close null, which is the state that turns the
  // other methods into no-ops.
  if (drawables == nullptr || m_alive.expired()) return;
  GameObject& object = world.CreateGameObject(kind == Kind::FullScreen ? "HouseAd" : "HouseBanner");
  object.GetTransform().SetParent(&owner, false);
  // Full-screen ads sort at 800 and banners at 700, so a card and a banner shown together have a
  // fixed order.
  const int order = kind == Kind::FullScreen ? kFullScreenSortingOrder : kBannerSortingOrder;
  ui::Canvas& canvas =
      ui::CanvasComponent::AddOverlay(object, "HouseAdCanvas", drawables, events, order)
          .GetCanvas();
  m_object = &object;

  if (kind == Kind::FullScreen) {
    auto& shade = canvas.Root().AddChild<ui::Image>("AdShade");
    shade.rect = ui::RectTransform::Stretch();
    shade.look = ui::Image::Look::Plain;
    shade.color = render::Color{8, 8, 16, 235};
    shade.raycastTarget = true;  // the screen below gets no touches meanwhile
    auto& card = shade.AddChild<ui::Image>("AdCard");
    card.rect = ui::RectTransform::At({0.5f, 0.5f}, {900.0f, 1300.0f});
    card.color = render::Color{120, 40, 160, 255};
    auto& title = card.AddChild<ui::Text>("AdHeadline", headline);
    title.rect = ui::RectTransform::At({0.5f, 0.2f}, {820.0f, 200.0f});
    title.fontSize = 64.0f;
    auto& songText = card.AddChild<ui::Text>("AdSong", "<b>" + song + "</b>");
    songText.rect = ui::RectTransform::At({0.5f, 0.45f}, {820.0f, 240.0f});
    songText.fontSize = 96.0f;
    auto& taglineText = card.AddChild<ui::Text>("AdTagline", tagline);
    taglineText.rect = ui::RectTransform::At({0.5f, 0.62f}, {820.0f, 120.0f});
    taglineText.fontSize = 48.0f;
    m_countdown = &card.AddChild<ui::Text>("AdCountdown", "");
    m_countdown->rect = ui::RectTransform::At({0.5f, 0.85f}, {820.0f, 100.0f});
    m_countdown->fontSize = 48.0f;
    // A child of the canvas root, not of the card, so its position is a fraction of the whole
    // canvas: 0.92 across and 0.05 down puts it in the top right corner.
    m_close = &canvas.Root().AddChild<ui::Button>("AdClose");
    m_close->rect = ui::RectTransform::At({0.92f, 0.05f}, {130.0f, 130.0f});
    m_close->color = render::Color{230, 230, 230, 255};
    auto& cross = m_close->AddChild<ui::Text>("AdCloseLabel", "X");
    cross.rect = ui::RectTransform::Stretch();
    cross.color = render::Color{20, 20, 20, 255};
    cross.fontSize = 64.0f;
    m_close->SetActive(false);
    // The handler reads m_onClose at the time of the click, so it can be connected now although
    // the callback only arrives with ShowCloseButton.
    m_subscriptions.push_back(m_close->OnClick().Subscribe([this] {
      if (m_onClose) m_onClose();
    }));
  } else {
    // Vertical positions run from 0 at the top edge to 1 at the bottom edge.
    const float top = kind == Kind::BannerTop ? 0.0f : 1.0f;
    auto& strip = canvas.Root().AddChild<ui::Image>("BannerStrip");
    strip.rect = ui::RectTransform::At({0.5f, top}, {1080.0f, heightPixels});
    strip.look = ui::Image::Look::Plain;
    strip.color = render::Color{28, 30, 44, 255};
    strip.raycastTarget = true;
    auto& text = strip.AddChild<ui::Text>("BannerText", headline + " <b>" + song + "</b>");
    text.rect = ui::RectTransform::Stretch(8.0f);
    text.fontSize = 40.0f;
  }
  canvas.Layout();
}

HouseAdOverlay::~HouseAdOverlay() {
  // Destroyed at the end of the frame: the close button may be the caller.
  if (m_object != nullptr && !m_alive.expired()) m_world.Destroy(*m_object);
}

void HouseAdOverlay::SetVisible(bool visible) {
  if (m_object != nullptr && !m_alive.expired()) m_object->SetActive(visible);
}

// Banners have no countdown text, so for them this does nothing.
void HouseAdOverlay::SetCountdown(const std::string& text) {
  if (m_countdown != nullptr) m_countdown->SetText(text);
}

void HouseAdOverlay::ShowCloseButton(std::function<void()> onClose) {
  m_onClose = std::move(onClose);
  if (m_close == nullptr || m_alive.expired()) return;
  m_close->SetActive(true);
  // The first layout ran while the button was inactive, so the canvas is laid out again now that
  // it is part of the screen.
  if (auto* canvas = m_object->GetComponent<ui::CanvasComponent>()) canvas->GetCanvas().Layout();
}

}  // namespace sqg::ads
