#pragma once

#include <memory>
#include <string>

#include "engine/core/Routine.hpp"
#include "engine/di/DiContainer.hpp"
#include "framework/wiring/BaseComponent.hpp"
#include "framework/wiring/Consts.hpp"

namespace sqg {

class AsyncProcessor;
class LocalSongDataBase;
class MP3FileSearch;
class PlaylistManager;
class PopupController;

namespace ui {
class Button;
class Image;
class Text;
class Widget;
}  // namespace ui

// Between the menu and the song list: built-in songs, or the player's own
// MP3 files (after the read permission and, the first time, a device search
// behind a loading panel). The choice travels in the session's game type.
class ModeSelectionUIController : public BaseComponent {
 public:
  static constexpr double kBackKeyDelaySeconds = 0.5;
  static constexpr const char* kSongListScene = Consts::Scenes::ClassicMusicSelection;

  struct Widgets {
    ui::Button* m_ButtonClassic = nullptr;
    ui::Button* m_ButtonLocal = nullptr;
    ui::Widget* m_pnlLoadingLocalSongs = nullptr;
    ui::Button* btnBack = nullptr;          // the on-screen back key
    ui::Text* txtSearchProgress = nullptr;  // how far the device search is
    ui::Image* searchProgressBar = nullptr;
    PopupController* popupPermissionExplanation = nullptr;
  };

  explicit ModeSelectionUIController(Widgets widgets);
  ~ModeSelectionUIController() override;

  void Construct(AsyncProcessor& asyncProcessor, LocalSongDataBase& localSongsDataBase,
                 PlaylistManager& playlistManager);
  using Injections = di::Inject<&BaseComponent::Construct, &ModeSelectionUIController::Construct>;

  void btnClassic_clicked();
  void btn_Local_clicked();
  void OnPermissionGranted(const std::string& permissionName);
  void OnPermisionRejected(const std::string& permissionName);
  void OnPermisionRejectedDontAskAgain(const std::string& permissionName);
  void GoToMenu();

  bool IsLoadingPanelShown() const;
  // The device search's progress as the loading panel shows it (0..1).
  float ShownSearchProgress() const { return m_shownProgress; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  Routine Co_MoveToLocalMusicSelection();
  void OpenSongList();
  void ShowSearchProgress();

  Widgets m_widgets;
  bool _moveToLocalMusicSelection = false;
  bool _showPopupRejected = false;
  bool m_IsEnableCancelButton = false;
  AsyncProcessor* m_asyncProcessor = nullptr;
  LocalSongDataBase* m_localSongsDataBase = nullptr;
  PlaylistManager* m_playlistManager = nullptr;
  std::unique_ptr<MP3FileSearch> m_search;
  Subscription m_classicToken;
  Subscription m_localToken;
  Subscription m_backToken;
  float m_shownProgress = 0.0F;
};

}  // namespace sqg
