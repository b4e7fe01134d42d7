#pragma once

#include <memory>
#include <span>

#include "engine/render/Color.hpp"
#include "engine/render/Glyph.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/RectF.hpp"
#include "engine/render/TextureInfo.hpp"
#include "engine/render/Vertex.hpp"

namespace sqg::render {

// What drawing needs from a backend. Everything above it (sprites, lines,
// particles, text, widgets) turns into textured triangles through this one seam.
class IRenderDevice {
 public:
  virtual ~IRenderDevice() = default;

  virtual int Width() const = 0;
  virtual int Height() const = 0;

  virtual void Clear(Color color) = 0;
  // Uploads a picture; it lives until released or until the device goes.
  virtual TextureInfo CreateTexture(const Image& image) = 0;
  // A texture that can be drawn into: for layers that change rarely and are
  // cheaper to copy than to redraw. An opaque one replaces what is under it.
  virtual TextureInfo CreateRenderTarget(int width, int height, bool opaque) = 0;
  // Later drawing goes into that texture; 0 goes back to the screen.
  virtual void SetRenderTarget(int textureId) = 0;
  // Frees a texture nothing draws with any more (render::OwnedTexture calls
  // it); its id may come back for a later texture. A device that cannot free
  // textures keeps them.
  virtual void ReleaseTexture(int textureId) { (void)textureId; }
  // Triangles of one texture (id 0 for untextured), three indices each.
  virtual void DrawGeometry(int textureId, std::span<const Vertex> vertices,
                            std::span<const int> indices) = 0;
  // A character of the game's font, rasterised once per size and weight and
  // kept, so that changing labels (a score) never create textures once warm.
  virtual const Glyph& GetGlyph(char32_t codepoint, int pixelSize, bool bold) = 0;
  // Height of a line of the font at that size.
  virtual float LineHeight(int pixelSize, bool bold) = 0;
  // Limits drawing to a rectangle of the screen; nullptr draws everywhere.
  virtual void SetClip(const RectF* clip) = 0;
  // Reads the frame drawn so far.
  virtual Image ReadPixels() = 0;
  virtual void Present() = 0;

  // Expires when the device goes, so that holders of its textures that
  // outlive it know not to give them back.
  std::weak_ptr<const void> Lifetime() const { return m_lifetime; }

 private:
  std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};

}  // namespace sqg::render
