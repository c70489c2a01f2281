// The placement of tiles checked against Tiled itself: Tiled renders a map of turned, mirrored
// and stretched tiles, and every instance the loader makes must cover the same pixels with the
// same parts of its sprite.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/mathutil.h"
#include "engine/rooms/rooms.h"
#include "support/temp_dir.h"
#include "support/test_world.h"
#include "support/tiled_cli.h"

namespace {

// Has Tiled's own rasterizer and the engine's room loader work from one generated map and compares
// the results. The map is JSON text holding eight flipped tile cells and nine turned or stretched
// tile objects, all showing one tile with four coloured quarters. Tiled draws it to a PPM that is
// read back as pixels, while the loader turns it into placed instances. For each instance the test
// computes where the centre of every quarter should fall and expects that quarter's colour in
// Tiled's picture.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

// The tile: four 16 px quarters of distinct colours, so a turn or a mirror shows.
const Rgb kQuarter[2][2] = {{{0, 255, 0}, {0, 0, 255}}, {{255, 255, 0}, {255, 0, 0}}};  // [row][col]

// Binary PPM is a text header followed at once by raw RGB bytes, row by row from the top. Dividing
// by 16 picks the quarter: pixel x=20, y=5 takes kQuarter[0][1], the blue one.
std::string quarterTilePpm() {
  std::string s = "P6\n32 32\n255\n";
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const Rgb& c = kQuarter[y / 16][x / 16];
      s += static_cast<char>(c.r);
      s += static_cast<char>(c.g);
      s += static_cast<char>(c.b);
    }
  return s;
}

struct Image {
  int w = 0, h = 0;
  std::string px;
  // Outside the picture the result is -1 in every channel, which equals no quarter colour, so a
  // misplaced instance fails the comparison instead of reading past the buffer. The unsigned cast
  // matters because a signed char would turn 255 into -1.
  Rgb at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return {-1, -1, -1};
    auto* p = reinterpret_cast<const unsigned char*>(px.data()) + (static_cast<std::size_t>(y) * w + x) * 3;
    return {p[0], p[1], p[2]};
  }
};

bool readPpm(const std::string& path, Image& img) {
  std::ifstream f(path, std::ios::binary);
  std::string magic;
  int maxv = 0;
  if (!(f >> magic >> img.w >> img.h >> maxv) || magic != "P6" || maxv != 255) return false;
  // Extraction stops right after the 255. Exactly one whitespace byte must be dropped here, since
  // skipping more could swallow pixel bytes that happen to look like whitespace.
  f.get();
  img.px.resize(static_cast<std::size_t>(img.w) * img.h * 3);
  return static_cast<bool>(f.read(img.px.data(), static_cast<std::streamsize>(img.px.size())));
}

// One empty kind for each object alignment, so an instance's kind tells which sprite origin to
// expect.
struct Plain : engine::Instance {};
struct Centred : engine::Instance {};
struct Corner : engine::Instance {};

TEST(TiledRender, InstancesCoverWhatTiledDraws) {
  QUORVEL_NEED_TOOLS("tmxrasterizer");
  // Tiled keeps the horizontal, vertical and diagonal flips in the top bits of a gid. The values
  // are 64-bit because the highest one does not fit a signed 32-bit int.
  constexpr long long H = 0x80000000LL, V = 0x40000000LL, D = 0x20000000LL;
  testing_support::TempDir dir;
  dir.write("quarters.ppm", quarterTilePpm());
  // Each tileset has a single tile, so its gid is just firstgid, and the tile's type names the
  // kind.
  auto tileset = [](int firstgid, const char* kind, const char* align) {
    return "{\"firstgid\":" + std::to_string(firstgid) + ",\"name\":\"" + kind +
           "\",\"tilewidth\":32,\"tileheight\":32,\"tilecount\":1,\"columns\":1,\"image\":\"quarters.ppm\","
           "\"imagewidth\":32,\"imageheight\":32,\"margin\":0,\"spacing\":0,\"objectalignment\":\"" +
           align + "\",\"tiles\":[{\"id\":0,\"type\":\"" + kind + "\"}]}";
  };
  // A row of turned tiles in a tile layer (every flip combination), then tile objects.
  std::vector<long long> cells(20 * 20, 0);
  const long long flips[] = {0, H, V, H | V, D, D | H, D | V, D | H | V};
  // Fills row 1 at columns 1, 3 and so on to 15, leaving a gap between neighbours. For i=5 the
  // index is 31, column 11, with gid 2 turned by D | H.
  for (int i = 0; i < 8; ++i) cells[static_cast<std::size_t>(20 + 1 + i * 2)] = (i % 2 ? 2 : 1) + flips[i];
  std::string data;
  for (long long c : cells) data += (data.empty() ? "" : ",") + std::to_string(c);
  struct Obj {
    long long gid;
    double x, y, w, h, rot;
  };
  // In Tiled, x and y give the alignment point and rotation runs clockwise in degrees. The fifth
  // entry is aligned bottom right, so it covers x 36 to 100 and y 336 to 360.
  const std::vector<Obj> objs = {
      {1, 60, 200, 32, 32, 30},          {1 + H, 200, 200, 48, 32, 135},  {2, 340, 180, 32, 32, -60},
      {2 + V, 480, 200, 32, 48, 200},    {3, 100, 360, 64, 24, 0},        {3 + H + V, 260, 360, 32, 32, 90},
      {1 + V, 420, 380, 40, 40, -135},   {3 + H, 560, 360, 24, 40, 17.5}, {2 + H + V, 120, 520, 56, 28, 270},
  };
  std::string objects;
  int id = 1;
  for (const Obj& o : objs) {
    std::ostringstream s;
    s << (objects.empty() ? "" : ",") << "{\"id\":" << id++ << ",\"gid\":" << o.gid << ",\"x\":" << o.x
      << ",\"y\":" << o.y << ",\"width\":" << o.w << ",\"height\":" << o.h << ",\"rotation\":" << o.rot
      << ",\"name\":\"\",\"type\":\"\",\"visible\":true}";
    objects += s.str();
  }
  std::string map = R"({"type":"map","version":"1.8","orientation":"orthogonal","renderorder":"right-down",
    "width":20,"height":20,"tilewidth":32,"tileheight":32,"infinite":false,"nextlayerid":3,"nextobjectid":20,
    "backgroundcolor":"#000000","tilesets":[)" +
                    tileset(1, "Plain", "unspecified") + "," + tileset(2, "Centred", "center") + "," +
                    tileset(3, "Corner", "bottomright") +
                    R"(],"layers":[{"type":"tilelayer","id":1,"name":"T","width":20,"height":20,"x":0,"y":0,
    "opacity":1,"visible":true,"data":[)" +
                    data + R"(]},{"type":"objectgroup","id":2,"name":"O","x":0,"y":0,"opacity":1,"visible":true,
    "draworder":"index","objects":[)" +
                    objects + "]}]}";
  std::string mapPath = dir.write("Room_Render.tmj", map);

  testing_support::TiledCli tiled;
  // Smoothing would blend colours along turned and stretched edges, and the comparison below is
  // exact.
  ASSERT_TRUE(tiled.run("tmxrasterizer", "--no-smoothing " + testing_support::shellQuoted(mapPath) + " " +
                                             testing_support::shellQuoted(dir.path() + "/out.ppm")))
      << tiled.output();
  Image img;
  ASSERT_TRUE(readPpm(dir.path() + "/out.ppm", img));
  // 20 tiles of 32 px: the picture is at scale 1, so room coordinates can be used directly as
  // pixel coordinates.
  ASSERT_EQ(img.w, 640);

  testing_support::TestWorld w;
  w.kinds().add<Plain>("Plain");
  w.kinds().add<Centred>("Centred");
  w.kinds().add<Corner>("Corner");
  engine::rooms::RoomLoad load = engine::rooms::loadRoomFile(mapPath, w.kinds(), w.log());
  ASSERT_TRUE(load.room);
  ASSERT_EQ(load.room->instances.size(), 8u + objs.size());
  // Where each kind's sprite has its origin (the tile's alignment).
  const std::map<std::string, std::pair<double, double>> origin = {
      {"Plain", {0, 0}}, {"Centred", {16, 16}}, {"Corner", {32, 32}}};
  for (const engine::PlacedInstance& p : load.room->instances) {
    SCOPED_TRACE(p.label);
    auto [ox, oy] = origin.at(p.kind);
    const double a = p.angle.value_or(0), sx = p.xscale.value_or(1), sy = p.yscale.value_or(1);
    for (int qy = 0; qy < 2; ++qy)
      for (int qx = 0; qx < 2; ++qx) {
        // The quarter's centre in the sprite, scaled and turned about the origin as the game draws it.
        double u = sx * (8 + 16 * qx - ox), v = sy * (8 + 16 * qy - oy);
        // Angles run counterclockwise while y points down: at 90 degrees a positive u moves the
        // point up. That is the opposite sense to Tiled's rotation.
        double px = p.x + u * engine::dcos(a) + v * engine::dsin(a);
        double py = p.y - u * engine::dsin(a) + v * engine::dcos(a);
        // Floor rather than a plain cast, which would pull -0.5 to pixel 0 and back inside the
        // picture.
        Rgb got = img.at(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py)));
        EXPECT_EQ(got, kQuarter[qy][qx]) << "quarter " << qx << "," << qy << " at " << px << "," << py;
      }
  }
}

}  // namespace
