/*
 * Sets up the play scene alone in a headless world and advances it by a fixed step of 1/fps
 * seconds. The constructor binds the caller's objects, registers and loads the scene, then runs
 * one frame so that the load takes effect, and throws if no built host comes out of it. Afterwards
 * Press calls the handlers of a fret area at once, while Back only queues key events that wait for
 * a frame.
 */
#include "gameplay/scene/PlayWorld.hpp"

#include <stdexcept>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/ui/Widget.hpp"
#include "framework/config/IGameConfig.hpp"
#include "framework/session/SessionData.hpp"
#include "gameplay/hud/GameSceneHost.hpp"
#include "gameplay/results/ContinuePopupBaseController.hpp"
#include "gameplay/scene/GameSceneRegistration.hpp"
#include "gameplay/scene/PlayAloneServices.hpp"

namespace sqg {

PlayWorld::PlayWorld(IGameConfig& config, SessionData& session, Options options)
    : m_world(std::make_unique<HeadlessPlatform>(options.fps)),
      m_project(m_world),
      m_settings(options.settings),
      m_step(1.0 / options.fps) {
  // Written as a negation so that NaN is rejected along with zero and negative rates.
  if (!(options.fps > 0.0)) throw std::invalid_argument("The frame rate must be above 0");
  di::DiContainer& container = m_project.Container();
  container.Bind<IGameConfig>().FromInstance(config);
  container.BindInstance(session);
  container.BindInstance(m_settings);
  container.BindInstance(m_events);
  // The scene alone has no offer templates: the HUD's factory of the continue
  // offer hands out the given one.
  if (options.continuePopup != nullptr) {
    container.Bind<ContinuePopupBaseController::Factory>().FromInstance(
        ContinuePopupBaseController::Factory::FromInstance(*options.continuePopup));
  }
  if (options.bindings) options.bindings(container);
  // Must follow the given bindings, since it fills only the gaps they leave.
  PlayAloneServices::BindMissing(container);
  m_project.Install();
  GameSceneRegistration::Register(m_world.Scenes());
  m_world.Scenes().LoadScene(GameSceneRegistration::kSceneName);
  // Loads apply at the end of a frame.
  m_world.RunFrame(m_step);
  Scene* scene = m_world.Scenes().GetSceneByName(GameSceneRegistration::kSceneName);
  m_host = scene != nullptr ? scene->FindObjectOfType<GameSceneHost>() : nullptr;
  if (m_host == nullptr || !m_host->IsBuilt())
    throw std::runtime_error("The play scene did not load");
  m_play = &m_host->Scene();
}

PlayWorld::~PlayWorld() {
  // Done in the body, while every member is still alive. Left to member destruction, m_settings
  // and m_project would be gone before m_world.
  m_world.Shutdown();
}

void PlayWorld::Frame() {
  m_world.RunFrame(m_step);
}

void PlayWorld::Press(Pointer pointer, int string) {
  ui::Widget* area = m_host->FretArea(string);
  // There is no area to press before the play's first Frame().
  if (area == nullptr) throw std::logic_error("The fret buttons are made when the play starts");
  const ui::PointerEventData event;
  switch (pointer) {
    case Pointer::Down:
      area->OnPointerDown(event);
      break;
    case Pointer::Up:
      area->OnPointerUp(event);
      break;
    case Pointer::Enter:
      area->OnPointerEnter(event);
      break;
    case Pointer::Leave:
      area->OnPointerExit(event);
      break;
  }
}

void PlayWorld::Back() {
  // Press and release are queued together, so the key does not stay held.
  m_world.GetInput().Enqueue(KeyEvent{KeyCode::Escape, true});
  m_world.GetInput().Enqueue(KeyEvent{KeyCode::Escape, false});
}

}  // namespace sqg
