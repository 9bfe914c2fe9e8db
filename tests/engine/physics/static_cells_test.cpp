#include "engine/physics/static_cells.h"

#include <btBulletCollisionCommon.h>
#include <gmock/gmock.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/physics/look_ahead_broadphase.h"

namespace hauler::test {
namespace {

/// Records the proxies a box query reports, in order.
struct Found : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    proxies.push_back(proxy);
    return true;
  }
  std::vector<const btBroadphaseProxy*> proxies;
};

/// A broadphase holding a town of static boxes (small kerbs and posts, long fences, a few
/// squares of ground) and some that move, as a level fills it.
class StaticCellsTest : public ::testing::Test {
 protected:
  StaticCellsTest() {
    std::uniform_real_distribution<btScalar> along(-300, 300), height(0, 3);
    for (int i = 0; i < 900; ++i) {
      const int kind = i % 30;
      const btVector3 size = kind == 0  ? btVector3(160, 0.5, 160)
                             : kind < 4 ? btVector3(40, 1, 0.3)
                                        : btVector3(2, 1.5, 2);
      const btVector3 at(along(random), height(random), along(random));
      add(at - size * 0.5, at + size * 0.5);
    }
    for (int i = 0; i < 20; ++i) moving.push_back(add(btVector3(i * 10.0, 0, 0), btVector3(i * 10.0 + 4, 2, 2)));
  }
  ~StaticCellsTest() override {
    for (btBroadphaseProxy* p : proxies)
      if (p) broadphase.destroyProxy(p, &dispatcher);
  }

  btBroadphaseProxy* add(const btVector3& lo, const btVector3& hi) {
    objects.push_back(std::make_unique<btCollisionObject>());
    btBroadphaseProxy* proxy =
        broadphase.createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, objects.back().get(), btBroadphaseProxy::DefaultFilter,
                               btBroadphaseProxy::AllFilter, &dispatcher);
    objects.back()->setBroadphaseHandle(proxy);
    proxies.push_back(proxy);
    return proxy;
  }
  /// One step of the broadphase: the moving boxes move a little, the rest stay.
  void step() {
    for (btBroadphaseProxy* p : moving) {
      const btVector3 shift(0.3, 0, 0.1);
      broadphase.setAabb(p, p->m_aabbMin + shift, p->m_aabbMax + shift, &dispatcher);
    }
    broadphase.calculateOverlappingPairs(&dispatcher);
  }
  void settle() {
    for (int i = 0; i < 300; ++i) step();
  }
  /// Box queries of a probe's size, a truck's, a few cells' and the whole level's, each answered
  /// as Bullet's own walk of both trees answers it.
  void expectSameAsTheWalk(int queries) {
    std::uniform_real_distribution<btScalar> along(-330, 330), extent(0.1, 6);
    for (int i = 0; i < queries; ++i) {
      const btScalar scale = i % 50 == 0 ? 100 : i % 10 == 0 ? 4 : 1;
      const btVector3 lo(along(random), along(random) * 0.01, along(random));
      const btVector3 hi = lo + btVector3(extent(random), extent(random), extent(random)) * scale;
      Found cells, walk;
      broadphase.aabbTest(lo, hi, cells);
      broadphase.btDbvtBroadphase::aabbTest(lo, hi, walk);
      ASSERT_EQ(cells.proxies, walk.proxies) << "query " << i;
    }
  }

  std::mt19937 random{20261224};
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  LookAheadBroadphase broadphase;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<btBroadphaseProxy*> proxies, moving;
};

TEST_F(StaticCellsTest, BoxQueriesFindWhatTheTreeWalkFindsInItsOrder) {
  expectSameAsTheWalk(200);  // before anything has settled: the trees are walked
  settle();
  expectSameAsTheWalk(2000);
  EXPECT_TRUE(broadphase.staticCellsInUse());
}

TEST_F(StaticCellsTest, AChangedStaticTreeIsWalkedUntilItStandsStillAgain) {
  settle();
  expectSameAsTheWalk(10);
  ASSERT_TRUE(broadphase.staticCellsInUse());
  // A resting box moved, one taken away, one added: the grid is not read for the old tree.
  btBroadphaseProxy* shifted = proxies[7];
  broadphase.setAabb(shifted, shifted->m_aabbMin + btVector3(5, 0, 0), shifted->m_aabbMax + btVector3(5, 0, 0),
                     &dispatcher);
  EXPECT_FALSE(broadphase.staticCellsInUse());
  expectSameAsTheWalk(200);
  broadphase.destroyProxy(proxies[8], &dispatcher);
  proxies[8] = nullptr;
  add(btVector3(1, 0, 1), btVector3(3, 1, 3));
  for (int i = 0; i < 3; ++i) {
    step();
    expectSameAsTheWalk(100);
  }
  settle();
  expectSameAsTheWalk(1000);
  EXPECT_TRUE(broadphase.staticCellsInUse());
  // A rebuild of the tree from outside keeps its leaves but changes its walk's order.
  broadphase.m_sets[1].optimizeTopDown();
  broadphase.staticTreeChanged();
  EXPECT_FALSE(broadphase.staticCellsInUse());
  expectSameAsTheWalk(200);
}

TEST_F(StaticCellsTest, AQueryMadeAgainAsItMovesFindsWhatTheTreeWalkFinds) {
  settle();
  // A probe's box and a truck's, driven across the town a little further each step, while the
  // resting tree changes under them.
  int changed = 12;
  for (const btVector3 size : {btVector3(3, 0.1, 1.2), btVector3(3, 1.5, 9)}) {
    RestingNeighbourhood near;
    btVector3 lo(-200, 0.5, -150);
    for (int i = 0; i < 1500; ++i) {
      lo += btVector3(0.31, i % 40 < 20 ? 0.004 : -0.004, 0.2);
      if (i == 300) {
        btBroadphaseProxy* p = proxies[changed++];
        broadphase.setAabb(p, lo, lo + btVector3(1, 1, 1), &dispatcher);  // moved into the kept box
      }
      if (i == 600) {
        broadphase.destroyProxy(proxies[changed], &dispatcher);
        proxies[changed++] = nullptr;
        add(lo + btVector3(1, 0, 1), lo + btVector3(2, 1, 2));
      }
      if (i == 900) {
        broadphase.m_sets[1].optimizeTopDown();
        broadphase.staticTreeChanged();
      }
      if (i % 3 == 0) step();
      Found kept, walk;
      broadphase.aabbTest(lo, lo + size, kept, near);
      broadphase.btDbvtBroadphase::aabbTest(lo, lo + size, walk);
      ASSERT_EQ(kept.proxies, walk.proxies) << "step " << i;
    }
  }
}

/// The same boxes in Bullet's own broadphase and in ours, moved alike.
class PairSearchTest : public ::testing::Test {
 protected:
  PairSearchTest() {
    std::uniform_real_distribution<btScalar> along(-200, 200);
    for (int i = 0; i < 600; ++i) {
      const btVector3 size = i % 40 == 0 ? btVector3(80, 0.5, 80) : btVector3(2, 1.5, 2);
      const btVector3 at(along(random), 0, along(random));
      add(at - size * 0.5, at + size * 0.5);
    }
    for (int i = 0; i < 30; ++i)
      moving.push_back(add(btVector3(i * 10.0 - 150, 0, 0), btVector3(i * 10.0 - 146, 2, 6)));
  }
  ~PairSearchTest() override {
    for (int side = 0; side < 2; ++side)
      for (btBroadphaseProxy* p : proxies[side]) broadphase(side).destroyProxy(p, &dispatcher[side]);
  }
  int add(const btVector3& lo, const btVector3& hi) {
    for (int side = 0; side < 2; ++side) {
      objects[side].push_back(std::make_unique<btCollisionObject>());
      proxies[side].push_back(broadphase(side).createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, objects[side].back().get(),
                                                           btBroadphaseProxy::DefaultFilter,
                                                           btBroadphaseProxy::AllFilter, &dispatcher[side]));
    }
    return static_cast<int>(proxies[0].size()) - 1;
  }
  btDbvtBroadphase& broadphase(int side) { return side == 0 ? ours : theirs; }
  void move(int index, const btVector3& by) {
    for (int side = 0; side < 2; ++side) {
      btBroadphaseProxy* p = proxies[side][static_cast<std::size_t>(index)];
      broadphase(side).setAabb(p, p->m_aabbMin + by, p->m_aabbMax + by, &dispatcher[side]);
    }
  }
  /// One step: the moving boxes creep and now and then jump; a resting box is moved now and then,
  /// after the resting tree has stood still long enough for its grid to be read.
  void step(int n) {
    for (std::size_t i = 0; i < moving.size(); ++i) {
      const bool jump = (n + static_cast<int>(i)) % 37 == 0;
      move(moving[i], jump ? btVector3(9, 0, -7) : btVector3(0.4, 0, 0.15 * ((n / 50) % 2 ? -1 : 1)));
    }
    if (n % 151 == 150) move(n % 600, btVector3(0, 0, 3));
    for (int side = 0; side < 2; ++side) broadphase(side).calculateOverlappingPairs(&dispatcher[side]);
  }
  std::vector<std::pair<int, int>> pairsOf(int side) {
    std::vector<std::pair<int, int>> out;
    const btBroadphasePairArray& pairs = broadphase(side).getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
      out.emplace_back(pairs[i].m_pProxy0->m_uniqueId, pairs[i].m_pProxy1->m_uniqueId);
    return out;
  }

  std::mt19937 random{1224};
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher[2]{btCollisionDispatcher(&config), btCollisionDispatcher(&config)};
  LookAheadBroadphase ours;
  btDbvtBroadphase theirs;
  std::vector<std::unique_ptr<btCollisionObject>> objects[2];
  std::vector<btBroadphaseProxy*> proxies[2];
  std::vector<int> moving;
};

TEST_F(PairSearchTest, BoxesPlacedInTheTreeMakeBulletsPairsInBulletsOrder) {
  bool usedCells = false;
  for (int n = 0; n < 900; ++n) {
    step(n);
    usedCells = usedCells || ours.staticCellsInUse();
    ASSERT_EQ(pairsOf(0), pairsOf(1)) << "step " << n;
    ASSERT_EQ(ours.m_newpairs, theirs.m_newpairs) << "step " << n;
  }
  EXPECT_TRUE(usedCells);
  EXPECT_GT(pairsOf(0).size(), 30u);
}

TEST(StaticCells, ATreeOfOneLeafOrNoneAnswersEveryQuery) {
  btDbvt tree;
  StaticCells cells;
  cells.build(tree);
  int seen = 0;
  EXPECT_TRUE(
      cells.query(btDbvtVolume::FromMM(btVector3(0, 0, 0), btVector3(1, 1, 1)), [&](const btDbvtNode*) { ++seen; }));
  int data = 0;
  tree.insert(btDbvtVolume::FromMM(btVector3(-1, 0, -1), btVector3(1, 1, 1)), &data);
  cells.build(tree);
  EXPECT_TRUE(cells.query(btDbvtVolume::FromMM(btVector3(0.5, 0.5, 0.5), btVector3(2, 2, 2)),
                          [&](const btDbvtNode* leaf) { seen += leaf->data == &data ? 1 : 100; }));
  EXPECT_TRUE(cells.query(btDbvtVolume::FromMM(btVector3(1.5, 0, 0), btVector3(2, 2, 2)),
                          [&](const btDbvtNode*) { seen += 100; }));
  EXPECT_EQ(seen, 1);
}

}  // namespace
}  // namespace hauler::test
