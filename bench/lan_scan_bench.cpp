// The LAN receive scan over large buffers of mixed messages (every session message of each
// direction, stray bytes between some): bytes scanned a second, as a client reads the host and as
// the host reads its clients, in one receive and in 1460-byte receives joined by the
// connection's tail. The goal is 50 MB/s or more.
#include <benchmark/benchmark.h>

#include <span>
#include <variant>

#include "game/lan/receive_scan.h"
#include "game/lan/session_messages.h"

namespace {

using engine::net::ByteWriter;
using engine::net::Bytes;
using namespace quorvel::lan;

// About 4 MB of what one side sends, `write(w, i)` writing the i-th group of messages, with two
// stray bytes after every fifth group.
template <class Write>
Bytes fourMegabytes(Write write) {
  ByteWriter w;
  for (int i = 0; w.size() < 4 * 1024 * 1024; ++i) {
    write(w, i);
    if (i % 5 == 0) {
      w.u8(7);
      w.u8(200);
    }
  }
  return w.bytes();
}

const Bytes& hostMessages() {
  static const Bytes bytes = fourMegabytes([](ByteWriter& w, int i) {
    static const PlayerList list{7, {{-1, OsCode::Linux, "Host", 0}, {1, OsCode::Windows, "Kit", 3}, {2, OsCode::Android, "Zoë", 12}}, 1};
    static const PartySetup setup{"Minigames", 5, {"TheBoulder", "ShyFloor", "Coloryze", "GemFinders"}};
    writeMessage(w, ScoreTimer{static_cast<float>(150 - i % 150)});
    writeMessage(w, list);
    writeMessage(w, ChangeRoom{"Room_Multiplayer_Minigames_ScoreTable"});
    writeMessage(w, Scores{{1, 2, 3, 4, 0, 0, 0, 0}, 3, 2});
    writeMessage(w, setup);
  });
  return bytes;
}

const Bytes& clientMessages() {
  static const Bytes bytes = fourMegabytes([](ByteWriter& w, int i) {
    for (int k = 0; k < 8; ++k) writeMessage(w, Inputs{.left = (i + k) % 2 == 0, .jump = k == 0, .jumpHold = k < 3});
    writeMessage(w, Join{OsCode::Linux, "Player" + std::to_string(i % 8), static_cast<std::uint8_t>(i % 29), 4800});
  });
  return bytes;
}

template <class Read>
void scanWhole(benchmark::State& state, const Bytes& bytes, Read read) {
  std::size_t applied = 0;
  for (auto _ : state) {
    scanReceive(bytes, PacketMarker, read, [&](auto m) { applied += m.index(); });
    benchmark::DoNotOptimize(applied);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_ScanFromHost(benchmark::State& state) { scanWhole(state, hostMessages(), readHostMessage); }
BENCHMARK(BM_ScanFromHost)->Unit(benchmark::kMillisecond);

void BM_ScanFromClient(benchmark::State& state) { scanWhole(state, clientMessages(), readClientMessage); }
BENCHMARK(BM_ScanFromClient)->Unit(benchmark::kMillisecond);

// TCP segments of a typical size, each a receive, the cut messages joined by the tail.
void BM_ScanStreamInSegments(benchmark::State& state) {
  const std::span<const std::uint8_t> bytes = hostMessages();
  constexpr std::size_t kSegment = 1460;
  std::size_t applied = 0;
  for (auto _ : state) {
    StreamTail tail;
    for (std::size_t at = 0; at < bytes.size(); at += kSegment)
      scanStream(tail, bytes.subspan(at, std::min(kSegment, bytes.size() - at)), PacketMarker, readHostMessage,
                 [&](HostMessage m) { applied += m.index(); });
    benchmark::DoNotOptimize(applied);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ScanStreamInSegments)->Unit(benchmark::kMillisecond);

}  // namespace
