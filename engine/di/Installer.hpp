#pragma once

namespace sqg::di {

class DiContainer;

// Adds bindings to a container. Derive, bind in InstallBindings:
//
//   class MenuInstaller : public di::Installer {
//    public:
//     void InstallBindings() override {
//     Container().Bind<MenuScreen>().FromNewComponentOnNewGameObject().AsSingle().NonLazy(); }
//   };
class Installer {
 public:
  virtual ~Installer() = default;
  virtual void InstallBindings() = 0;

  // Valid while InstallBindings runs (set by the context that installs it).
  DiContainer& Container() const { return *m_container; }
  void SetContainer(DiContainer& container) { m_container = &container; }

 private:
  DiContainer* m_container = nullptr;
};

}  // namespace sqg::di
