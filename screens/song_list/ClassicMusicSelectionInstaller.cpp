/*
 * Registers what the song list scene's components ask the container for: a single factory that
 * makes entries from the template under the given parent, and the list view and unlock popup that
 * already exist in the scene.
 */
#include "screens/song_list/ClassicMusicSelectionInstaller.hpp"

#include "engine/di/DiContainer.hpp"
#include "screens/song_list/SongListControllerTemp.hpp"
#include "screens/song_list/SongTrackScript.hpp"
#include "screens/song_list/UnlockSongPopupController.hpp"

namespace sqg {

void ClassicMusicSelectionInstaller::InstallBindings() {
  Container()
      .Bind<SongTrackScript::Factory>()
      .FromMethod(
          [entryTemplate = m_entryTemplate, parent = m_entriesParent](di::DiContainer& container) {
            return std::make_unique<SongTrackScript::Factory>(container, entryTemplate, parent);
          })
      .AsSingle();
  Container().BindInstance(m_listController);
  Container().BindInstance(m_unlockSongPopupController);
}

}  // namespace sqg
