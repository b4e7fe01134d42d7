/*
 * Shows the consent card and turns one press, or a preset answer, into a stored answer and one
 * dismissal callback. Show keeps the callback, then either answers at once or builds the overlay;
 * Accept and Decline meet in Answer, which writes the record, closes the overlay and runs the
 * callback. The kept callback doubles as the state: while it is set, the form is open for an
 * answer.
 */
#include "services/consent/sdk/ConsentForm.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "framework/ui/ScreenLayout.hpp"
#include "framework/ui/Theme.hpp"

namespace sqg::consent {

namespace {
constexpr int kFormSortingOrder = 900;

// Buttons are placed by their centre: a row of two sits at the same anchor,
// moved apart by an offset, so they cannot overlap whatever the card's width.
ui::Button& AddButton(ui::Widget& parent, const char* name, const std::string& label,
                      render::Vec2 anchor, render::Color color, render::Vec2 offset = {},
                      float width = 420.0f) {
  ui::Button& button = ScreenLayout::Button(parent, name, label, anchor, {width, 140.0f}, color);
  button.rect.anchoredPosition = offset;
  if (ui::Text* text = ScreenLayout::LabelOf(button)) text->name = std::string(name) + "Label";
  return button;
}
}  // namespace

ConsentForm::ConsentForm(ConsentInformation information, World* world,
                         render::DrawRegistry* drawables, ui::EventSystem* events,
                         ConsentAnswer autoAnswer)
    : m_information(information),
      m_world(world),
      m_drawables(drawables),
      m_events(events),
      m_autoAnswer(autoAnswer) {}

// Closing here runs no dismissal callback: a form destroyed unanswered ends silently.
ConsentForm::~ConsentForm() {
  CloseOverlay();
}

void ConsentForm::Show(DismissedCallback onDismissed) {
  // Stored before the preset answer is tried, since Answer does nothing without a callback. With a
  // preset answer the callback has already run when Show returns.
  m_onDismissed = std::move(onDismissed);
  if (m_autoAnswer != ConsentAnswer::None) {
    Answer(m_autoAnswer);
    return;
  }
  BuildOverlay();
}

void ConsentForm::Details() {
  // The flag flips even with no overlay up; BuildOverlay reads it through Body, so the choice
  // carries over to a card built later.
  m_detailsShown = !m_detailsShown;
  if (m_overlay == nullptr) return;
  auto* canvas = m_overlay->GetComponent<ui::CanvasComponent>();
  if (canvas == nullptr) return;
  // Looked up by the name BuildOverlay gives the text, so the two strings must stay equal or a
  // press no longer changes the body.
  if (auto* body = dynamic_cast<ui::Text*>(canvas->GetCanvas().Root().Find("ConsentBody"))) {
    body->SetText(Body());
  }
}

std::string ConsentForm::Body() const {
  const std::string summary = Text("ConsentSummary", kSummary);
  return m_detailsShown ? summary + "\n\n" + Text("ConsentDetails", kDetails) : summary;
}

void ConsentForm::Answer(ConsentAnswer answer) {
  // There is no callback before Show or after a first answer, so a second press while the overlay
  // is still going away changes nothing.
  if (!m_onDismissed) return;
  m_information.Answer(answer);
  m_information.Status(ConsentStatus::Obtained);
  CloseOverlay();
  // Taken out and cleared before the call, so IsShowing is already false inside the callback and a
  // Show made from there keeps its own callback. The explicit null is needed because a moved-from
  // std::function is left in an unspecified state.
  auto dismissed = std::move(m_onDismissed);
  m_onDismissed = nullptr;
  dismissed({});
}

void ConsentForm::BuildOverlay() {
  if (m_world == nullptr || m_drawables == nullptr) return;
  GameObject& object = m_world->CreateGameObject("ConsentForm");
  m_world->DontDestroyOnLoad(object);
  ui::Canvas& canvas = ui::CanvasComponent::AddOverlay(object, "ConsentCanvas", m_drawables,
                                                       m_events, kFormSortingOrder)
                           .GetCanvas();

  // The menus' moving backdrop, dimmed: the form is the first thing a new
  // player sees, before any screen is up behind it.
  ScreenLayout::Background(canvas.Root());
  auto& shade = canvas.Root().AddChild<ui::Image>("ConsentShade");
  shade.rect = ui::RectTransform::Stretch();
  shade.look = ui::Image::Look::Plain;
  shade.color = render::Color{0, 0, 0, 110};
  shade.raycastTarget = true;  // nothing below is touched while the form is up

  const Theme& theme = Theme::Default();
  auto& card = shade.AddChild<ui::Image>("ConsentCard");
  card.rect = ui::RectTransform::At({0.5f, 0.52f}, {960.0f, 1240.0f});
  card.rect.pivot = {0.5f, 0.5f};
  card.color = theme.surface;
  card.raised = true;
  card.cornerRadius = 56.0f;
  ScreenLayout::PopupBadge(card, render::Icon::Lock, ThemeRole::Info);

  auto& title = card.AddChild<ui::Text>("ConsentTitle", Text("ConsentTitle", kTitle));
  title.rect = ui::RectTransform::At({0.5f, 0.0f}, {880.0f, 130.0f}, {0.0f, 115.0f});
  title.fontSize = Theme::Type::kHeading;
  title.bold = true;
  auto& body = card.AddChild<ui::Text>("ConsentBody", Body());
  // Above the buttons' row, with room for the details in every language.
  body.rect = ui::RectTransform::At({0.5f, 0.0f}, {880.0f, 620.0f}, {0.0f, 245.0f});
  body.fontSize = 42.0f;
  body.color = theme.muted;

  m_subscriptions.push_back(AddButton(card, "BtnAccept", Text("Accept", "Accept"), {0.5f, 0.9f},
                                      theme.positive, {}, 870.0f)
                                .OnClick()
                                .Subscribe([this] { Accept(); }));
  // The two centres of this row lie 450 apart and each button is 420 wide, leaving a gap of 30.
  // The outer edges, 225 + 210 = 435 to each side, match the 870 wide Accept button.
  m_subscriptions.push_back(AddButton(card, "BtnDecline", Text("Decline", "Decline"), {0.5f, 0.77f},
                                      theme.secondary, {-225.0f, 0.0f})
                                .OnClick()
                                .Subscribe([this] { Decline(); }));
  m_subscriptions.push_back(AddButton(card, "BtnDetails", Text("Details", "Details"), {0.5f, 0.77f},
                                      theme.secondary, {225.0f, 0.0f})
                                .OnClick()
                                .Subscribe([this] { Details(); }));
  canvas.Layout();
  m_overlay = &object;
}

void ConsentForm::CloseOverlay() {
  // The handlers go first: the buttons live until the end of the frame, while the form their
  // handlers point at may be destroyed sooner. A second call, as from the destructor after an
  // answer, finds m_overlay null and stops below.
  m_subscriptions.clear();
  if (m_overlay == nullptr || m_world == nullptr) return;
  // Destroyed at the end of the frame: a button of the form may be the
  // caller.
  m_world->Destroy(*m_overlay);
  m_overlay = nullptr;
}

}  // namespace sqg::consent
