#include "services/consent/sdk/ConsentForm.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace sqg::consent {

namespace {
constexpr int kFormSortingOrder = 900;

// Buttons are placed by their centre: a row of two sits at the same anchor,
// moved apart by an offset, so they cannot overlap whatever the card's width.
ui::Button& AddButton(ui::Widget& parent, const char* name, const std::string& label, render::Vec2 anchor,
                      render::Color color, render::Vec2 offset = {}) {
  auto& button = parent.AddChild<ui::Button>(name);
  button.rect = ui::RectTransform::At(anchor, {420.0f, 140.0f}, offset);
  button.color = color;
  auto& text = button.AddChild<ui::Text>(std::string(name) + "Label", label);
  text.rect = ui::RectTransform::Stretch();
  text.fontSize = 54.0f;
  return button;
}
}  // namespace

ConsentForm::ConsentForm(ConsentInformation information, World* world, render::DrawRegistry* drawables,
                         ui::EventSystem* events, ConsentAnswer autoAnswer)
    : m_information(information), m_world(world), m_drawables(drawables), m_events(events), m_autoAnswer(autoAnswer) {}

ConsentForm::~ConsentForm() { CloseOverlay(); }

void ConsentForm::Show(DismissedCallback onDismissed) {
  m_onDismissed = std::move(onDismissed);
  if (m_autoAnswer != ConsentAnswer::None) {
    Answer(m_autoAnswer);
    return;
  }
  BuildOverlay();
}

void ConsentForm::Details() {
  m_detailsShown = !m_detailsShown;
  if (m_overlay == nullptr) return;
  auto* canvas = m_overlay->GetComponent<ui::CanvasComponent>();
  if (canvas == nullptr) return;
  if (auto* body = dynamic_cast<ui::Text*>(canvas->GetCanvas().Root().Find("ConsentBody"))) {
    body->SetText(Body());
  }
}

std::string ConsentForm::Body() const {
  const std::string summary = Text("ConsentSummary", kSummary);
  return m_detailsShown ? summary + "\n\n" + Text("ConsentDetails", kDetails) : summary;
}

void ConsentForm::Answer(ConsentAnswer answer) {
  if (!m_onDismissed) return;
  m_information.Answer(answer);
  m_information.Status(ConsentStatus::Obtained);
  CloseOverlay();
  auto dismissed = std::move(m_onDismissed);
  m_onDismissed = nullptr;
  dismissed({});
}

void ConsentForm::BuildOverlay() {
  if (m_world == nullptr || m_drawables == nullptr) return;
  GameObject& object = m_world->CreateGameObject("ConsentForm");
  m_world->DontDestroyOnLoad(object);
  ui::Canvas& canvas =
      ui::CanvasComponent::AddOverlay(object, "ConsentCanvas", m_drawables, m_events, kFormSortingOrder).GetCanvas();

  auto& shade = canvas.Root().AddChild<ui::Image>("ConsentShade");
  shade.rect = ui::RectTransform::Stretch();
  shade.look = ui::Image::Look::Plain;
  shade.color = render::Color{0, 0, 0, 200};
  shade.raycastTarget = true;  // nothing below is touched while the form is up

  auto& card = shade.AddChild<ui::Image>("ConsentCard");
  card.rect = ui::RectTransform::At({0.5f, 0.5f}, {960.0f, 1200.0f});
  card.color = render::Color{34, 38, 54, 255};

  auto& title = card.AddChild<ui::Text>("ConsentTitle", Text("ConsentTitle", kTitle));
  title.rect = ui::RectTransform::At({0.5f, 0.0f}, {880.0f, 160.0f}, {0.0f, 60.0f});
  title.fontSize = 72.0f;
  auto& body = card.AddChild<ui::Text>("ConsentBody", Body());
  body.rect = ui::RectTransform::At({0.5f, 0.0f}, {860.0f, 620.0f}, {0.0f, 240.0f});
  body.fontSize = 44.0f;

  AddButton(card, "BtnAccept", Text("Accept", "Accept"), {0.5f, 0.95f}, render::Color{46, 160, 90, 255})
      .OnClick()
      .Subscribe([this] { Accept(); });
  AddButton(card, "BtnDecline", Text("Decline", "Decline"), {0.5f, 0.82f}, render::Color{90, 94, 110, 255}, {-225.0f, 0.0f})
      .OnClick()
      .Subscribe([this] { Decline(); });
  AddButton(card, "BtnDetails", Text("Details", "Details"), {0.5f, 0.82f}, render::Color{90, 94, 110, 255}, {225.0f, 0.0f})
      .OnClick()
      .Subscribe([this] { Details(); });
  canvas.Layout();
  m_overlay = &object;
}

void ConsentForm::CloseOverlay() {
  if (m_overlay == nullptr || m_world == nullptr) return;
  // Destroyed at the end of the frame: a button of the form may be the
  // caller.
  m_world->Destroy(*m_overlay);
  m_overlay = nullptr;
}

}  // namespace sqg::consent
