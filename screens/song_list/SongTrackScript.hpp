#pragma once

#include <string>

#include "engine/core/Prefab.hpp"
#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

class AddressableSystem;
class IAdsImplementation;
class IAnalyticsManager;
class PlaylistTrackData;
class Preferences;
class StarTrackBar;
class UnlockSongPopupController;
namespace ui {
class Button;
class Image;
class Text;
class Toggle;
class Widget;
}  // namespace ui

// One song of the song list: name, genre, duration, best score and stars at
// the chosen difficulty, and one of three looks — locked (with its price and
// an unlock button), ready to play, or to download (with a download button
// that shows the progress). Its toggle selects the song; it accepts input
// only once the song's music is on the machine.
class SongTrackScript : public BaseComponent {
 public:
  // Makes new entries from the entry template (a layout variant), injected
  // by the scene's container and put under the list's object.
  class Factory {
   public:
    Factory(di::DiContainer& container, Prefab entryTemplate, Transform* parent)
        : m_container(container), m_template(std::move(entryTemplate)), m_parent(parent) {}
    SongTrackScript& Create();

   private:
    di::DiContainer& m_container;
    Prefab m_template;
    Transform* m_parent;
  };
  static constexpr const char* kUnlockPlacement = "unlock_song";
  // Free space, in the bridge's units, below which a failed download is
  // blamed on a full disk.
  static constexpr int kLowDiskSpace = 10;

  StarTrackBar* trackStarsBar = nullptr;
  ui::Widget* m_GoLocked = nullptr;
  ui::Widget* m_GoUnlocked = nullptr;
  ui::Widget* m_GoDownload = nullptr;
  ui::Toggle* m_Toggle = nullptr;
  ui::Text* m_txtPrice = nullptr;
  ui::Text* m_txtDownload = nullptr;
  ui::Image* m_downloadBar = nullptr;  // fills as the music arrives
  ui::Button* m_btnDownload = nullptr;
  ui::Button* m_btnUnlock = nullptr;

  void Construct(IAnalyticsManager* analyticsManager,
                 UnlockSongPopupController* unlockSongPopupController,
                 IAdsImplementation* adsImplementation);
  // Where music downloads come from and where the downloaded marks live.
  void ConstructContent(AddressableSystem* addressables, Preferences* preferences);
  using Injections = di::Inject<&BaseComponent::Construct, &SongTrackScript::Construct,
                                &SongTrackScript::ConstructContent>;

  // Builds the entry's widgets under the list's content (layout variant).
  virtual ui::Widget& BuildWidgets(ui::Widget& parent) = 0;
  // The entry's root widget, once built.
  virtual ui::Widget* Root() const = 0;

  void SetData(PlaylistTrackData& track, int difficulty);
  void SetPrice(const std::string& text);
  void UpdateGraphic();
  void btnUnlock_click();
  void btnDownload_click();
  void ConfirmBuySong(PlaylistTrackData* track);
  void ConfirmTryFreeSong(PlaylistTrackData* track);

  PlaylistTrackData* Track() const { return m_track; }
  bool IsLocked() const;
  bool IsDownloading() const { return downloading; }
  Event<SongTrackScript&>& OnSelected() { return m_onSelected; }
  Event<SongTrackScript&>& OnDeSelected() { return m_onDeSelected; }

 protected:
  virtual void SetSongName(const std::string& text) = 0;
  virtual void SetGenre(const std::string& text) = 0;
  virtual void SetDuration(const std::string& text) = 0;
  virtual void SetScore(const std::string& text) = 0;

  // Connects the buttons and the toggle; the variant calls it once its
  // widgets exist.
  void ConnectWidgets();
  // The text of a key in the player's language; the key itself without one.
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetScoreAndStars(int difficulty);
  bool DataDownloaded() const;
  void UnlockSong(PlaylistTrackData& track);
  void OnDownloadFinished(bool success, const std::string& error);
  void Toast(const std::string& text);
  void LogEvent(const char* name);

  PlaylistTrackData* m_track = nullptr;
  bool downloading = false;
  IAnalyticsManager* m_analyticsManager = nullptr;
  UnlockSongPopupController* m_unlockSongPopupController = nullptr;
  IAdsImplementation* m_adsImplementation = nullptr;
  AddressableSystem* m_addressables = nullptr;
  Preferences* m_preferences = nullptr;
  Signal<SongTrackScript&> m_onSelected;
  Signal<SongTrackScript&> m_onDeSelected;
  Subscription m_difficultyToken;
};

}  // namespace sqg
