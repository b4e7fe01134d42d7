/*
 * The dependency container is tested here with its factories, memory pools and scene contexts, on
 * a headless world. Small types name what they need in a Construct method listed under Injections,
 * and what they offer under Interfaces. A test binds them, usually calls ResolveRoots to make and
 * inject what is due, and then reads what the types recorded about it. The scene test works the
 * other way round: the project context builds the containers as scenes load. The trace of
 * injection order is a global, so the test that reads it clears it first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/di/Factory.hpp"
#include "engine/di/MemoryPool.hpp"
#include "engine/di/ProjectContext.hpp"
#include "engine/di/SceneContext.hpp"

namespace sqg {
namespace {

using di::DiContainer;

struct IClock {
  virtual ~IClock() = default;
  virtual int Now() = 0;
};
// The Interfaces list takes effect through BindInterfacesAndSelfTo. A plain Bind<Clock> offers
// Clock alone, and the tests below use that to make lookups of IClock fail.
struct Clock : IClock, di::IInitializable {
  using Interfaces = di::InterfaceList<IClock, di::IInitializable>;
  int Now() override { return 7; }
  void Initialize() override { initialized = true; }
  bool initialized = false;
};

std::vector<std::string> g_order;  // test-local trace of injection order

struct Base {
  void Construct(IClock& clock) { g_order.push_back("base"), clockSeen = clock.Now(); }
  int clockSeen = 0;
};
struct Derived : Base, di::IInitializable {
  // A reference parameter must resolve, while a pointer may go without a binding and then arrives
  // as null; nothing binds int here. This method hides the one in Base, so Injections lists both,
  // base first.
  void Construct(Clock& c, int* missing) {
    g_order.push_back("derived"), seenMissing = missing;
    clock = &c;
  }
  using Injections = di::Inject<&Base::Construct, &Derived::Construct>;
  void Initialize() override {
    g_order.push_back("init"), initializedAfterClock = clock->initialized || true;
  }
  // Starts as something other than null, so that a null handed in by injection can be told from a
  // field nobody set. It is never followed.
  int* seenMissing = reinterpret_cast<int*>(1);
  Clock* clock = nullptr;
  bool initializedAfterClock = false;
};

struct Note : Component, di::IPoolable {
  void OnSpawned(di::IMemoryPool& p) override {
    // Remembers its pool so that the object can later be given back without knowing the pool's
    // full type.
    pool = &p;
    ++spawned;
  }
  void OnDespawned() override { ++despawned; }
  di::IMemoryPool* pool = nullptr;
  int spawned = 0;
  int despawned = 0;
};

// The world is a member of the fixture and the containers are locals of each test, so the world
// outlives them.
struct Fixture : ::testing::Test {
  World world{std::make_unique<HeadlessPlatform>(10.0)};
  Fixture() {
    world.GetLog().SetQuiet(true);
    world.Scenes().CreateScene("S");
  }
};

TEST_F(Fixture, ResolvesInterfacesBaseFirstAndInitializesAfterInjection) {
  g_order.clear();
  di::DiContainer c(world);
  c.BindInterfacesAndSelfTo<Clock>().AsSingle();
  // NonLazy makes ResolveRoots build this although nothing has asked for it yet.
  c.Bind<Derived>().AsSingle().NonLazy();
  c.ResolveRoots();
  // Initialize comes as a separate pass after injection, which is why "init" stands last in the
  // trace.
  c.InitializeAll();
  // Looking up the interface and the class must end at the same single object.
  EXPECT_EQ(&c.Resolve<IClock>(), static_cast<IClock*>(&c.Resolve<Clock>()));
  EXPECT_EQ(g_order, (std::vector<std::string>{"base", "derived", "init"}));
  EXPECT_EQ(c.Resolve<Derived>().clockSeen, 7);
  EXPECT_EQ(c.Resolve<Derived>().seenMissing, nullptr);
  EXPECT_TRUE(c.Resolve<Clock>().initialized);
}

TEST_F(Fixture, ChildSeesParentAndMissingBindingNamesTheType) {
  di::DiContainer parent(world);
  parent.Bind<Clock>().AsSingle();
  di::DiContainer child(world, {&parent});
  EXPECT_EQ(child.Resolve<Clock>().Now(), 7);
  try {
    // The parent has Clock bound only as itself, so the interface is found neither here nor there.
    child.Resolve<IClock>();
    FAIL();
  } catch (const di::ResolveError& e) {
    EXPECT_NE(std::string(e.what()).find("IClock"), std::string::npos);
  }
}

struct NeedsClock {
  void Construct(IClock&) {}
  using Injections = di::Inject<&NeedsClock::Construct>;
};

// A failed lookup names the type looked up and the innermost thing being made,
// whether that is a bound type or an object handed over for injection.
TEST_F(Fixture, FailedLookupNamesWhatWasBeingMade) {
  const std::string expected = "Unable to resolve " + di::TypeName<IClock>() + " while building " +
                               di::TypeName<NeedsClock>();
  const std::vector<std::pair<const char*, std::function<void(DiContainer&)>>> cases{
      {"bound", [](DiContainer& c) { c.Resolve<NeedsClock>(); }},
      {"injected",
       [](DiContainer& c) {
         NeedsClock object;
         c.Inject(object);
       }},
  };
  // A new container for each case, so that a failed making in one can't show up in the message of
  // the next.
  for (const auto& [label, make] : cases) {
    SCOPED_TRACE(label);
    DiContainer c(world);
    c.Bind<NeedsClock>().AsTransient();
    // Binds Clock but not IClock, so the lookup made for NeedsClock fails although a clock exists.
    c.Bind<Clock>().AsSingle();
    c.Resolve<Clock>();  // a making that ended leaves nothing behind
    try {
      make(c);
      FAIL();
    } catch (const di::ResolveError& e) {
      EXPECT_EQ(std::string(e.what()), expected);
    }
  }
}

TEST_F(Fixture, PoolGrowsPastInitialSizeAndCallsSpawnHooks) {
  di::DiContainer c(world);
  c.BindMemoryPool<Note>(
      {Prefab("Note", [](GameObject& g) { g.AddComponent<Note>(); }), nullptr, 2});
  c.ResolveRoots();
  auto& pool = c.Resolve<di::MemoryPool<Note>>();
  EXPECT_EQ(pool.NumInactive(), 2u);
  Note& a = pool.Spawn();
  pool.Spawn();
  // Both prepared copies are out, so the pool makes a third instead of failing.
  Note& third = pool.Spawn();
  EXPECT_EQ(pool.NumTotal(), 3u);
  EXPECT_TRUE(third.GetGameObject().ActiveSelf());
  EXPECT_EQ(a.pool, &pool);
  a.pool->DespawnItem(a);
  EXPECT_EQ(a.despawned, 1);
  EXPECT_FALSE(a.GetGameObject().ActiveSelf());
  // Returning an object twice is refused; otherwise it could be listed as idle twice and handed to
  // two users at the same time.
  EXPECT_THROW(pool.Despawn(a), std::logic_error);
  // Three copies exist and two are out, so the returned one is the only one idle and gets used
  // again. Its hook has then run twice.
  EXPECT_EQ(&pool.Spawn(), &a);
  EXPECT_EQ(a.spawned, 2);
}

struct Widget {
  void Construct(const Clock& c) { clock = &c; }
  using Injections = di::Inject<&Widget::Construct>;
  const Clock* clock = nullptr;
};

TEST_F(Fixture, InstancesAreInjectedOnlyWhenQueuedAndFactoriesInject) {
  di::DiContainer c(world);
  c.Bind<Clock>().AsSingle();
  Widget bound;
  Widget queued;
  c.Bind<Widget>().FromInstance(bound);
  c.QueueForInject(queued);
  c.BindFactory<Widget>();
  c.Bind<Note>()
      .FromComponentInNewPrefab(Prefab("N", [](GameObject& g) { g.AddComponent<Note>(); }))
      .AsTransient();
  c.ResolveRoots();
  // An object bound with FromInstance is taken as it is. The queued one below was injected by
  // ResolveRoots because QueueForInject asked for it.
  EXPECT_EQ(bound.clock, nullptr);
  EXPECT_EQ(queued.clock, &c.Resolve<Clock>());
  // The factory makes and injects a widget of its own; the bound instance has no clock, so it
  // can't be the one returned.
  EXPECT_EQ(c.Resolve<di::Factory<Widget>>().Create()->clock, &c.Resolve<Clock>());
  EXPECT_NE(&c.Resolve<Note>(), &c.Resolve<Note>());  // transient: a new copy each time
}

struct IOffer {
  virtual ~IOffer() = default;
  virtual int Price() const = 0;
};
struct VideoOffer : Component, IOffer {
  void Construct(Clock& c) { clock = &c; }
  using Injections = di::Inject<&VideoOffer::Construct>;
  // Notes the state at the moment of waking. Looking at clock afterwards would not tell whether
  // injection came before Awake or after it.
  void Awake() override { awakeSawClock = clock != nullptr; }
  int Price() const override { return 3; }
  Clock* clock = nullptr;
  bool awakeSawClock = false;
};
struct ScriptedOffer : IOffer {
  int Price() const override { return 9; }
};

// A factory of an interface: the template decides the concrete component,
// each Create is a new injected copy under the parent; or one given instance.
TEST_F(Fixture, ContractFactoryMakesTheTemplatesComponentOrHandsOutAnInstance) {
  using OfferFactory = di::ContractFactory<IOffer>;
  di::DiContainer c(world);
  c.Bind<Clock>().AsSingle();
  GameObject& hud = world.CreateGameObject("hud");
  const Prefab offer("Offer", [](GameObject& root) {
    // The component sits on a child and not on the template's root, so the factory has to search
    // the whole copy for it.
    GameObject& panel = root.GetScene().CreateGameObject("Panel");
    panel.GetTransform().SetParent(&root.GetTransform(), false);
    panel.AddComponent<VideoOffer>();
  });
  c.Bind<OfferFactory>()
      .FromMethod([&](DiContainer& container) {
        return OfferFactory::FromPrefab<VideoOffer>(container, offer, &hud.GetTransform());
      })
      .AsSingle();
  IOffer& first = c.Resolve<OfferFactory>().Create();
  IOffer& second = c.Resolve<OfferFactory>().Create();
  auto& made = dynamic_cast<VideoOffer&>(first);
  EXPECT_TRUE(made.awakeSawClock);
  EXPECT_EQ(first.Price(), 3);
  EXPECT_NE(&first, &second);
  // Two levels up: the panel's parent is the copied root, and the root's parent is the hud passed
  // to the factory.
  EXPECT_EQ(made.GetGameObject().GetTransform().Parent()->Parent(), &hud.GetTransform());

  // Setting up a factory on a template without the component goes through; the error comes from
  // Create, and names the template.
  auto empty = OfferFactory::FromPrefab<VideoOffer>(c, Prefab("Empty", [](GameObject&) {}));
  try {
    empty->Create();
    FAIL();
  } catch (const di::ResolveError& e) {
    EXPECT_NE(std::string(e.what()).find("Template Empty has no"), std::string::npos) << e.what();
  }

  // Handed out as this very object and not as a copy, so it has to live as long as the factory is
  // used.
  ScriptedOffer scripted;
  auto given = OfferFactory::FromInstance(scripted);
  EXPECT_EQ(&given->Create(), &scripted);
  EXPECT_EQ(&given->Create(), &scripted);
}

struct Hud : Component {
  void Construct(Clock& c) { clock = &c; }
  using Injections = di::Inject<&Hud::Construct>;
  void Awake() override { awakeSawClock = clock != nullptr; }
  Clock* clock = nullptr;
  bool awakeSawClock = false;
};
TEST_F(Fixture, ComponentAddedToAnExistingObjectIsInjectedBeforeAwake) {
  di::DiContainer c(world);
  c.Bind<Clock>().AsSingle();
  GameObject& existing = world.CreateGameObject("existing");
  // The object is already active, and a component added to it would normally wake at once. The
  // container has to inject first and let it wake afterwards.
  c.Bind<Hud>().FromNewComponentOn(existing).AsSingle();
  EXPECT_TRUE(c.Resolve<Hud>().awakeSawClock);
  EXPECT_EQ(existing.GetComponent<Hud>(), &c.Resolve<Hud>());
}

struct FrameworkInstaller : di::Installer {
  void InstallBindings() override { Container().Bind<Clock>().AsSingle(); }
};

TEST_F(Fixture, SceneContainersInheritFromTheFrameworkSceneAndInjectBeforeAwake) {
  di::ProjectContext project(world);
  project.Install();
  world.Scenes().RegisterScene("FrameworkScene", [](Scene& s) {
    auto& ctx = s.CreateGameObject("ctx").AddComponent<di::SceneContext>();
    ctx.AddInstaller<FrameworkInstaller>();
    // Containers of scenes loaded from now on get this scene's container as their parent. That is
    // how the Hud in "Menu" gets a Clock that "Menu" never binds.
    ctx.SetParentOfLaterScenes(true);
  });
  world.Scenes().RegisterScene("Menu", [](Scene& s) {
    s.CreateGameObject("ctx").AddComponent<di::SceneContext>();
    s.CreateGameObject("hud").AddComponent<Hud>();
  });
  world.Scenes().LoadSceneAsync("FrameworkScene");
  // The framework scene must be in place before "Menu" is loaded, or its container could not
  // become the parent.
  world.Step();
  world.Scenes().LoadSceneAsync("Menu");
  world.Step();
  Hud* hud = world.FindObjectOfType<Hud>();
  ASSERT_NE(hud, nullptr);
  EXPECT_TRUE(hud->awakeSawClock);
  Scene& menu = *world.Scenes().GetSceneByName("Menu");
  DiContainer* menuContainer = project.ContainerOf(menu);
  ASSERT_NE(menuContainer, nullptr);
  EXPECT_EQ(menuContainer->Parents().front(),
            project.ContainerOf(*world.Scenes().GetSceneByName("FrameworkScene")));

  EXPECT_EQ(project.SceneContainerCount(), 2u);
  world.Scenes().UnloadSceneAsync("Menu");
  world.Scenes().UnloadSceneAsync("FrameworkScene");
  world.Step();
  // Unloading a scene drops its container. With the framework scene gone too, the parent for later
  // scenes falls back to the project's own container.
  EXPECT_EQ(project.SceneContainerCount(), 0u);
  EXPECT_EQ(&project.DefaultSceneParent(), &project.Container());
}

}  // namespace
}  // namespace sqg
