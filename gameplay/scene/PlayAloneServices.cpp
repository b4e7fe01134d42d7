/*
 * Fills the gaps in a container: a service is bound here only when it has no binding yet, so
 * whatever the caller bound earlier wins and a second call adds nothing.
 */
#include "gameplay/scene/PlayAloneServices.hpp"

#include <memory>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/di/DiContainer.hpp"
#include "framework/popups/PopupsManager.hpp"
#include "framework/session/Session.hpp"
#include "framework/wiring/TestingController.hpp"

namespace sqg {

namespace {
// Makes a new scene object on every call, so the binding check must come first or the scene gains
// a spare one.
template <class T>
T& Made(di::DiContainer& c, const std::string& name) {
  return c.TargetScene().CreateGameObject(name).AddComponent<T>();
}

template <class Contract, class StandIn>
void BindQuiet(di::DiContainer& c) {
  if (!c.HasBinding<Contract>())
    c.Bind<Contract>().FromInstance(std::unique_ptr<Contract>(std::make_unique<StandIn>()));
}
}  // namespace

void PlayAloneServices::BindMissing(di::DiContainer& c) {
  BindQuiet<ISaveData, QuietSaveData>(c);
  BindQuiet<ILocalizationManager, QuietLocalization>(c);
  BindQuiet<INativeBridge, QuietNativeBridge>(c);
  BindQuiet<ISoundFxController, QuietSoundFx>(c);
  // A bare session record: never injected, it does not join the start-up
  // manager that the framework's session waits in.
  if (!c.HasBinding<Session>())
    c.Bind<Session>().FromInstance(Made<Session>(c, Session::COMPONENT_NAME));
  if (!c.HasBinding<PopupsManager>())
    c.Bind<PopupsManager>().FromInstance(Made<PopupsManager>(c, "PopupsManager"));
  // Bound by type alone: unlike the two above, no scene object is made for it here.
  if (!c.HasBinding<TestingController>()) c.Bind<TestingController>().AsSingle();
}

}  // namespace sqg
