#pragma once

#include <array>
#include <vector>

#include "engine/render/LineRenderer.hpp"
#include "engine/render/NeckFrame.hpp"
#include "engine/render/OwnedTexture.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/ProjectionCamera.hpp"
#include "engine/render/SkinLibrary.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextureCache.hpp"

namespace sqg::render {

// The play scene's neck seen down its length: the stage behind, the neck
// fading into the distance, frets scrolling towards the player, three
// strings, the fret buttons, notes with their hold trails and chain lines,
// and sparks at the buttons. The shapes of the strings and trails (their
// waves) come with the frame; the view only places and draws them. Textures come from the
// skin and are made once per skin; drawing a frame allocates nothing once the
// frame's note count has been seen before.
class NeckView {
 public:
  static constexpr float kStringSpacing = 1.3f;
  static constexpr float kNeckHalfWidth = 2.1f;
  static constexpr float kNearY = -1.4f;
  static constexpr float kFarY = 24.0f;
  // How long a button flashes when a played note starts its effect.
  static constexpr float kFlashSeconds = 0.22f;

  NeckView(IRenderDevice& device, TextureCache& textures);

  void SetSkin(int skinIndex);
  int Skin() const { return m_skin; }
  // Colours of the strings' notes and particles and of the special mode, when
  // the game's configuration gives them; the skin's own colours otherwise.
  void SetColors(const std::array<Color, 3>& strings, Color special);
  // Fits the view into a 9:16 area centred on the screen.
  void SetScreenSize(int width, int height);
  const ProjectionCamera& Camera() const { return m_camera; }

  static float StringX(int stringIndex) {
    return (static_cast<float>(stringIndex) - 1.0f) * kStringSpacing;
  }
  // Where a fret button is on the screen, for placing its touch area.
  RectF ButtonScreenRect(int stringIndex) const;

  // Advances the buttons' effects: a burst of sparks and a flash when a played
  // note starts one (an empty press shows none), star particles for a star
  // note, which carry on after the release, and a stream while a hold or a
  // same-string chain is played.
  void Update(float deltaTime, const NeckFrame& frame);
  void Draw(RenderQueue& queue, const NeckFrame& frame);
  // Sparks and star particles in flight at the buttons.
  std::size_t SparksAlive() const;

 private:
  struct SkinTextures {
    std::array<TextureInfo, 3> notes;
    TextureInfo star;
    TextureInfo special;
    std::array<TextureInfo, 3> buttons;
    TextureInfo buttonSpecial;
  };

  TextureInfo Sprite(const char* file) const;
  // A glow painted in its colour, so that it is copied untinted.
  TextureInfo GlowOf(Color color);
  void PaintGlows();
  // The stage and the neck's body do not move: they are drawn once into a
  // layer and copied each frame.
  void DrawStaticLayer(RenderQueue& queue);
  void DrawBackground(RenderQueue& queue);
  void DrawNeckBody(RenderQueue& queue);
  void DrawFrets(RenderQueue& queue, const NeckFrame& frame);
  void DrawStrings(RenderQueue& queue, const NeckFrame& frame);
  void DrawButtons(RenderQueue& queue, const NeckFrame& frame);
  void DrawNotes(RenderQueue& queue, const NeckFrame& frame);
  void DrawChain(RenderQueue& queue, const NeckFrame& frame, const NeckFrame::Note& head,
                 Color color);
  LineRenderer& NextLine();
  Color NoteColor(int stringIndex, bool special) const;

  IRenderDevice& m_device;
  TextureCache& m_textures;
  ProjectionCamera m_camera;
  RectF m_safeArea;
  int m_skin = 0;
  SkinTextures m_skinTextures;
  TextureInfo m_glow;
  std::array<TextureInfo, 3> m_buttonGlows;  // per string, painted in its colour
  TextureInfo m_specialGlow;
  std::array<Color, 3> m_stringColors;
  Color m_specialColor;
  std::array<LineRenderer, 3> m_strings;
  std::array<ParticleSystem, 3> m_sparks;
  std::array<ParticleSystem, 3> m_starSparks;
  std::array<int, 3> m_effectsSeen{};
  std::array<int, 3> m_starEffectsSeen{};
  std::array<float, 3> m_flash{};  // seconds left of each button's flash
  TextureInfo m_ring;
  TextureInfo m_starTexture;
  std::vector<LineRenderer> m_lines;  // trails and chain lines, reused every frame
  std::size_t m_linesUsed = 0;
  SpriteRenderer m_sprite;  // one scratch sprite, re-aimed for each note
  OwnedTexture m_staticLayer;
  bool m_staticDirty = true;
  RenderQueue m_staticQueue;
};

}  // namespace sqg::render
