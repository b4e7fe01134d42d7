#pragma once

#include "engine/core/Prefab.hpp"
#include "engine/di/Installer.hpp"

namespace sqg {

class SongListControllerTemp;
class Transform;
class UnlockSongPopupController;

// The song list scene's bindings: new entries from the entry template, and
// the scene's list view and unlock popup for the components that need them.
class ClassicMusicSelectionInstaller final : public di::Installer {
 public:
  ClassicMusicSelectionInstaller(Prefab entryTemplate, Transform* entriesParent,
                                 SongListControllerTemp& listController,
                                 UnlockSongPopupController& unlockSongPopupController)
      : m_entryTemplate(std::move(entryTemplate)),
        m_entriesParent(entriesParent),
        m_listController(listController),
        m_unlockSongPopupController(unlockSongPopupController) {}

  void InstallBindings() override;

 private:
  Prefab m_entryTemplate;
  Transform* m_entriesParent;
  SongListControllerTemp& m_listController;
  UnlockSongPopupController& m_unlockSongPopupController;
};

}  // namespace sqg
