#pragma once

#include <string>

#include "engine/ui/Image.hpp"

namespace sqg {

// A soft light that is brightest along one edge of its rectangle and fades to
// nothing across it and towards its two ends, tinted by its colour: the side
// lights and the flames of the note effects glow over the stage instead of
// showing as flat blocks. The picture is painted once into the shared texture
// cache the first time it is drawn.
class GlowImage : public ui::Image {
 public:
  enum class Edge { Left, Right, Bottom };

  GlowImage(std::string widgetName, Edge edge) : ui::Image(std::move(widgetName)), m_edge(edge) {
    look = Look::Sprite;
  }

  Edge GlowEdge() const { return m_edge; }
  // The picture of a glow from `edge` (white, its alpha falling off), `size` pixels square.
  static render::Image Paint(Edge edge, int size);
  void Draw(ui::UiDrawContext& ctx) override;

 private:
  Edge m_edge;
  bool m_painted = false;
};

}  // namespace sqg
