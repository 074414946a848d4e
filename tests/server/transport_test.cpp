// The server's network side: what it serves, and what a stranger's connections can make it do.
#include <thread>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/paths.h"
#include "engine/io/files.h"
#include "platform/local_accounts.h"
#include "server/server_test.h"
#include "support/descriptors.h"

namespace Tumbleroo::Server {
namespace {

using namespace testing;
using namespace std::chrono_literals;
using TransportTest = ServerTest;

TEST_F(TransportTest, ServesBundlesAndPicturesAndNothingElse) {
  const cs_version_c version = Send(cs_version_s());
  EXPECT_EQ(version.con_url, server->url() + "/game_server/");
  const std::string bundles = version.ab_down_url.substr(server->url().size());
  for (const char* name : {"Android", "db", "stage", "string"}) {
    EXPECT_TRUE(Get(bundles + name).body == Files::Read(Paths::DefaultData() / "AssetBundle" / name)) << name;
  }
  for (const LocalAccounts::Person& person : LocalAccounts::kPeople) {
    if (!person.picture.empty())
      EXPECT_THAT(Get(LocalAccounts::PictureUrl("", person.picture)).body, StartsWith("\x89PNG"));
  }
  EXPECT_EQ(Get(LocalAccounts::PictureUrl("", LocalAccounts::kOwnPicture)).status, 200);
  EXPECT_EQ(Get("/customer/en/help.html").status, 200);
  for (const char* path : {"/ab_down/..", "/ab_down/..%2Fversion_info.txt", "/ab_down/", "/pictures/nobody.png",
                           "/pictures/.png", "/customer/en/help.htm", "/customer/e-n/help.html", "/"}) {
    EXPECT_EQ(Get(path).status, 404) << path;
  }
  EXPECT_THROW(GameServer({.dataFolder = Paths::DefaultData(), .port = server->port()}), std::runtime_error);
  EXPECT_THROW(GameServer({.dataFolder = folder.path()}), std::runtime_error);
}

// A connection to the server that sends what it is given, and no more.
class RawConnection {
 public:
  /// A receive buffer of `receiveBuffer` bytes, when given, makes a reader that falls behind at once.
  explicit RawConnection(int port, int receiveBuffer = 0) {
    if (receiveBuffer > 0) setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
    Connect(port);
  }
  /// Not connected yet.
  RawConnection() { EXPECT_GE(socket_, 0); }
  ~RawConnection() { close(socket_); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  void Connect(int port) const {
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  }
  void Send(std::string_view bytes) const {
    EXPECT_EQ(send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL), bytes.size());
  }
  /// Sends as much of `bytes` as the connection takes without waiting.
  void Offer(std::string_view bytes) const {
    while (!bytes.empty()) {
      const ssize_t count = send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (count <= 0) return;
      bytes.remove_prefix(static_cast<size_t>(count));
    }
  }
  /// Whether the server hangs up within that time.
  bool IsClosedWithin(int milliseconds) const {
    pollfd polled{.fd = socket_, .events = POLLIN};
    char byte = 0;
    return poll(&polled, 1, milliseconds) == 1 && recv(socket_, &byte, 1, 0) <= 0;
  }
  /// Whether something comes within that time.
  bool HearsWithin(int milliseconds) const {
    pollfd polled{.fd = socket_, .events = POLLIN};
    return poll(&polled, 1, milliseconds) == 1;
  }
  /// Everything until the server hangs up, or as much as came when nothing more comes for that long.
  std::string Receive(int milliseconds = 5000) const {
    std::string received;
    std::array<char, 16384> chunk;
    while (HearsWithin(milliseconds)) {
      const ssize_t count = recv(socket_, chunk.data(), chunk.size(), 0);
      if (count <= 0) break;
      received.append(chunk.data(), static_cast<size_t>(count));
    }
    return received;
  }

 private:
  int socket_ = socket(AF_INET, SOCK_STREAM, 0);
};

TEST_F(TransportTest, SilentAndSlowConnectionsHoldUpNobodyAndAreCutOff) {
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 40; ++i) {
    held.push_back(std::make_unique<RawConnection>(server->port()));
    if (i % 4 == 0) held.back()->Send("POST /game_server/cs_lumio_login.php HTTP/1.1\r\nHo");
  }
  const Response login = Post(cs_lumio_login_s::kPageName, LoginForm(me).ToForm(), 1000);
  ASSERT_EQ(login.status, 200);
  EXPECT_EQ(ParseJson(login.body)["error"].AsInt(), 0);
  held.clear();

  server.emplace(ServerOptions{.dataFolder = Paths::DefaultData(), .headDeadline = 200ms});
  const RawConnection silent(server->port());
  const RawConnection slow(server->port());
  slow.Send("GET /pictures/");
  EXPECT_TRUE(silent.IsClosedWithin(5000));
  EXPECT_TRUE(slow.IsClosedWithin(5000));
}

TEST_F(TransportTest, AMalformedHeadOrAnOverlongFormIsToldSo) {
  const struct {
    std::string request;
    std::string_view status;
  } kCases[] = {
      {"NONSENSE\r\n\r\n", "HTTP/1.1 400"},
      {"GET /customer/en/help.html HTTP/1.1\r\nX-Long: " + std::string(9000, 'a') + "\r\n\r\n", "HTTP/1.1 400"},
      {"POST /game_server/cs_version.php HTTP/1.1\r\nContent-Length: x\r\n\r\n", "HTTP/1.1 400"},
      {"POST /game_server/cs_version.php HTTP/1.1\r\nContent-Length: 300000\r\n\r\n", "HTTP/1.1 413"},
  };
  for (const auto& [request, status] : kCases) {
    const RawConnection connection(server->port());
    connection.Send(request);
    EXPECT_THAT(connection.Receive(), StartsWith(status)) << request.substr(0, 80);
  }
}

// What a chunked form frames its pieces with counts against what a request may hold, as its head and body do: an
// endless chunk extension or trailer is refused at once rather than gathered until the deadline.
TEST_F(TransportTest, AnEndlessChunkExtensionOrTrailerIsRefused) {
  server.emplace(ServerOptions{.dataFolder = Paths::DefaultData(), .bodyDeadline = 3s});
  const std::string head = "POST /game_server/cs_version.php HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n";
  constexpr size_t kMegabyte = size_t{1024} * 1024;
  std::string trailer;
  while (trailer.size() < kMegabyte) trailer += "X-Trailer: y\r\n";
  std::string extension = head;
  extension += "1;";
  extension.append(kMegabyte, 'e');
  std::string trailed = head;
  trailed += "0\r\n";
  trailed += trailer;
  for (const std::string& request : {extension, trailed}) {
    const RawConnection connection(server->port());
    connection.Offer(request);
    EXPECT_THAT(connection.Receive(2000), StartsWith("HTTP/1.1 413")) << request.substr(head.size(), 20);
  }
}

// Once the head has come, the body has a deadline of its own, shorter or longer than the head's.
TEST_F(TransportTest, AFormThatDoesNotFollowItsHeadIsCutOff) {
  server.emplace(ServerOptions{.dataFolder = Paths::DefaultData(), .headDeadline = 20s, .bodyDeadline = 200ms});
  const RawConnection connection(server->port());
  connection.Send("POST /game_server/cs_version.php HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc");
  EXPECT_TRUE(connection.IsClosedWithin(5000));
}

// A reply goes out only as fast as it is read; one that is not read at the least rate is cut, whatever is left of it.
TEST_F(TransportTest, AReplyThatIsNotReadIsCutOffAndOneThatIsReadArrivesWhole) {
  // A piece of 16 KB in a quarter of a second.
  constexpr size_t kFastRate = size_t{64} * 1024;
  server.emplace(ServerOptions{.dataFolder = Paths::DefaultData(), .leastSendRate = kFastRate});
  const std::string bundle = Files::Read(Paths::DefaultData() / "AssetBundle" / "stage").value();
  const std::string request = "GET /ab_down/stage HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  const RawConnection unread(server->port(), 4096);
  const RawConnection read(server->port());
  unread.Send(request);
  read.Send(request);
  EXPECT_THAT(read.Receive(), EndsWith(bundle));
  std::this_thread::sleep_for(1s);
  EXPECT_LT(unread.Receive().size(), bundle.size());
}

// A client that sends more after its request, such as the next one of a pipeline, still gets the whole reply: the
// connection is not reset with the reply's end still on its way.
TEST_F(TransportTest, BytesAfterTheRequestDoNotCutItsReply) {
  const std::string bundle = Files::Read(Paths::DefaultData() / "AssetBundle" / "stage").value();
  const std::string request = "GET /ab_down/stage HTTP/1.1\r\n\r\n";
  const RawConnection connection(server->port(), 4096);
  connection.Send(request);
  EXPECT_TRUE(connection.HearsWithin(5000));
  std::this_thread::sleep_for(100ms);
  connection.Send(request);
  const std::string reply = connection.Receive();
  EXPECT_TRUE(reply.ends_with(bundle)) << reply.size() << " bytes for a bundle of " << bundle.size();
}

// The pieces of files on their way share a budget: a reply that finds it spent waits, and goes on once it is given
// back.
TEST_F(TransportTest, RepliesThatFindTheBudgetSpentWaitForIt) {
  server.emplace(ServerOptions{.dataFolder = Paths::DefaultData(), .leastSendRate = 1, .replyBudget = 1});
  auto unread = std::make_unique<RawConnection>(server->port(), 4096);
  unread->Send("GET /ab_down/stage HTTP/1.1\r\n\r\n");
  // Until the kernel takes no more of it, and one piece waits.
  EXPECT_TRUE(unread->HearsWithin(5000));
  std::this_thread::sleep_for(300ms);
  const std::string bundle = Files::Read(Paths::DefaultData() / "AssetBundle" / "Android").value();
  const RawConnection waiting(server->port());
  waiting.Send("GET /ab_down/Android HTTP/1.1\r\n\r\n");
  std::string reply = waiting.Receive(300);
  EXPECT_THAT(reply, AllOf(StartsWith("HTTP/1.1 200"), Not(EndsWith(bundle))));
  unread.reset();
  reply += waiting.Receive();
  EXPECT_THAT(reply, EndsWith(bundle));
}

// At most so many connections are held; the others wait to be accepted, and those that were accepted are served.
TEST_F(TransportTest, ConnectionsPastTheLimitWaitUntilOneEnds) {
  // Past half of them held, a new connection has an eighth of the head deadline.
  server.emplace(ServerOptions{.dataFolder = Paths::DefaultData(), .headDeadline = 80s, .mostConnections = 3});
  std::vector<std::unique_ptr<RawConnection>> held(3);
  for (auto& connection : held) connection = std::make_unique<RawConnection>(server->port());
  const std::string help = "GET /customer/en/help.html HTTP/1.1\r\n\r\n";
  const RawConnection waiting(server->port());
  waiting.Send(help);
  EXPECT_FALSE(waiting.HearsWithin(300));
  held.pop_back();
  EXPECT_THAT(waiting.Receive(), StartsWith("HTTP/1.1 200"));
  held.back()->Send(help);
  EXPECT_THAT(held.back()->Receive(), StartsWith("HTTP/1.1 200"));
}

// A form that trickles holds a connection no longer than a head that trickles does while most of them are taken.
TEST_F(TransportTest, AFormThatTricklesIntoACrowdedServerIsCutOffSooner) {
  server.emplace(
      ServerOptions{.dataFolder = Paths::DefaultData(), .headDeadline = 80s, .bodyDeadline = 4s, .mostConnections = 2});
  const RawConnection first(server->port());
  const RawConnection crowded(server->port());
  crowded.Send("POST /game_server/cs_version.php HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc");
  EXPECT_TRUE(crowded.IsClosedWithin(2000));
}

using test_support::DescriptorsTaken;

// Neither a file that cannot be opened for want of descriptors nor a connection that cannot be accepted ends the
// server: the one is answered, the other waits, and both are served once descriptors are free again.
TEST_F(TransportTest, RunningOutOfDescriptorsIsAnsweredAndSurvived) {
#if __has_feature(address_sanitizer)
  // The undefined-behaviour sanitizer reads an object's table of virtual functions through a pipe of its own before it
  // checks the object's type; with no descriptor left it cannot, and reports each error category as of a wrong type.
  GTEST_SKIP() << "the sanitizers need descriptors of their own";
#endif
  server.emplace(ServerOptions{
      .dataFolder = Paths::DefaultData(), .databaseFile = folder.path() / "server.db", .headDeadline = 20s});
  // The accounts are open by then: what runs short of descriptors here is the transport.
  server->AwaitStart();
  const RawConnection accepted(server->port());
  accepted.Send("GET /ab_down/stage HTTP/1.1\r\n");
  // Connections are accepted in turn, so the first one is held once this one is answered.
  EXPECT_EQ(Get("/customer/en/help.html").status, 200);
  const RawConnection waiting;
  {
    DescriptorsTaken taken;
    accepted.Send("\r\n");
    EXPECT_THAT(accepted.Receive(), StartsWith("HTTP/1.1 500"));
    taken.TakeWhatIsGivenBack();
    waiting.Connect(server->port());
    waiting.Send("GET /ab_down/Android HTTP/1.1\r\n\r\n");
    EXPECT_FALSE(waiting.HearsWithin(300));
  }
  EXPECT_THAT(waiting.Receive(),
              AllOf(StartsWith("HTTP/1.1 200"),
                    EndsWith(Files::Read(Paths::DefaultData() / "AssetBundle" / "Android").value())));
  EXPECT_EQ(Login(me).error, 0);
}

// An entry of the served folders that is no regular file is not found, and takes nothing from anyone else.
TEST_F(TransportTest, AnEntryThatIsNoFileIsNotFoundAndTheServerGoesOn) {
  const std::filesystem::path data = folder.path() / "data";
  const std::filesystem::path bundles = data / "AssetBundle";
  std::filesystem::create_directories(bundles / "probe-dir");
  std::filesystem::create_directories(data / "images");
  std::filesystem::create_symlink(Paths::DefaultData() / "AssetBundle" / "db", bundles / "db");
  std::filesystem::create_symlink(Paths::DefaultData() / "images" / "profiles", data / "images" / "profiles");
  ASSERT_EQ(mkfifo((bundles / "pipe").c_str(), 0600), 0);
  std::filesystem::create_symlink("loop", bundles / "loop");
  std::filesystem::create_symlink(bundles / "missing", bundles / "dangling");
  server.emplace(ServerOptions{.dataFolder = data, .databaseFile = folder.path() / "server.db"});
  for (const char* name : {"probe-dir", "pipe", "loop", "dangling"}) {
    EXPECT_EQ(Get(Format("/ab_down/{0}", name)).status, 404) << name;
  }
  EXPECT_EQ(Get("/ab_down/db").status, 200);
  EXPECT_EQ(Login(me).error, 0);
}

}  // namespace
}  // namespace Tumbleroo::Server
