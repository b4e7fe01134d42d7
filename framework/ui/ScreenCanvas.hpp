#pragma once

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "framework/ui/FittedLocalizedText.hpp"
#include "framework/ui/ScreenLayout.hpp"
#include "framework/ui/ThemeApplier.hpp"

namespace sqg {

// Builds a screen's objects: an object with a canvas (drawn at `order`)
// dressed by a ThemeApplier, and labels that take their text from the language files when they
// start (the text given here is the English design-time text).
class ScreenCanvas {
 public:
  ScreenCanvas(Scene& scene, const std::string& name, int order = 0)
      : m_object(scene.CreateGameObject(name)),
        m_canvas(m_object.AddComponent<ui::CanvasComponent>(name)) {
    m_canvas.GetCanvas().sortingOrder = order;
    m_object.AddComponent<ThemeApplier>(&Root());
  }
  // A canvas on a child object (a popup panel that is shown and hidden).
  ScreenCanvas(GameObject& parent, const std::string& name, int order)
      : m_object(parent.GetScene().CreateGameObject(name)),
        m_canvas(m_object.AddComponent<ui::CanvasComponent>(name)) {
    m_object.GetTransform().SetParent(&parent.GetTransform(), false);
    m_canvas.GetCanvas().sortingOrder = order;
    m_object.AddComponent<ThemeApplier>(&Root());
  }

  GameObject& Object() { return m_object; }
  ui::Widget& Root() { return m_canvas.GetCanvas().Root(); }

  // `maxLines` above 1 breaks long texts at spaces instead of shrinking them.
  ui::Text& Label(ui::Widget& parent, const std::string& name, const std::string& key,
                  const std::string& english, render::Vec2 anchor, render::Vec2 size,
                  float fontSize = 56.0f, int maxLines = 1) {
    ui::Text& label = ScreenLayout::Label(parent, name, english, anchor, size, fontSize);
    Localize(label, key, size.x, fontSize, maxLines);
    return label;
  }
  ui::Button& Button(ui::Widget& parent, const std::string& name, const std::string& key,
                     const std::string& english, render::Vec2 anchor,
                     render::Vec2 size = {ScreenLayout::kButtonWidth,
                                          ScreenLayout::kMinButtonHeight + 20.0f},
                     render::Color color = {255, 140, 40, 255}) {
    ui::Button& button = ScreenLayout::Button(parent, name, english, anchor, size, color);
    if (ui::Text* label = ScreenLayout::LabelOf(button))
      Localize(*label, key, size.x - 48.0f, 60.0f);
    return button;
  }

  // `width`: the box the text must fit on one line; `fontSize`: its design size.
  void Localize(ui::Text& text, const std::string& key, float width, float fontSize,
                int maxLines = 1) {
    m_object.AddComponent<FittedLocalizedText>(key, &text, width, fontSize, maxLines);
  }

 private:
  GameObject& m_object;
  ui::CanvasComponent& m_canvas;
};

}  // namespace sqg
