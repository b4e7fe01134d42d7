/*
 * Draws the play scene from a NeckFrame: background, neck, frets, strings, buttons, notes and
 * sparks, projected through one camera. SetSkin and SetScreenSize prepare textures, colours and
 * the camera and mark the static layer for repainting. Per frame, Update advances the sparks and
 * button flashes from the frame's counters, and Draw queues the layers, with the sorting order
 * from Layer deciding what covers what. Background and neck are painted into a texture and copied
 * from it until marked again. Line renderers come from a pool that Draw rewinds at its start.
 */
#include "engine/render/NeckView.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/render/ProceduralTextures.hpp"

namespace sqg::render {

namespace {

// Drawing order of the layers, back to front.
enum Layer : int {
  kBackground = -100,
  kNeck = -60,
  kFrets = -55,
  kStrings = -50,
  kTrails = -40,
  kChains = -35,
  kButtonGlow = -31,
  kButtons = -30,
  kNotes = -20,
  kSparks = -10,
};

// Things fade in over the last stretch of the neck instead of popping up.
float DistanceFade(float y) {
  // Full until 6 units before kFarY, then down in a straight line: 3 units before it gives 0.5,
  // and kFarY or beyond gives 0.
  constexpr float kFadeLength = 6.0f;
  return std::clamp((NeckView::kFarY - y) / kFadeLength, 0.0f, 1.0f);
}

ParticleSystem::Settings SparkSettings(std::uint32_t seed) {
  ParticleSystem::Settings s;
  s.startSize = 0.32f;
  s.startSpeed = 2.4f;
  s.lifetime = 0.45f;
  s.emissionRate = 40.0f;
  s.gravity = {0.0f, -1.0f, -5.0f};
  s.maxParticles = 48;
  s.seed = seed;
  return s;
}

// Star notes throw bigger, slower, longer-lived sparks that rise off the neck.
ParticleSystem::Settings StarSparkSettings(std::uint32_t seed) {
  ParticleSystem::Settings s;
  s.startSize = 0.45f;
  s.startSpeed = 1.8f;
  s.lifetime = 0.9f;
  // With no emission rate, star sparks come from the bursts Update asks for; the cap of 40 has
  // room for two bursts of 18.
  s.emissionRate = 0.0f;
  s.gravity = {0.0f, 0.4f, -1.0f};
  s.maxParticles = 40;
  s.seed = seed;
  return s;
}

// The part of `line` (placed at `origin`) that lies between `from` and `to`
// along the neck, cut where it crosses the two ends. Lines run along y.
void ClipAlong(const std::vector<Vec3>& line, Vec3 origin, float from, float to,
               std::vector<Vec3>& out) {
  // `out` must not be `line` itself, as it is emptied first. It stays empty when nothing lies in
  // the range, which the callers check for.
  out.clear();
  if (line.size() < 2 || to <= from) return;
  auto place = [&](Vec3 p) { return Vec3{origin.x + p.x, origin.y + p.y, origin.z}; };
  auto cut = [&](Vec3 a, Vec3 b, float y) {
    // b.y > a.y holds here, because the loop skips segments that do not advance along y, so the
    // divisor is above zero.
    const float k = (y - a.y) / (b.y - a.y);
    return Vec3{a.x + (b.x - a.x) * k, y, a.z};
  };
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const Vec3 a = place(line[i]);
    const Vec3 b = place(line[i + 1]);
    if (b.y <= from || a.y >= to || b.y <= a.y) continue;
    // Just the first kept segment adds its start; later ones begin where the last one ended.
    // Points at y 10, 12 and 14 cut to 11..13 give 11, 12, 13.
    if (out.empty()) out.push_back(a.y < from ? cut(a, b, from) : a);
    if (b.y > to) {
      out.push_back(cut(a, b, to));
      return;
    }
    out.push_back(b);
  }
}

}  // namespace

// The device is used again by Draw, so it must outlive the view. The textures are fetched before
// the loop that hands their ids to the sparks, and SetSkin and SetScreenSize come last to supply
// the colours and the camera the first frame needs.
NeckView::NeckView(IRenderDevice& device, TextureCache& textures)
    : m_device(device),
      m_textures(textures),
      m_sparks{ParticleSystem(SparkSettings(11)), ParticleSystem(SparkSettings(23)),
               ParticleSystem(SparkSettings(37))},
      m_starSparks{ParticleSystem(StarSparkSettings(41)), ParticleSystem(StarSparkSettings(53)),
                   ParticleSystem(StarSparkSettings(67))} {
  m_glow = m_textures.Get("fx.glow", [] { return ProceduralTextures::Glow(64); });
  m_ring = m_textures.Get("fx.ring", [] { return ProceduralTextures::Ring(96, 0.14f); });
  m_starTexture = m_textures.Get("fx.star", [] { return ProceduralTextures::Star(48); });
  for (int i = 0; i < 3; ++i) {
    m_strings[i].sortingOrder = kStrings;
    m_strings[i].width = 0.06f + 0.02f * static_cast<float>(i);
    m_sparks[i].textureId = m_glow.id;
    m_sparks[i].sortingOrder = kSparks;
    m_sparks[i].position = {StringX(i), 0.0f, 0.1f};
    m_starSparks[i].textureId = m_starTexture.id;
    m_starSparks[i].sortingOrder = kSparks;
    m_starSparks[i].position = {StringX(i), 0.0f, 0.15f};
  }
  SetSkin(0);
  SetScreenSize(device.Width(), device.Height());
}

TextureInfo NeckView::Sprite(const char* file) const {
  // The path is both the cache key and the picture's name, and it starts with the skin's name so
  // that skins do not share entries. The painter refers to this local string, so it must run
  // before Get returns.
  const std::string path =
      std::string(SkinLibrary::kNames[static_cast<std::size_t>(m_skin)]) + "/" + file;
  return m_textures.Get(path, [&path] { return SkinLibrary::Paint(path); });
}

TextureInfo NeckView::GlowOf(Color color) {
  char name[32];
  // The colour is part of the key: red 255, green 0, blue 16 and alpha 191 give fx.glow.ff0010bf,
  // 16 characters that fit the buffer.
  std::snprintf(name, sizeof name, "fx.glow.%02x%02x%02x%02x", color.r, color.g, color.b, color.a);
  return m_textures.Get(name, [color] {
    Image img = ProceduralTextures::Glow(96);
    for (auto& px : img.Pixels()) px = color.ScaleAlpha(static_cast<float>(px.a) / 255.0f);
    return img;
  });
}

void NeckView::PaintGlows() {
  for (int i = 0; i < 3; ++i) m_buttonGlows[i] = GlowOf(m_stringColors[i].WithAlpha(0.75f));
  m_specialGlow = GlowOf(m_specialColor.WithAlpha(0.75f));
}

// m_skin is set first because Sprite and the palette lookup read it, and the glows are painted
// after the colours they are made from. The palette replaces whatever SetColors set before, so
// custom colours have to be given again after a change of skin. An index outside 0..3 falls back
// to the nearest skin.
void NeckView::SetSkin(int skinIndex) {
  m_skin = std::clamp(skinIndex, 0, 3);
  m_skinTextures = {{Sprite("note_0"), Sprite("note_1"), Sprite("note_2")},
                    Sprite("noteStar"),
                    Sprite("noteSpecialMode"),
                    {Sprite("button_0"), Sprite("button_1"), Sprite("button_2")},
                    Sprite("btnSpecialMode")};
  const auto& palette = SkinLibrary::PaletteOf(m_skin);
  m_stringColors = palette.notes;
  m_specialColor = palette.special;
  m_staticDirty = true;
  PaintGlows();
  for (int i = 0; i < 3; ++i) m_sparks[i].SetStartColor(m_stringColors[i]);
  for (auto& stars : m_starSparks) stars.SetStartColor(m_specialColor);
}

// Recolours the glows and sparks but leaves the static layer alone, as background and neck take
// their colours from the skin's palette.
void NeckView::SetColors(const std::array<Color, 3>& strings, Color special) {
  m_stringColors = strings;
  m_specialColor = special;
  PaintGlows();
  for (int i = 0; i < 3; ++i) m_sparks[i].SetStartColor(strings[i]);
  for (auto& stars : m_starSparks) stars.SetStartColor(special);
}

void NeckView::SetScreenSize(int width, int height) {
  // The widest 9:16 area that fits, centred; the rest is letterbox.
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  // At 1920 x 1080 the width is limited to 607.5 with the full height, leaving 656.25 at either
  // side; at 1080 x 2400 the full width gives a height of 1920, with 240 above and below.
  const float safeW = std::min(w, h * 9.0f / 16.0f);
  const float safeH = safeW * 16.0f / 9.0f;
  m_safeArea = {(w - safeW) * 0.5f, (h - safeH) * 0.5f, safeW, safeH};
  m_camera.SetViewport(m_safeArea);
  m_camera.SetFieldOfView(58.0f);
  m_camera.LookAt({0.0f, -5.0f, 4.4f}, {0.0f, 7.0f, 0.0f});
  // The neck in the static layer was projected with the old camera and has to be painted again.
  m_staticDirty = true;
}

RectF NeckView::ButtonScreenRect(int stringIndex) const {
  const float x = StringX(stringIndex);
  const float half = kStringSpacing * 0.5f;
  const Vec2 a = m_camera.ToScreen({x - half, half * 1.2f, 0.0f});
  const Vec2 b = m_camera.ToScreen({x + half, -half * 1.2f, 0.0f});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Color NeckView::NoteColor(int stringIndex, bool special) const {
  return special ? m_specialColor
                 : m_stringColors[static_cast<std::size_t>(std::clamp(stringIndex, 0, 2))];
}

void NeckView::Update(float deltaTime, const NeckFrame& frame) {
  for (std::size_t i = 0; i < 3; ++i) {
    m_sparks[i].SetStartColor(NoteColor(static_cast<int>(i), frame.specialMode));
    // Counts only grow during a play; a smaller one is a new play or scene.
    if (frame.effectsStarted[i] > m_effectsSeen[i]) {
      // One burst however far the count jumped: going from 5 to 7 emits 14 sparks, not 28.
      m_sparks[i].Emit(14);
      m_flash[i] = kFlashSeconds;
    }
    if (frame.starEffectsStarted[i] > m_starEffectsSeen[i]) m_starSparks[i].Emit(18);
    // Recorded even when it fell, so that after a drop from 12 to 0 the next note, at 1, sets off
    // an effect again.
    m_effectsSeen[i] = frame.effectsStarted[i];
    m_starEffectsSeen[i] = frame.starEffectsStarted[i];
    if (frame.sustained[i] || frame.holding[i]) {
      m_sparks[i].Play();
    } else {
      m_sparks[i].Stop();
    }
    m_flash[i] = std::max(0.0f, m_flash[i] - deltaTime);
    m_sparks[i].Update(deltaTime);
    m_starSparks[i].Update(deltaTime);
  }
}

void NeckView::Draw(RenderQueue& queue, const NeckFrame& frame) {
  // Hands the pooled lines out again from the first; without it m_lines would grow frame by frame.
  m_linesUsed = 0;
  // On a screen wider or taller than 9:16 the neck's near end would reach
  // into the letterbox: everything is kept inside the play's area.
  const bool letterboxed = m_safeArea.w < static_cast<float>(m_device.Width()) - 0.5f ||
                           m_safeArea.h < static_cast<float>(m_device.Height()) - 0.5f;
  // The half pixel of slack above absorbs rounding in the 9:16 arithmetic. This push must be
  // matched by the PopClip at the end, under the same condition.
  if (letterboxed) queue.PushClip(m_safeArea);
  DrawStaticLayer(queue);
  DrawFrets(queue, frame);
  DrawStrings(queue, frame);
  DrawButtons(queue, frame);
  DrawNotes(queue, frame);
  for (const auto& sparks : m_sparks) sparks.Draw(queue, m_camera);
  for (const auto& stars : m_starSparks) stars.Draw(queue, m_camera);
  if (letterboxed) queue.PopClip();
}

void NeckView::DrawStaticLayer(RenderQueue& queue) {
  const int w = m_device.Width();
  const int h = m_device.Height();
  // The layer follows the device's size but its content follows m_safeArea, so a resize also needs
  // a call to SetScreenSize.
  if (m_staticLayer.Id() == 0 || m_staticLayer.Width() != w || m_staticLayer.Height() != h) {
    m_staticLayer.Reset();
    m_staticLayer = OwnedTexture(m_device, m_device.CreateRenderTarget(w, h, true));
    m_staticDirty = true;
  }
  if (m_staticDirty) {
    // A queue of its own, because this content is flushed into the layer at once while the
    // caller's queue is still being filled.
    m_staticQueue.Begin();
    DrawBackground(m_staticQueue);
    DrawNeckBody(m_staticQueue);
    m_device.SetRenderTarget(m_staticLayer.Id());
    m_device.Clear(Color::Black());
    m_staticQueue.Flush(m_device);
    // Goes back to the screen, whatever the target was before, so Draw must not be called while
    // drawing into another texture. Without this step the caller's queue would later be flushed
    // into the layer.
    m_device.SetRenderTarget(0);
    m_staticDirty = false;
  }
  queue.AddRect(kBackground, m_staticLayer.Id(),
                {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)}, Color::White());
}

void NeckView::DrawBackground(RenderQueue& queue) {
  const auto& p = SkinLibrary::PaletteOf(m_skin);
  const RectF r = m_safeArea;
  const Vertex v[4] = {{r.x, r.y, p.backgroundTop, 0, 0},
                       {r.x + r.w, r.y, p.backgroundTop, 0, 0},
                       {r.x + r.w, r.y + r.h, p.backgroundBottom, 0, 0},
                       {r.x, r.y + r.h, p.backgroundBottom, 0, 0}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  queue.AddTriangles(kBackground, 0, v, idx);
  // A soft light behind the far end of the neck.
  const Vec2 far = m_camera.ToScreen({0.0f, kFarY, 0.0f});
  const float glow = r.w * 0.9f;
  queue.AddRect(kBackground, m_glow.id,
                {far.x - glow * 0.5f, far.y - glow * 0.35f, glow, glow * 0.7f},
                p.fret.WithAlpha(0.18f));
}

void NeckView::DrawNeckBody(RenderQueue& queue) {
  const auto& p = SkinLibrary::PaletteOf(m_skin);
  // The neck in bands along its length so that its colour and fade follow the distance.
  constexpr int kBands = 12;
  // A row has four vertices: body left, body right, rail left, rail right. Twelve bands need 13
  // rows, or 52 vertices, and three quads of six indices per band, or 216.
  Vertex v[(kBands + 1) * 4];
  int idx[kBands * 18];
  int n = 0;
  int k = 0;
  for (int b = 0; b <= kBands; ++b) {
    const float y = kNearY + (kFarY - kNearY) * static_cast<float>(b) / kBands;
    const float t = static_cast<float>(b) / kBands;
    Color body = Color::Lerp(p.neckNear, p.neckFar, t).WithAlpha(DistanceFade(y));
    Color rail = p.fret.WithAlpha(0.8f * DistanceFade(y));
    const Vec2 l = m_camera.ToScreen({-kNeckHalfWidth, y, 0.0f});
    const Vec2 r = m_camera.ToScreen({kNeckHalfWidth, y, 0.0f});
    const Vec2 lo = m_camera.ToScreen({-kNeckHalfWidth - 0.12f, y, 0.0f});
    const Vec2 ro = m_camera.ToScreen({kNeckHalfWidth + 0.12f, y, 0.0f});
    v[n++] = {l.x, l.y, body, 0, 0};
    v[n++] = {r.x, r.y, body, 0, 0};
    v[n++] = {lo.x, lo.y, rail, 0, 0};
    v[n++] = {ro.x, ro.y, rail, 0, 0};
    if (b == 0) continue;
    const int c = (b - 1) * 4;  // previous band's first vertex
    const int d = b * 4;
    for (int i : {c, c + 1, d + 1, c, d + 1, d}) idx[k++] = i;              // body
    for (int i : {c + 2, c, d, c + 2, d, d + 2}) idx[k++] = i;              // left rail
    for (int i : {c + 1, c + 3, d + 3, c + 1, d + 3, d + 1}) idx[k++] = i;  // right rail
  }
  queue.AddTriangles(kNeck, 0, std::span<const Vertex>(v, n), std::span<const int>(idx, k));
}

void NeckView::DrawFrets(RenderQueue& queue, const NeckFrame& frame) {
  const auto& p = SkinLibrary::PaletteOf(m_skin);
  for (const float y : frame.frets) {
    if (y < kNearY || y >= kFarY) continue;
    const float hw = 0.035f;
    const Color c = p.fret.WithAlpha(0.55f * DistanceFade(y));
    queue.AddQuad(kFrets, 0,
                  {m_camera.ToScreen({-kNeckHalfWidth, y + hw, 0.0f}),
                   m_camera.ToScreen({kNeckHalfWidth, y + hw, 0.0f}),
                   m_camera.ToScreen({kNeckHalfWidth, y - hw, 0.0f}),
                   m_camera.ToScreen({-kNeckHalfWidth, y - hw, 0.0f})},
                  c);
  }
}

void NeckView::DrawStrings(RenderQueue& queue, const NeckFrame& frame) {
  const auto& p = SkinLibrary::PaletteOf(m_skin);
  for (int i = 0; i < 3; ++i) {
    LineRenderer& line = m_strings[i];
    const auto& shape = frame.strings[static_cast<std::size_t>(i)];
    const float x = StringX(i);
    if (shape.size() >= 2) {
      line.points.resize(shape.size());
      for (std::size_t k = 0; k < shape.size(); ++k)
        line.points[k] = {x + shape[k].x, shape[k].y, 0.02f};
    } else {
      line.points.resize(2);
      line.points[0] = {x, kNearY, 0.02f};
      // The line has one colour along its length and cannot fade out, so it stops 2 units short,
      // where DistanceFade is down to a third.
      line.points[1] = {x, kFarY - 2.0f, 0.02f};
    }
    const bool played = frame.pressed[i] || frame.holding[i];
    line.color = played ? Color::Lerp(p.string, NoteColor(i, frame.specialMode), 0.6f)
                        : p.string.WithAlpha(0.75f);
    line.Draw(queue, m_camera);
  }
}

void NeckView::DrawButtons(RenderQueue& queue, const NeckFrame& frame) {
  for (int i = 0; i < 3; ++i) {
    const bool down = frame.pressed[i] || frame.holding[i];
    // Cleared per button, since scale, tint and alpha from the one before would carry over.
    m_sprite = {};
    m_sprite.position = {StringX(i), 0.0f, 0.0f};
    m_sprite.projection = SpriteRenderer::Projection::Foreshortened;
    if (down) {
      m_sprite.texture = frame.specialMode ? m_specialGlow : m_buttonGlows[i];
      m_sprite.size = {2.0f, 2.0f};
      m_sprite.sortingOrder = kButtonGlow;
      m_sprite.Draw(queue, m_camera);
    }
    // A played note's effect flashes the button: a ring widening and fading.
    const float flash = m_flash[static_cast<std::size_t>(i)] / kFlashSeconds;
    if (flash > 0.0f) {
      m_sprite.texture = m_ring;
      m_sprite.size = {1.3f, 1.3f};
      m_sprite.scale = 1.0f + 0.7f * (1.0f - flash);
      m_sprite.tint = NoteColor(i, frame.specialMode);
      m_sprite.alpha = flash;
      m_sprite.sortingOrder = kButtonGlow;
      m_sprite.Draw(queue, m_camera);
      // The same sprite goes on to draw the button, which sets its own scale and tint but not its
      // alpha.
      m_sprite.alpha = 1.0f;
    }
    m_sprite.texture = frame.specialMode ? m_skinTextures.buttonSpecial : m_skinTextures.buttons[i];
    m_sprite.size = {1.2f, 1.2f};
    m_sprite.scale = (down ? 1.1f : 1.0f) * (1.0f + 0.08f * flash);
    m_sprite.tint = Color::White();
    m_sprite.sortingOrder = kButtons;
    m_sprite.Draw(queue, m_camera);
  }
}

// A pooled line still carries what its last user left, perhaps a chain where a trail is wanted
// now, so callers set the points, width, colour and order themselves. They also finish drawing
// before asking for the next one, as growing m_lines may move the lines.
LineRenderer& NeckView::NextLine() {
  if (m_linesUsed == m_lines.size()) m_lines.emplace_back();
  return m_lines[m_linesUsed++];
}

// Expects frame.notes with the nearest note first and walks it backwards. A note's parts are
// queued in the order chain, trail, image, with tests in between, since a chain or trail can show
// when the image does not.
void NeckView::DrawNotes(RenderQueue& queue, const NeckFrame& frame) {
  // Farthest first, so that nearer notes cover the ones behind them.
  for (auto it = frame.notes.rbegin(); it != frame.notes.rend(); ++it) {
    const auto& note = *it;
    const float x = StringX(note.stringIndex);
    const bool star = note.kind == NeckFrame::NoteKind::Star;
    const Color color = NoteColor(note.stringIndex, frame.specialMode || star);
    // A chain's line reaches beyond its head: it is drawn until its far end
    // passes the buttons, even once the head has gone by.
    if (note.kind == NeckFrame::NoteKind::ChainHead) DrawChain(queue, frame, note, color);
    const float fade = DistanceFade(note.y) * std::clamp(note.alpha, 0.0f, 1.0f);
    // A hold stays until its tail passes kNearY, even when its head is long past it.
    if (fade <= 0.0f || note.y > kFarY || note.y + note.holdLength < kNearY) continue;
    if (note.kind == NeckFrame::NoteKind::Hold && note.holdLength > 0.0f) {
      LineRenderer& trail = NextLine();
      const float from = std::max(note.y, kNearY);
      const float to = std::min(note.y + note.holdLength, kFarY);
      if (note.trailIndex >= 0 && note.trailIndex < static_cast<int>(frame.trails.size())) {
        ClipAlong(frame.trails[static_cast<std::size_t>(note.trailIndex)], {x, note.trailY, 0.01f},
                  from, to, trail.points);
      } else {
        // Without this the points of the line's last use would pass for this trail and the
        // straight fallback would be skipped.
        trail.points.clear();
      }
      if (trail.points.size() < 2) {
        trail.points.resize(2);
        trail.points[0] = {x, from, 0.01f};
        trail.points[1] = {x, to, 0.01f};
      }
      trail.width = 0.38f;
      trail.color = color.WithAlpha(0.7f * fade);
      trail.sortingOrder = kTrails;
      trail.Draw(queue, m_camera);
    }
    if (!note.showImage || note.scale <= 0.0f) continue;
    m_sprite = {};
    m_sprite.texture =
        frame.specialMode ? m_skinTextures.special
        : star            ? m_skinTextures.star
               : m_skinTextures.notes[static_cast<std::size_t>(std::clamp(note.stringIndex, 0, 2))];
    m_sprite.position = {x, note.y, 0.05f};
    m_sprite.projection = SpriteRenderer::Projection::Foreshortened;
    m_sprite.size = {1.0f, 1.0f};
    m_sprite.scale = note.scale;
    m_sprite.alpha = fade;
    m_sprite.sortingOrder = kNotes;
    m_sprite.Draw(queue, m_camera);
  }
}

std::size_t NeckView::SparksAlive() const {
  std::size_t alive = 0;
  for (const auto& sparks : m_sparks) alive += sparks.AliveCount();
  for (const auto& stars : m_starSparks) alive += stars.AliveCount();
  return alive;
}

void NeckView::DrawChain(RenderQueue& queue, const NeckFrame& frame, const NeckFrame::Note& head,
                         Color color) {
  if (head.chainIndex < 0 || head.chainIndex >= static_cast<int>(frame.chains.size())) return;
  const auto& points = frame.chains[static_cast<std::size_t>(head.chainIndex)];
  if (points.size() < 2) return;
  const float from = std::max(kNearY, head.chainFrom);
  // Looking at the two ends is enough because the points are expected in order of rising y.
  if (points.back().y < from || points.front().y > kFarY) return;
  const float alpha = std::clamp(head.alpha, 0.0f, 1.0f);
  LineRenderer& chain = NextLine();
  // Chain points already hold world x, so unlike the trails they are placed with no offset.
  ClipAlong(points, {0.0f, 0.0f, 0.0f}, from, kFarY, chain.points);
  for (auto& p : chain.points) p.z = 0.02f;
  chain.width = 0.3f;
  // The line fades in at the far end like the notes; its nearest visible
  // point decides, so a line reaching back from the distance still shows.
  const float near = chain.points.empty() ? kFarY : chain.points.front().y;
  chain.color = color.WithAlpha(0.8f * DistanceFade(near) * alpha);
  chain.sortingOrder = kChains;
  chain.Draw(queue, m_camera);
  // Each member after the head sits on the line as a small note of its string.
  for (std::size_t k = 1; k < points.size(); ++k) {
    const Vec3 member = points[k];
    if (member.y < from || member.y > kFarY) continue;
    // Turns x back into a string index: minus one spacing gives 0, the middle 1, plus one spacing
    // 2.
    const int string =
        std::clamp(static_cast<int>(std::lround(member.x / kStringSpacing)) + 1, 0, 2);
    m_sprite = {};
    m_sprite.texture = frame.specialMode ? m_skinTextures.special
                                         : m_skinTextures.notes[static_cast<std::size_t>(string)];
    m_sprite.position = {member.x, member.y, 0.04f};
    m_sprite.projection = SpriteRenderer::Projection::Foreshortened;
    m_sprite.size = {0.55f, 0.55f};
    m_sprite.alpha = DistanceFade(member.y) * alpha;
    // Same order as the chain's line, so lying on top of it rests on being queued after it.
    m_sprite.sortingOrder = kChains;
    m_sprite.Draw(queue, m_camera);
  }
}

}  // namespace sqg::render
