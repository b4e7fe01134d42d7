#pragma once

#include <functional>
#include <string>
#include <utility>

namespace sqg {

class GameObject;

// An object template: a named builder that fills a freshly made root object
// with components and children. World::Instantiate (or a container, which
// also injects) makes a copy:
//
//   const Prefab kFret{"Fret", [](GameObject& root) {
//     root.SetLayer(LayerMask::NameToLayer("Default"));
//     root.AddComponent<FretBar>();
//   }};
//   GameObject& fret = world.Instantiate(kFret, &notesContainer);
//
// The builder stores settings only; the components' Awake and OnEnable run
// after the whole copy is built (and injected).
class Prefab {
 public:
  using Builder = std::function<void(GameObject& root)>;

  Prefab() = default;
  Prefab(std::string name, Builder build) : m_name(std::move(name)), m_build(std::move(build)) {}

  const std::string& Name() const { return m_name; }
  bool IsValid() const { return static_cast<bool>(m_build); }
  void Build(GameObject& root) const {
    if (m_build) m_build(root);
  }

 private:
  std::string m_name;
  Builder m_build;
};

}  // namespace sqg
