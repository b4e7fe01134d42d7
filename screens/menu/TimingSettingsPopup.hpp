#pragma once

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Event.hpp"
#include "framework/wiring/BaseComponent.hpp"
#include "screens/menu/OffsetCalibration.hpp"

namespace sqg {

class ButtonToggle;
class Paths;
class PopupController;
class Preferences;

namespace ui {
class Button;
class Slider;
class Text;
}  // namespace ui

// Settings' timing page, a popup over the settings screen: a click track to
// tap along with (any key, or the tap pad) that measures the player's audio
// offset, a slider to set it by hand (-300..300 ms), and the switches of the
// early/late marker and of the hit and miss sounds. The offset is stored when
// the player saves; the switches at once (PlayPreferences).
class TimingSettingsPopup : public BaseComponent {
 public:
  static constexpr double kBeatSeconds = 0.5;  // the click track's tempo: 120 per minute

  struct Widgets {
    PopupController* popup = nullptr;
    ui::Button* tapPad = nullptr;
    ui::Text* measured = nullptr;  // what the taps give so far
    ui::Slider* offset = nullptr;
    ui::Text* offsetValue = nullptr;
    ui::Button* save = nullptr;
    ButtonToggle* markerSwitch = nullptr;
    ButtonToggle* soundsSwitch = nullptr;
  };

  explicit TimingSettingsPopup(Widgets widgets) : m_widgets(widgets) {}

  // Without the game's folders (a test) the click is looked for among the build's own sounds.
  void Construct(Preferences& preferences, Paths* paths);
  using Injections = di::Inject<&BaseComponent::Construct, &TimingSettingsPopup::Construct>;

  // Opens the page with the stored values and starts the click track.
  void Open();
  void Close();
  // A tap `age` seconds before this frame's start (the event's stamp; negative: now).
  void Tap(double age);
  const OffsetCalibration& Calibration() const { return m_calibration; }
  int OffsetMs() const;
  PopupController* Popup() const { return m_widgets.popup; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowOffset(int milliseconds);

  Widgets m_widgets;
  Preferences* m_preferences = nullptr;
  Paths* m_paths = nullptr;
  AudioClipPtr m_click;
  OffsetCalibration m_calibration;
  double m_nextBeat = 0.0;
  bool m_running = false;
  Subscription m_keyToken;
};

}  // namespace sqg
