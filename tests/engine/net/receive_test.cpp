/*
 * Checks that network bytes posted from outside a frame reach onAsync in the next step, ahead of
 * the begin step, and that a byte reader gets them back unchanged. Receiver records what arrives
 * and in which order. ReceiveWorld starts a room holding one Receiver, so a test posts, steps the
 * world and then compares the records.
 */
#include "engine/net/receive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_world.h"

using engine::AsyncEvent;
using engine::net::Bytes;
using testing_support::RoomBuilder;
using testing_support::TestWorld;

namespace {

// Notes each receive it gets and each begin step, in the order they come.
struct Receiver : engine::Instance {
  struct Got {
    std::uint64_t frame;
    int connection;
    Bytes bytes;
  };
  std::vector<Got> got;
  std::vector<std::string> order;
  void onAsync(const AsyncEvent& e) override {
    if (!engine::net::isReceive(e)) {
      order.push_back("other");
      return;
    }
    // The frame is read at delivery, so the test can later compare it with the world's count after
    // step() has returned.
    got.push_back({world().frameCount(), e.connection, e.bytes});
    order.push_back("receive " + std::to_string(e.connection));
  }
  void onBeginStep() override { order.push_back("begin"); }
};

struct ReceiveWorld : TestWorld {
  Receiver* receiver = nullptr;
  ReceiveWorld() {
    kinds().add<Receiver>("Receiver");
    RoomBuilder("Room_A").place("Receiver", 0, 0).addTo(*this);
    start();
    receiver = first<Receiver>();
  }
};

TEST(NetworkReceive, BytesReachTheHandlerWithTheirConnectionBeforeTheBeginStep) {
  ReceiveWorld w;
  ASSERT_NE(w.receiver, nullptr);
  // Bytes a value map could not keep: NULs, the marker, bytes above 127.
  const Bytes fromSeven = {133, 0, 0, 'A', 0, 255};
  const Bytes fromTwo = {133, 1, 200};
  engine::net::postReceived(w, 7, fromSeven);
  engine::net::postReceived(w, 2, fromTwo);
  // An event of another type, posted last, shows that receives and other answers are handed over
  // in the order they were posted.
  w.postAsync(AsyncEvent{"social", {}});
  EXPECT_TRUE(w.receiver->got.empty()) << "nothing is delivered outside a frame";
  w.step();
  ASSERT_EQ(w.receiver->got.size(), 2u);
  EXPECT_EQ(w.receiver->got[0].connection, 7);
  EXPECT_EQ(w.receiver->got[0].bytes, fromSeven);
  EXPECT_EQ(w.receiver->got[1].connection, 2);
  EXPECT_EQ(w.receiver->got[1].bytes, fromTwo);
  EXPECT_EQ(w.receiver->got[0].frame, w.frameCount()) << "in the frame that follows the receive";
  EXPECT_EQ(w.receiver->order, (std::vector<std::string>{"receive 7", "receive 2", "other", "begin"}));
  w.step();
  EXPECT_EQ(w.receiver->got.size(), 2u) << "each receive is delivered once";
}

TEST(NetworkReceive, AReceiveIsReadWithAByteReaderAndOtherAnswersCarryNoBytes) {
  // The first three bytes are read one at a time. str() then takes 'P' and '1' up to the zero and
  // must consume that zero as well, or atEnd() would be false.
  const AsyncEvent e = engine::net::receivedEvent(3, Bytes{133, 0, 5, 'P', '1', 0});
  EXPECT_TRUE(engine::net::isReceive(e));
  EXPECT_EQ(e.type, "network");
  EXPECT_EQ(e.data.stringOr("type", ""), "data");
  engine::net::ByteReader r = engine::net::readerOf(e);
  EXPECT_EQ(r.u8(), 133);
  EXPECT_EQ(r.u8(), 0);
  EXPECT_EQ(r.u8(), 5);
  EXPECT_EQ(r.str(), "P1");
  EXPECT_TRUE(r.atEnd());

  const AsyncEvent service{"dialog", {}};
  EXPECT_FALSE(engine::net::isReceive(service));
  EXPECT_EQ(service.connection, -1);
  EXPECT_TRUE(service.bytes.empty());
}

}  // namespace
