// The client reading answers exactly as terminals sent them: a loopback peer
// replays captured frames, cut into the pieces the captures show, for the
// request they answered, and acknowledges every other request.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "HexBytes.h"
#include "TcpLink.h"
#include "ZkRecords.h"
#include "ZkSession.h"

using namespace marvek::zkem;
using marvek::zkem::testing::HexBytes;

namespace {

// A punch-table read from a black-and-white terminal (the request carried
// reply number 2): announcement of 124 bytes in frames of 1008, one data
// frame, the acknowledgement; the terminal sent all three in one piece.
const char* const kShortTableRead[] = {
    "5050827d10000000dc05158aa06b02007c000000f0030000"
    "5050827d84000000dd059426000002007800000040d835802f330100d5dc0100df230100c9010200cb140100d1260200e5090100"
    "4b4d0200c3fe0000b173020085f100006d99020047e4000029bf020061d90000a3e5020019d10000c70c030001cc00005f2c0300"
    "d802000018000000160000000a0000009a19000001340300f00200004800000000280300"
    "5050827d08000000d007b1f77c000200",
};

// A single-template read from a colour terminal (reply number 0x35): a
// template of 1010 bytes and its flag announced as 1011 bytes, a data frame of
// 1008 bytes that arrived in six pieces, then a data frame of 3 bytes. The
// acknowledgement that closes it is ours; the capture does not show it.
const char* const kSingleTemplateRead[] = {
    "5050827d10000000dc053b59d0983500f3030000f0030000",
    "5050827df8030000dd056855000035004ab153533231000003f2f10408050709ced000001bf36901000000831f256cf23e00740f4c"
    "008900f2f879005500fe0fe3005bf2d30a60005c00a00f32f26600580a2700ad00e3fd98007500800f000082f21a0f6800830030"
    "0e5bf28d00570930004b00dafd4c009a00dd090900a8f2270f8600ad008a0b1ff2b000480f4400730040fc5400b800430f4400c6"
    "f2370ab100ca00f30ecbf2cb002f0f4a001300c7fdaa00e400b50c4300e6f2b706bf00ea00f90668f2f2002e0dad003000b7f7cf"
    "00f600350cbe0008f31f0dd0000c017101cbf20f019c01",
    "5e00d4012dfdda001301a408e00019f3400c12002201fc0c4ff2570193096d0092018dfc3c7a62107e85688f818ff39a358ef99a"
    "cb0fee06d47da2e2116a7c77f102a57bd1890a6a598b5ee2db0a0f64a384b28da105f29ca7eff9a137194560847d1565aa827ffc"
    "69705ffa8189f19f1f9ca10abbf2160f791a6e0dd8af0f723e062b6e84000a997780c100f6684b8016188780d7f44d0a",
    "5083790fd0fa1a089ef44b807572db9b0900d9795083397a8780ca0161091489ae7b7c134278a6004c00b68bcf80e9f98982509a"
    "0e01dbf02e6a441a21138a70ddeaf1f9b16a8f1025f2ceef74f369094b70b2fb3a176bb339f9860f6459f304bb679757b3fca891"
    "ba733c4c6444c72032f303131c9705004b3079bc0600a03a89c405fdc03205004b456254c6006fb276c20a00a94343c2fc307795"
    "05001b4f862804f27d51faff31c2cd007fa50141c12f1800085a9431c181c4fe83c10674c33275300600245c89fcc0ad07005b5c"
    "6b88040503a96267c1830700e9695d30c1c2510a0031ae57",
    "5fa47a04007c7574510f039e80f0fd3bfefe9d55c3fa01c7841746ff06fa1ff2ee8ea07e787e0689c133c1c3c0c2ffc004c1fcae"
    "07005990578c040d03dc9350c0c4376a3a8623f2f29ea2c17c67b0928330726b6a83ff08c582afa8c5c3c3c1c3fec300895f0efd"
    "fd2809000bae21be5afd0c001cb68c59c20dc3fefda205004fb8150cfbc1030089bbffc30ef245bc467bc07404c288fd",
    "0155bd46786445c3c130c0040091c52938c320f305c8a4c1ff7b05c08a63c3c2c1c2c3c13ac1c132c1ffc2c0c0c205c3c3360500"
    "84c9306ec100b13f352c0700cacdf56b72f611f61a2d1605d5ef41a4fec0f818004c17c63e0dfef9c0fdfffe3b3649a0fac00c00"
    "4ada856a6464c20b006cf83145c1c032c23d04109804d57617e28f07a0fe3bff3bfbfe0afc2ac0fdc138c01095f91bc543281101"
    "cbb0c19758fe9282c3c26270737997c1c0c2c0c204c70be27f0f2084c5fc070913ad1731c2c1c37b0125130c1ba958c049ff4e9b"
    "c6529262c1c290c2076ac2ed11e718a9554b068bc730b196",
    "c2c1c2c1077dfc830210074929c1c910c5af81c0c1ffc2fe",
    "5050827d0b000000dd054ba201003500a05701"
    "5050827d08000000d007f9f701003500",
};

// The frames in a stream of pieces; false when one is cut short or fails its checksum.
bool FramesAreWhole(const std::vector<Bytes>& pieces, int* count) {
  Bytes stream;
  for (const auto& piece : pieces) stream.insert(stream.end(), piece.begin(), piece.end());
  *count = 0;
  for (std::size_t at = 0; at < stream.size(); ++(*count)) {
    const auto length = stream.size() - at >= kFramePrefixSize ? FramePayloadLength(&stream[at]) : std::nullopt;
    if (!length || stream.size() - at - kFramePrefixSize < *length) return false;
    const auto begin = stream.begin() + static_cast<std::ptrdiff_t>(at + kFramePrefixSize);
    bool ok = false;
    if (!DecodePacket(Bytes(begin, begin + *length), &ok) || !ok) return false;
    at += kFramePrefixSize + *length;
  }
  return true;
}

// Answers the request with `reply` by writing the pieces one by one, each
// after a pause so that it reaches the client as a read of its own.
class ReplayingPeer {
public:
  ReplayingPeer(std::uint16_t reply, std::vector<Bytes> pieces) : reply_(reply), pieces_(std::move(pieces)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 || ::listen(listener_, 1) != 0)
      throw std::runtime_error("cannot listen on loopback");
    socklen_t length = sizeof local;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&local), &length);
    port_ = ntohs(local.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~ReplayingPeer() {
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
  }
  int Port() const { return port_; }

private:
  void Serve() {
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    TcpLink link(fd);
    for (int handled = 0; handled < 200; ++handled) {
      const auto request = ReceivePacket(link, std::chrono::milliseconds(3000));
      if (!request || request->command == cmd::kExit) return;
      if (request->reply != reply_) {
        link.SendAll(EncodeFrame({cmd::kAckOk, 0x6ba0, request->reply, {}}));
        continue;
      }
      for (const auto& piece : pieces_) {
        link.SendAll(piece);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
  }

  std::uint16_t reply_;
  std::vector<Bytes> pieces_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

template <std::size_t N>
std::vector<Bytes> Pieces(const char* const (&hex)[N]) {
  std::vector<Bytes> pieces;
  for (const char* piece : hex) pieces.push_back(HexBytes(piece));
  return pieces;
}

// Opens a session to the peer and brings its reply counter to just below `reply`.
void OpenAt(ZkSession& session, int port, std::uint16_t reply) {
  ASSERT_EQ(session.Open("127.0.0.1", port, 0, {std::chrono::milliseconds(1000), std::chrono::milliseconds(3000)}),
            0);
  for (std::uint16_t sent = 1; sent < reply; ++sent) ASSERT_TRUE(session.Exchange(cmd::kGetTime));
}

}  // namespace

TEST(ZkemCaptures, TheCapturedFramesAreWhole) {
  int count = 0;
  EXPECT_TRUE(FramesAreWhole(Pieces(kShortTableRead), &count));
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(FramesAreWhole(Pieces(kSingleTemplateRead), &count));
  EXPECT_EQ(count, 4);
}

TEST(ZkemCaptures, SeveralFramesInOneRead) {
  ReplayingPeer peer(2, Pieces(kShortTableRead));
  ZkSession session;
  OpenAt(session, peer.Port(), 2);
  const auto answer = session.Exchange(cmd::kAttLogRrq);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->command, cmd::kData);
  ASSERT_EQ(answer->data.size(), 124u);
  // A table: its length, then 120 bytes of records.
  EXPECT_EQ(GetU32(answer->data.data()), 120u);
  EXPECT_TRUE(session.Exchange(cmd::kGetTime));  // the conversation goes on
}

TEST(ZkemCaptures, OneFrameOverSeveralReads) {
  ReplayingPeer peer(0x35, Pieces(kSingleTemplateRead));
  ZkSession session;
  OpenAt(session, peer.Port(), 0x35);
  const auto answer = session.Exchange(cmd::kGetUserTemp, {14, 0, 1});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->command, cmd::kData);
  ASSERT_EQ(answer->data.size(), 1011u);
  const auto entry = DecodeSingleTemplate(answer->data);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->data.size(), 1010u);
  EXPECT_EQ(entry->flag, 1);
  // The template's own header, and the last bytes of the second data frame.
  EXPECT_EQ(Bytes(entry->data.begin() + 2, entry->data.begin() + 6), (Bytes{'S', 'S', '2', '1'}));
  EXPECT_EQ(Bytes(entry->data.end() - 2, entry->data.end()), (Bytes{0xa0, 0x57}));
  EXPECT_TRUE(session.Exchange(cmd::kGetTime));
}
