// The baked navigation mesh beside a level: used when fresh (with the same answers as a mesh built
// from the level), and rebuilt, with one message naming the file and why, when missing, stale or
// damaged. The level is a copy of the small physics level in a folder of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/nav/BakedNavMesh.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "tests/engine/physics/PhysicsLevel.h"

namespace nl::test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

uint64_t U64At(const std::string& bytes, size_t at) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return v;
}

// Points in both rooms, on the stairs, upstairs and in the yard.
const std::vector<Vec3> kPoints = {{-4, 0, -2}, {-3, 0, 1}, {3, 0, -2}, {4, 0.8f, 0}, {1.5f, 3, 3},
                                   {4, 3, 3},   {-18, 0, -6}, {-10, 0, 5}, {20, 0, 20}};

class BakedNavMeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("nl_baked_nav_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    original_ = ReadAll("tests/fixtures/physics/rooms.json");
    ASSERT_FALSE(original_.empty());
    WriteAll(Level(), original_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Level() const { return (dir_ / "rooms.json").string(); }
  std::string Baked() const { return (dir_ / "rooms.navmesh").string(); }

  // Loads the level; `err` gets what it wrote on stderr.
  std::unique_ptr<PhysicsLevel> Load(std::string& err) {
    ::testing::internal::CaptureStderr();
    auto level = std::make_unique<PhysicsLevel>(Level());
    err = ::testing::internal::GetCapturedStderr();
    return level;
  }

  // Bakes the level as it is now beside it.
  void Bake() {
    std::string err;
    auto level = Load(err);
    ASSERT_EQ(level->Nav().MeshSource(), NavMesh::Source::Built);
    ASSERT_EQ(level->Nav().SaveBaked(Baked()), std::nullopt);
  }

  fs::path dir_;
  std::string original_;
};

// The same queries on two meshes give the same answers, to the bit.
void ExpectSameAnswers(const NavMesh& a, const NavMesh& b) {
  for (const Vec3& from : kPoints) {
    auto sa = a.SamplePosition(from, 1.0f), sb = b.SamplePosition(from, 1.0f);
    ASSERT_EQ(sa.has_value(), sb.has_value());
    if (sa) {
      EXPECT_TRUE(sa->x == sb->x && sa->y == sb->y && sa->z == sb->z);
    }
    for (const Vec3& to : kPoints) {
      NavMeshPath pa, pb;
      EXPECT_EQ(a.CalculatePath(from, to, pa), b.CalculatePath(from, to, pb));
      EXPECT_EQ(pa.status, pb.status);
      ASSERT_EQ(pa.corners.size(), pb.corners.size());
      for (size_t i = 0; i < pa.corners.size(); ++i)
        EXPECT_TRUE(pa.corners[i].x == pb.corners[i].x && pa.corners[i].y == pb.corners[i].y &&
                    pa.corners[i].z == pb.corners[i].z)
            << "corner " << i << " of the path from " << from.x << "," << from.z << " to " << to.x << "," << to.z;
    }
  }
}

TEST_F(BakedNavMeshTest, AFreshFileIsLoadedAndAnswersAsTheBuiltMeshDoes) {
  std::string err;
  auto built = Load(err);
  // No file yet: built, and said once.
  EXPECT_EQ(built->Nav().MeshSource(), NavMesh::Source::Built);
  EXPECT_EQ(built->Nav().BakedFileProblem(), "missing");
  EXPECT_EQ(err, "navigation mesh: " + Baked() + ": missing; built from the level instead\n");
  ASSERT_EQ(built->Nav().SaveBaked(Baked()), std::nullopt);
  EXPECT_FALSE(fs::exists(Baked() + ".part"));

  auto baked = Load(err);
  NavMesh& nav = baked->Nav();
  EXPECT_EQ(nav.MeshSource(), NavMesh::Source::Baked);
  EXPECT_EQ(nav.BakedFileProblem(), "");
  EXPECT_EQ(err, "");
  EXPECT_EQ(nav.PolygonCount(), built->Nav().PolygonCount());
  ExpectSameAnswers(built->Nav(), nav);

  // The agent enabled during the load stands on the loaded mesh and walks it.
  auto& agent = baked->Get<NavMeshAgent>("Enemy");
  EXPECT_TRUE(agent.IsOnNavMesh());
  ASSERT_TRUE(agent.SetDestination({1.5f, 3, 3}));
  baked->Steps(5);
  EXPECT_GT(agent.Velocity().Length(), 0.1f);

  // Saving the loaded mesh gives back the same file.
  const std::string first = ReadAll(Baked());
  ASSERT_EQ(nav.SaveBaked(Baked()), std::nullopt);
  EXPECT_EQ(ReadAll(Baked()), first);
}

TEST_F(BakedNavMeshTest, AStaleFileIsRebuiltFromTheLevel) {
  Bake();
  struct Case {
    const char* what;
    const char* from;
    const char* to;
  };
  const Case cases[] = {
      {"a wall moved", "\"name\": \"DividerSouth\", \"position\": [0, 1.4, -2.25]",
       "\"name\": \"DividerSouth\", \"position\": [0.5, 1.4, -2.25]"},
      {"an agent setting", "\"NavMeshSettings\": {}", "\"NavMeshSettings\": {\"agentRadius\": 0.35}"},
      {"a query setting", "\"NavMeshSettings\": {}", "\"NavMeshSettings\": {\"queryExtents\": [0.5, 1.5, 0.5]}"},
      {"an obstacle made walkable", "\"size\": [0.2, 6, 6.7], \"navArea\": \"obstacle\"",
       "\"size\": [0.2, 6, 6.7], \"navArea\": \"walkable\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = original_;
    const size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::strlen(c.from), c.to);
    WriteAll(Level(), text);
    std::string err;
    auto level = Load(err);
    EXPECT_EQ(level->Nav().MeshSource(), NavMesh::Source::Built);
    EXPECT_EQ(level->Nav().BakedFileProblem(), "stale (baked from other geometry or navigation settings)");
    EXPECT_EQ(err, "navigation mesh: " + Baked() + ": " + level->Nav().BakedFileProblem() +
                       "; built from the level instead\n");
    EXPECT_TRUE(level->Nav().IsBuilt());
  }
  // Back as it was baked: the file is fresh again.
  WriteAll(Level(), original_);
  std::string err;
  EXPECT_EQ(Load(err)->Nav().MeshSource(), NavMesh::Source::Baked);
}

TEST_F(BakedNavMeshTest, ADamagedFileIsRebuiltWithOneMessageSayingWhy) {
  Bake();
  const std::string good = ReadAll(Baked());
  ASSERT_GT(good.size(), kBakedNavHeaderSize + 100);
  const uint64_t inputHash = U64At(good, 16);
  const std::string tile = good.substr(kBakedNavHeaderSize);
  // A file whose header is right for `payload`: only Detour can refuse it.
  auto rewrapped = [&](std::string payload) {
    return EncodeBakedNav(inputHash, std::vector<unsigned char>(payload.begin(), payload.end()));
  };
  auto poked = [](std::string s, size_t at, char v) {
    s[at] = v;
    return s;
  };
  struct Case {
    const char* what;
    std::string bytes;
    const char* why;  // the start of the reason
  };
  std::string badCounts = tile;
  int polys;
  std::memcpy(&polys, badCounts.data() + 24, 4);  // dtMeshHeader::polyCount
  polys += 1000;
  std::memcpy(badCounts.data() + 24, &polys, 4);
  const Case cases[] = {
      {"empty", "", "too short (0 bytes"},
      {"cut inside the header", good.substr(0, 20), "too short (20 bytes"},
      {"another file's first bytes", poked(good, 0, 'X'), "not a baked navigation mesh"},
      {"a newer format", poked(good, 8, 2), "format version 2, expected 1"},
      {"cut inside the mesh", good.substr(0, good.size() - 7), "damaged (the header promises"},
      {"bytes after the mesh", good + "xyz", "damaged (the header promises"},
      {"a byte of the mesh changed", poked(good, good.size() / 2, static_cast<char>(good[good.size() / 2] ^ 0x10)),
       "damaged (its mesh does not match the checksum"},
      {"the mesh's hash changed", poked(good, 30, static_cast<char>(good[30] ^ 1)),
       "damaged (its mesh does not match the checksum"},
      {"not Detour's data", rewrapped(poked(tile, 0, 'Q')), "the navigation library refused the mesh"},
      {"another Detour version", rewrapped(poked(tile, 4, 99)), "the navigation library refused the mesh"},
      {"counts beyond the data", rewrapped(badCounts), "the navigation library refused the mesh (its counts"},
      {"too short for Detour", rewrapped(tile.substr(0, 16)), "the navigation library refused the mesh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(Baked(), c.bytes);
    std::string err;
    auto level = Load(err);
    NavMesh& nav = level->Nav();
    EXPECT_EQ(nav.MeshSource(), NavMesh::Source::Built);
    EXPECT_EQ(nav.BakedFileProblem().rfind(c.why, 0), 0u) << nav.BakedFileProblem();
    EXPECT_EQ(err, "navigation mesh: " + Baked() + ": " + nav.BakedFileProblem() + "; built from the level instead\n");
    NavMeshPath path;
    EXPECT_TRUE(nav.CalculatePath({-4, 0, -2}, {1.5f, 3, 3}, path));
    EXPECT_EQ(path.status, NavMeshPath::Status::Complete);
  }
  // A folder where the file should be.
  fs::remove(Baked());
  fs::create_directory(Baked());
  std::string err;
  auto level = Load(err);
  EXPECT_EQ(level->Nav().BakedFileProblem(), "not a file");
  EXPECT_EQ(level->Nav().MeshSource(), NavMesh::Source::Built);
}

TEST_F(BakedNavMeshTest, SavingNeedsAMeshAndAWritableFolder) {
  std::string err;
  auto level = Load(err);
  EXPECT_NE(level->Nav().SaveBaked((dir_ / "no" / "such" / "folder.navmesh").string()), std::nullopt);
  // A level with nothing walkable has no mesh to save, and no baked file to look for.
  WriteAll(Level(), R"({"objects": [{"name": "Lonely"}]})");
  auto empty = Load(err);
  EXPECT_EQ(err.find(Baked()), std::string::npos) << err;
  EXPECT_EQ(empty->Nav().MeshSource(), NavMesh::Source::None);
  auto error = empty->Nav().SaveBaked(Baked());
  ASSERT_NE(error, std::nullopt);
  EXPECT_NE(error->find("no navigation mesh"), std::string::npos) << *error;
  EXPECT_FALSE(fs::exists(Baked()));
}

}  // namespace
}  // namespace nl::test
