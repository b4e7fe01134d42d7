#pragma once

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/IRenderDevice.hpp"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
typedef struct _TTF_Font TTF_Font;

namespace sqg {

// The render device on an SDL renderer: the GPU one of a window when there is
// one, or SDL's software renderer drawing into a surface in memory, which
// needs no display (tests, screenshots, benchmarks).
class SdlRenderDevice final : public render::IRenderDevice {
 public:
  // Draws offscreen into a width × height picture.
  static std::unique_ptr<SdlRenderDevice> CreateOffscreen(int width, int height);
  // Draws into a window at a logical size; the picture keeps its shape and is
  // letterboxed. Falls back to the software renderer without a GPU.
  static std::unique_ptr<SdlRenderDevice> CreateForWindow(SDL_Window* window, int logicalWidth,
                                                          int logicalHeight, bool vsync);
  ~SdlRenderDevice() override;
  SdlRenderDevice(const SdlRenderDevice&) = delete;
  SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

  int Width() const override { return m_width; }
  int Height() const override { return m_height; }
  void Clear(render::Color color) override;
  render::TextureInfo CreateTexture(const render::Image& image) override;
  render::TextureInfo CreateRenderTarget(int width, int height, bool opaque) override;
  void SetRenderTarget(int textureId) override;
  void ReleaseTexture(int textureId) override;
  void DrawGeometry(int textureId, std::span<const render::Vertex> vertices,
                    std::span<const int> indices) override;
  const render::Glyph& GetGlyph(char32_t codepoint, int pixelSize, bool bold) override;
  float LineHeight(int pixelSize, bool bold) override;
  void SetClip(const render::RectF* clip) override;
  render::Image ReadPixels() override;
  void Present() override;

  bool IsSoftware() const { return m_software; }
  // Textures made so far, released ones included.
  std::size_t TextureCount() const { return m_made; }
  // Textures alive now and the bytes of their pixels (four a pixel).
  std::size_t LiveTextures() const;
  std::size_t LiveTextureBytes() const;
  // Font faces open: one per weight used, whatever the sizes drawn.
  int OpenFaces() const;
  SDL_Renderer* Renderer() const { return m_renderer; }

  // Writes a picture as PNG; throws with the reason when it cannot.
  static void SavePng(const render::Image& image, const std::string& path);
  // Reads a PNG (or any picture SDL_image knows) as RGBA; throws when it cannot.
  static render::Image LoadPng(const std::string& path);

  // An upright rectangle of one colour, in whole pixels, with its texture
  // coordinates (growing with x and y).
  struct UprightQuad {
    int x, y, w, h;
    float u0, v0, u1, v1;
    render::Color color;
  };

 private:
  SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* surface, int width, int height,
                  bool software);
  TTF_Font* Font(int pixelSize, bool bold);
  void DrawTriangles(SDL_Texture* texture, std::span<const render::Vertex> vertices,
                     std::span<const int> indices);
  static bool SourceTexels(SDL_Texture* texture, const UprightQuad& quad, SDL_Rect& source);
  void DrawRectangle(SDL_Texture* texture, bool opaque, const UprightQuad& quad,
                     const SDL_Rect& source);
  void UnpremultiplyTarget(SDL_Texture* texture);
  int Store(SDL_Texture* texture);

  SDL_Renderer* m_renderer = nullptr;
  SDL_Surface* m_surface = nullptr;  // owned only when offscreen
  int m_width = 0;
  int m_height = 0;
  bool m_software = false;
  std::vector<SDL_Texture*> m_textures;  // texture id n is m_textures[n - 1]; null once released
  std::vector<int> m_freeIds;            // released ids, given out again first
  std::size_t m_made = 0;
  std::vector<bool> m_unpremultiply;  // by texture id - 1: clear layers of the software renderer
  std::vector<bool> m_opaqueImage;    // by texture id - 1: pictures without a see-through pixel
  int m_target = 0;                   // texture id drawn into, 0 for the screen
  struct VertexScratch;
  std::unique_ptr<VertexScratch> m_scratch;  // SDL vertices of the call in flight, reused
  struct Face {
    TTF_Font* font = nullptr;
    int size = 0;  // the pixel size it is set to
    bool opened = false;
  };
  Face m_faces[2];                     // regular, bold
  std::map<int, float> m_lineHeights;  // by pixel size × 2 + bold
  std::map<int, std::unordered_map<char32_t, render::Glyph>> m_glyphs;
  bool m_fontMissingLogged = false;
};

}  // namespace sqg
