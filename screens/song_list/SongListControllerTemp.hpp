#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/di/DiContainer.hpp"
#include "engine/ui/ToggleGroup.hpp"
#include "screens/song_list/SongTrackScript.hpp"

namespace sqg {

class ISaveData;
class PlaylistTrackData;
class Session;
namespace ui {
class ScrollView;
class Widget;
}  // namespace ui

// The scrolling list of songs: one entry per track, made anew at every load,
// at most one of them selected. Only the entries inside the viewport are
// drawn, so long lists scroll smoothly.
class SongListControllerTemp : public Component {
 public:
  static constexpr float kEntryHeight = 230.0F;
  static constexpr float kEntrySpacing = 20.0F;

  SongListControllerTemp() = default;
  // Lets go of the toggles still in the group (widgets may outlive the list).
  ~SongListControllerTemp() override;

  ui::Widget* SongListTracksParent = nullptr;
  // The list's own group unless the scene gives another one.
  ui::ToggleGroup* ToggleGroup = &m_toggleGroup;
  ui::ScrollView* scrollTracks = nullptr;

  void Construct(SongTrackScript::Factory& tracksFactory, ISaveData& saveData);
  using Injections = di::Inject<&SongListControllerTemp::Construct>;

  void LoadList(const std::vector<PlaylistTrackData*>& trackList);

  PlaylistTrackData* SelectedTrack() const { return m_selectedTrack; }
  void SelectedTrack(PlaylistTrackData* track) { m_selectedTrack = track; }
  Event<SongTrackScript&>& OnTrackSelected() { return m_onTrackSelected; }
  Event<SongTrackScript&>& OnTrackUnselected() { return m_onTrackUnselected; }

  const std::vector<SongTrackScript*>& Entries() const { return m_entries; }
  // Selects an entry of the list a frame from now, the list scrolled to it.
  void Select(SongTrackScript& entry);
  ui::Widget* PromotionEntry() const { return m_promotion; }
  SongTrackScript* FindEntry(const PlaylistTrackData& track) const;

 protected:
  void LateUpdate() override;

 private:
  Routine Co_SelectAfterFrame(SongTrackScript* entry, float position);
  void CullToViewport();

  ui::ToggleGroup m_toggleGroup;
  SongTrackScript::Factory* m_tracksFactory = nullptr;
  ISaveData* m_saveData = nullptr;
  PlaylistTrackData* m_selectedTrack = nullptr;
  std::vector<SongTrackScript*> m_entries;
  // The promotion entry after the songs, when the remote settings give one.
  ui::Widget* m_promotion = nullptr;
  Signal<SongTrackScript&> m_onTrackSelected;
  Signal<SongTrackScript&> m_onTrackUnselected;
};

}  // namespace sqg
