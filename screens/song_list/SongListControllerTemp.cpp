/*
 * Builds a fresh column of song entries at each load and relays their selection events to the
 * screen that listens. Construct must run before LoadList, which needs the factory and the save
 * data. LoadList lays out the rows, adds a promotion row if there is one, sizes the content and
 * schedules the reselection of the track chosen before. After that CullToViewport works out each
 * frame which rows are drawn, with the same row arithmetic as the layout, so the two must change
 * together.
 */
#include "screens/song_list/SongListControllerTemp.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Toggle.hpp"
#include "framework/save/ISaveData.hpp"
#include "services/ads/BannerBehavior.hpp"
#include "services/ads/MediationController.hpp"
#include "songs/catalogue/PlaylistTrackData.hpp"

namespace sqg {

void SongListControllerTemp::Construct(SongTrackScript::Factory& tracksFactory,
                                       ISaveData& saveData) {
  m_tracksFactory = &tracksFactory;
  m_saveData = &saveData;
}

SongListControllerTemp::~SongListControllerTemp() {
  // The loop runs over a copy, because a toggle leaving the group may change the group's own list.
  const std::vector<ui::Toggle*> remaining = m_toggleGroup.Toggles();
  for (ui::Toggle* toggle : remaining) toggle->SetGroup(nullptr);
}

void SongListControllerTemp::LoadList(const std::vector<PlaylistTrackData*>& trackList) {
  // Earlier entries are not reused: they stay inactive until the scene goes.
  for (SongTrackScript* entry : m_entries) {
    entry->GetGameObject().SetActive(false);
    if (ui::Widget* root = entry->Root()) root->SetActive(false);
  }
  // Once out of m_entries, the old rows are out of reach of CullToViewport, which would otherwise
  // switch their roots on again.
  m_entries.clear();
  if (m_promotion != nullptr) m_promotion->SetActive(false);
  m_promotion = nullptr;
  if (scrollTracks != nullptr) scrollTracks->SetVerticalNormalizedPosition(1.0F);

  // Read once for the whole list; later changes reach the entries through their own difficulty
  // subscription.
  const int difficulty = m_saveData->PlayerValues().difficultySelected;
  SongTrackScript* selectedEntry = nullptr;
  int entriesBefore = 0;
  for (PlaylistTrackData* track : trackList) {
    SongTrackScript& entry = m_tracksFactory->Create();
    Keep(entry.OnSelected().Subscribe([this](SongTrackScript& e) {
      m_selectedTrack = e.Track();
      m_onTrackSelected.Raise(e);
    }));
    Keep(entry.OnDeSelected().Subscribe([this](SongTrackScript& e) {
      // When another entry's selection has been reported first, m_selectedTrack already names the
      // new track, and the old entry's deselection is dropped here instead of clearing it.
      if (m_selectedTrack == nullptr || m_selectedTrack != e.Track()) return;
      m_selectedTrack = nullptr;
      m_onTrackUnselected.Raise(e);
    }));
    entry.GetGameObject().SetName("Track" + track->Code());
    if (SongListTracksParent != nullptr) {
      ui::Widget& root = entry.BuildWidgets(*SongListTracksParent);
      const auto index = static_cast<float>(m_entries.size());
      // Rows are 250 apart (230 high plus 20 spacing), so index 2 starts at 520.
      root.rect.anchoredPosition = {0.0F, kEntrySpacing + index * (kEntryHeight + kEntrySpacing)};
    }
    entry.SetData(*track, difficulty);
    if (ToggleGroup != nullptr && entry.m_Toggle != nullptr) entry.m_Toggle->SetGroup(ToggleGroup);
    if (m_selectedTrack != nullptr && selectedEntry == nullptr) {
      // Compared by code, not by pointer, so the song is found even if this list holds another
      // object for it. The first match wins.
      if (track->Code() == m_selectedTrack->Code()) {
        selectedEntry = &entry;
      } else {
        ++entriesBefore;
      }
    }
    m_entries.push_back(&entry);
  }
  std::size_t rows = m_entries.size();
  if (MediationController* mediation = MediationController::Instance();
      mediation != nullptr && SongListTracksParent != nullptr) {
    // The promotion entry lands after the songs, laid out as one more row.
    if (BannerBehavior* promotion = mediation->CreateBanner(1, *SongListTracksParent, false)) {
      // The promotion keeps its own width but takes the height of a song row. It is counted in
      // rows but not in m_entries, so culling and FindEntry pass over it.
      promotion->rect = ui::RectTransform::At(
          {0.5F, 0.0F}, {promotion->rect.sizeDelta.x, kEntryHeight},
          {0.0F, kEntrySpacing + static_cast<float>(rows) * (kEntryHeight + kEntrySpacing)});
      promotion->rect.pivot = {0.5F, 0.0F};
      m_promotion = promotion;
      ++rows;
    }
  }
  if (SongListTracksParent != nullptr) {
    // Spacing above, between and below the rows: three rows give 20 + 3 * 250 = 770.
    SongListTracksParent->rect.sizeDelta.y =
        kEntrySpacing + static_cast<float>(rows) * (kEntryHeight + kEntrySpacing);
  }
  if (selectedEntry != nullptr && !trackList.empty()) {
    // 1 is the top of the list: with 5 of 20 songs before the selected one, the position is 0.75.
    const float position =
        1.0F - static_cast<float>(entriesBefore) / static_cast<float>(trackList.size());
    StartCoroutine(Co_SelectAfterFrame(selectedEntry, position));
  }
  CullToViewport();
}

void SongListControllerTemp::Select(SongTrackScript& entry) {
  // An entry from an earlier load is ignored. A successful find also means that the list is not
  // empty, so the division below is by at least one.
  const auto found = std::find(m_entries.begin(), m_entries.end(), &entry);
  if (found == m_entries.end()) return;
  const float position =
      1.0F - static_cast<float>(found - m_entries.begin()) / static_cast<float>(m_entries.size());
  StartCoroutine(Co_SelectAfterFrame(&entry, position));
}

Routine SongListControllerTemp::Co_SelectAfterFrame(SongTrackScript* entry, float position) {
  // The selection event therefore comes after the caller has returned, not in the middle of
  // LoadList.
  co_await NextFrame();
  if (scrollTracks != nullptr) scrollTracks->SetVerticalNormalizedPosition(position);
  if (entry->m_Toggle != nullptr) {
    if (entry->m_Toggle->IsOn()) {
      // Already on from an earlier list: turning it on again would not notify.
      entry->m_Toggle->SetIsOnWithoutNotify(false);
    }
    entry->m_Toggle->SetIsOn(true);
  }
}

SongTrackScript* SongListControllerTemp::FindEntry(const PlaylistTrackData& track) const {
  // Matches the very same track object, unlike LoadList, which compares codes.
  auto found = std::find_if(m_entries.begin(), m_entries.end(),
                            [&track](const SongTrackScript* e) { return e->Track() == &track; });
  return found != m_entries.end() ? *found : nullptr;
}

void SongListControllerTemp::LateUpdate() {
  CullToViewport();
}

void SongListControllerTemp::CullToViewport() {
  if (scrollTracks == nullptr || SongListTracksParent == nullptr) return;
  const float laidOut = scrollTracks->WorldRect().h;
  // Before the view has a laid out height, its configured size stands in.
  const float viewHeight = laidOut > 0.0F ? laidOut : scrollTracks->rect.sizeDelta.y;
  const float contentHeight = SongListTracksParent->rect.sizeDelta.y;
  const float scrolled = (1.0F - scrollTracks->VerticalNormalizedPosition()) *
                         std::max(0.0F, contentHeight - viewHeight);
  const float step = kEntryHeight + kEntrySpacing;
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    ui::Widget* root = m_entries[i]->Root();
    if (root == nullptr) continue;
    const float top = kEntrySpacing + static_cast<float>(i) * step;
    // One extra row is kept on either side. With 20 songs (content 5020), a view of 1000 and
    // position 0.75, scrolled is 1005 and entries 3 to 8 are active. This overrides any other
    // SetActive on a listed entry's root at the next LateUpdate.
    root->SetActive(top + kEntryHeight >= scrolled - step && top <= scrolled + viewHeight + step);
  }
}

}  // namespace sqg
