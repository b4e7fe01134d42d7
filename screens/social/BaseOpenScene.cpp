/*
 * Asks the context's scene flow to change to the stored scene; without a flow nothing happens.
 */
#include "screens/social/BaseOpenScene.hpp"

#include "framework/scenes/flow/SceneFlowManager.hpp"
#include "framework/wiring/IBaseObject.hpp"

namespace sqg::Actions::Buttons {

void BaseOpenScene::Execute(IBaseObject& context) {
  if (auto* flow = context.SceneFlowManager()) flow->ChangeScene(m_sceneName);
}

}  // namespace sqg::Actions::Buttons
