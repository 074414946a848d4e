#include "server/game_server.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <deque>
#include <span>
#include <thread>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/io/files.h"
#include "engine/net/web_request.h"
#include "server/fault_plan.h"
#include "server/game_service.h"

namespace Tumbleroo::Server {
namespace {

constexpr const char* kHelpPage = R"(<!doctype html>
<title>Tumbleroo help</title>
<h1>Tumbleroo help</h1>
<p>Swap two neighbours to line up three or more animals of a kind. Four or more make a special block.</p>
<p>Finish a stage's mission before its moves run out. Clear stages with gold medals to restore the village.</p>
<p>Hearts come back by themselves, and friends can send you more. Gifts wait in the mailbox.</p>
)";

// Requests are answered one at a time; the workers read files, wait for the service, or sit out a stall. Connections
// are moved by one thread of their own, so that a silent or slow one holds nobody up. The requests that wait for the
// service together are committed together, so enough workers to carry many players' requests at once make that
// commit serve many, and keep a request from queueing for a worker behind those that wait for it.
constexpr size_t kWorkers = 24;
constexpr size_t kLongestForm = size_t{256} * 1024;
// What a connection's reads may hold before the parser takes them: a head (8 KB), or what frames a chunk of a form. A
// form's bytes go on into its body, so only an endless chunk extension or trailer ever fills it.
constexpr size_t kLongestUnparsed = size_t{64} * 1024;
// A reply goes out a piece at a time, each within its deadline, and a file is read a piece at a time, so that a reply
// that nobody reads holds one piece at most, and only within the server's budget.
constexpr size_t kPiece = size_t{16} * 1024;
// What the kernel may hold of one reply on its way out; the default grows to megabytes.
constexpr int kSendBuffer = 64 * 1024;
// Descriptors left to the process's own files, the database and the game's: each connection may take two, its socket
// and a file that it is sent.
constexpr rlim_t kReservedDescriptors = 256;
constexpr int kDescriptorsPerConnection = 2;
// The share of the head's and the body's deadlines that a new connection has while more than half of them are taken.
constexpr int kCrowdedShare = 8;
// How long a connection whose reply has gone may take to hang up.
constexpr auto kLingering = std::chrono::seconds(1);
// When the process is out of descriptors, accepting waits for some to be given back.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);
constexpr unsigned kHttpVersion = 11;
constexpr const char* kJson = "application/json";
constexpr const char* kBundleFolder = "AssetBundle";
constexpr const char* kPictureFolder = "images/profiles";

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using HttpRequest = http::request<http::string_body>;

/// A regular file that is being sent; its descriptor is closed with it.
class ServedFile {
 public:
  /// Nothing when the entry is missing or is no regular file that can be read. Throws `std::system_error` when it
  /// cannot be opened for another reason, such as a lack of descriptors.
  static std::shared_ptr<const ServedFile> Open(const std::filesystem::path& path) {
    // Not blocking, so that a pipe in the folder does not hold a worker until someone writes to it.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) {
      if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP || errno == EACCES || errno == ENAMETOOLONG)
        return nullptr;
      throw std::system_error(errno, std::generic_category(), "cannot open " + path.string());
    }
    auto file = std::shared_ptr<ServedFile>(new ServedFile(descriptor));
    struct stat status{};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
    file->size_ = static_cast<size_t>(status.st_size);
    return file;
  }

  ~ServedFile() { ::close(descriptor_); }
  ServedFile(const ServedFile&) = delete;
  ServedFile& operator=(const ServedFile&) = delete;

  /// As of its opening.
  size_t size() const { return size_; }

  /// Fills `piece` from `offset` on. Throws `std::system_error`, also when the file has become shorter.
  void ReadAt(size_t offset, std::span<char> piece) const {
    size_t got = 0;
    while (got < piece.size()) {
      const ssize_t count =
          ::pread(descriptor_, piece.data() + got, piece.size() - got, static_cast<off_t>(offset + got));
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) throw std::system_error(errno, std::generic_category(), "cannot read a served file");
      if (count == 0) throw std::system_error(EIO, std::generic_category(), "a served file became shorter");
      got += static_cast<size_t>(count);
    }
  }

 private:
  explicit ServedFile(int descriptor) : descriptor_(descriptor) {}

  int descriptor_;
  size_t size_ = 0;
};

/// What a request is answered with.
struct Reply {
  http::status status = http::status::ok;
  std::string body = {};
  std::string contentType = {};
  /// Promises a body and then hangs up.
  bool breaks = false;
  /// Sent in place of `body`.
  std::shared_ptr<const ServedFile> file = {};

  size_t size() const { return file ? file->size() : body.size(); }
};

// How many connections the process can hold without running out of descriptors for everything else.
int ConnectionLimit(int most) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return most;
  const rlim_t spare = limit.rlim_cur > kReservedDescriptors ? limit.rlim_cur - kReservedDescriptors : 0;
  return static_cast<int>(std::clamp<rlim_t>(spare / kDescriptorsPerConnection, 1, std::max(most, 1)));
}

// The words of the server's addresses: letters, digits and "_".
bool IsWord(std::string_view text) {
  return !text.empty() &&
         std::ranges::all_of(text, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// What follows `prefix` in `text`, when it begins with it.
std::optional<std::string_view> After(std::string_view text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return std::nullopt;
  return text.substr(prefix.size());
}

// `text` without `suffix`, when it ends with it and something is left.
std::optional<std::string_view> Before(std::string_view text, std::string_view suffix) {
  if (text.size() <= suffix.size() || !text.ends_with(suffix)) return std::nullopt;
  return text.substr(0, text.size() - suffix.size());
}

// The page of "/front_server/<page>.php" or "/game_server/<page>.php".
std::optional<std::string_view> PageOf(std::string_view path) {
  std::optional<std::string_view> file = After(path, "/front_server/");
  if (!file) file = After(path, "/game_server/");
  const std::optional<std::string_view> page = file ? Before(*file, ".php") : std::nullopt;
  return page && IsWord(*page) ? page : std::nullopt;
}

// "/customer/<folder>/<page>.html".
bool IsHelpPage(std::string_view path) {
  const std::optional<std::string_view> rest = After(path, "/customer/");
  if (!rest) return false;
  const size_t slash = rest->find('/');
  if (slash == std::string_view::npos || !IsWord(rest->substr(0, slash))) return false;
  const std::optional<std::string_view> page = Before(rest->substr(slash + 1), ".html");
  return page && IsWord(*page);
}

// What a stranger asked for, as a line of the log can hold it: short, and printable.
std::string TargetForLog(const HttpRequest& request) {
  constexpr size_t kLongest = 100;
  const std::string_view target = request.target();
  std::string line;
  for (const char c : target.substr(0, kLongest)) line += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
  if (target.size() > kLongest) line += "...";
  return line;
}

Player& FindOrThrow(Request& request, int uid) {
  Player* player = request.Find(uid);
  if (!player) throw std::out_of_range(Format("the server has no account {0}", uid));
  return *player;
}

}  // namespace

WebForm ParseForm(const std::string& body) {
  // In the order of their names, in which the digests of earlier forms were taken.
  WebForm decoded = WebForm::Decode(body);
  std::vector<WebForm::Field> fields = decoded.fields();
  std::ranges::stable_sort(fields, {}, &WebForm::Field::first);
  WebForm form;
  for (auto& [name, value] : fields) form.AddField(std::move(name), std::move(value));
  return form;
}

class GameServer::Impl {
 public:
  explicit Impl(const ServerOptions& options)
      : service(options),
        bundles_(options.dataFolder / kBundleFolder),
        pictures_(options.dataFolder / kPictureFolder),
        headDeadline_(options.headDeadline),
        bodyDeadline_(options.bodyDeadline),
        pieceDeadline_(
            std::max<int64_t>(1, static_cast<int64_t>(kPiece * 1000 / std::max<size_t>(options.leastSendRate, 1)))),
        connectionLimit_(ConnectionLimit(options.mostConnections)),
        pieceBudget_(std::max<size_t>(1, options.replyBudget / kPiece)) {
    Listen(options);
  }

  ~Impl() {
    faults.Clear();
    stopping_ = true;
    io_.stop();
    ioThread_.join();
    // A worker's reply now goes nowhere.
    workers_.join();
    budgetQueue_.clear();
  }

  GameService service;
  FaultPlan faults;
  int port = 0;
  std::string url;

 private:
  /// One connection, from its acceptance until its reply has gone. It is let go on the connections' thread.
  struct Connection {
    Connection(Impl& owner, tcp::socket socket) : owner(owner), stream(std::move(socket)) {
      parser.body_limit(kLongestForm);
      ++owner.open_;
    }
    ~Connection() {
      try {
        owner.Closed();
      } catch (...) {
        // Out of memory: accepting is tried again when the next connection ends.
        owner.isAccepting_ = false;
      }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Impl& owner;
    beast::tcp_stream stream;
    beast::flat_buffer buffer{kLongestUnparsed};
    http::request_parser<http::string_body> parser;
    Reply reply;
    size_t sent = 0;
    /// The piece of a file on its way, while it holds a share of the budget.
    std::unique_ptr<char[]> piece;
  };
  using ConnectionPtr = std::shared_ptr<Connection>;

  void Listen(const ServerOptions& options) {
    try {
      const tcp::endpoint endpoint =
          *tcp::resolver(io_)
               .resolve(options.host, std::to_string(options.port), tcp::resolver::numeric_service)
               .begin();
      acceptor_.open(endpoint.protocol());
      acceptor_.set_option(tcp::acceptor::reuse_address(true));
      acceptor_.bind(endpoint);
      acceptor_.listen(tcp::acceptor::max_listen_connections);
      port = acceptor_.local_endpoint().port();
    } catch (const boost::system::system_error& failure) {
      throw std::runtime_error(
          Format("cannot listen on {0}, port {1}: {2}", options.host, options.port, failure.code().message()));
    }
    const bool isIpv6 = options.host.find(':') != std::string::npos;
    url = Format(isIpv6 ? "http://[{0}]:{1}" : "http://{0}:{1}", options.host, port);
    Accept();
    ioThread_ = std::thread([this] { MoveConnections(); });
  }

  // A handler that throws ends only itself.
  void MoveConnections() {
    for (;;) {
      try {
        io_.run();
        return;
      } catch (const std::exception& failure) {
        Log::Error("Server: a connection failed: {0}", failure.what());
      } catch (...) {
        Log::Error("Server: a connection failed");
      }
    }
  }

  // Everything from here to `Route`, but for the tasks that are posted to the workers, runs on the connections' thread.
  void Accept() {
    // Past the limit, new connections wait in the listen queue until one of those held ends.
    isAccepting_ = open_ < connectionLimit_;
    if (!isAccepting_) return;
    acceptor_.async_accept([this](const beast::error_code& error, tcp::socket socket) {
      if (!error) {
        if (std::exchange(isAcceptFailing_, false)) Log::Info("Server: accepting connections again");
        SetOption(socket, tcp::no_delay(true));
        SetOption(socket, asio::socket_base::send_buffer_size(kSendBuffer));
        // Out of memory, this connection is lost, and accepting goes on.
        try {
          ReadHead(std::make_shared<Connection>(*this, std::move(socket)));
        } catch (const std::exception& failure) {
          Log::Error("Server: a connection was dropped: {0}", failure.what());
        }
        return Accept();
      }
      if (error == asio::error::operation_aborted) return;
      // Once for each spell, not every pause.
      if (!std::exchange(isAcceptFailing_, true))
        Log::Warning("Server: cannot accept connections ({0}); trying again every {1} ms", error.message(),
                     kAcceptPause.count());
      acceptPause_.expires_after(kAcceptPause);
      acceptPause_.async_wait([this](const beast::error_code& waited) {
        if (!waited) Accept();
      });
    });
  }

  void Closed() {
    --open_;
    if (!stopping_ && !isAccepting_) Accept();
  }

  void ReadHead(const ConnectionPtr& connection) {
    // While most of the connections are taken, a new one must be quicker about its head and its form, so that the
    // listen queue moves on past those that trickle.
    const int share = open_ > connectionLimit_ / 2 ? kCrowdedShare : 1;
    connection->stream.expires_after(headDeadline_ / share);
    http::async_read_header(connection->stream, connection->buffer, connection->parser,
                            [this, connection, share](const beast::error_code& error, size_t) {
                              if (error) return Refuse(connection, error);
                              connection->stream.expires_after(bodyDeadline_ / share);
                              http::async_read(connection->stream, connection->buffer, connection->parser,
                                               [this, connection](const beast::error_code& read, size_t) {
                                                 if (read) return Refuse(connection, read);
                                                 Hand(connection);
                                               });
                            });
  }

  // A connection that timed out or hung up is dropped; one that sent nonsense is told so.
  void Refuse(const ConnectionPtr& connection, const beast::error_code& error) {
    static const boost::system::error_category& kMalformed = make_error_code(http::error::bad_method).category();
    if (error.category() != kMalformed || error == http::error::end_of_stream || error == http::error::partial_message)
      return;
    const bool isTooLong = error == http::error::body_limit || error == http::error::buffer_overflow;
    Write(connection, {isTooLong ? http::status::payload_too_large : http::status::bad_request});
  }

  // Only a whole request reaches a worker. Whatever its work throws is answered, and the server goes on.
  void Hand(ConnectionPtr connection) {
    connection->stream.expires_never();
    beast::error_code unknown;
    const tcp::endpoint peer = connection->stream.socket().remote_endpoint(unknown);
    asio::post(workers_, [this, connection = std::move(connection),
                          address = unknown ? std::string() : peer.address().to_string()]() mutable {
      Reply reply;
      try {
        reply = Route(connection->parser.get(), address);
      } catch (const std::exception& failure) {
        Log::Error("Server: {0} failed: {1}", TargetForLog(connection->parser.get()), failure.what());
        reply = {http::status::internal_server_error};
      } catch (...) {
        Log::Error("Server: {0} failed", TargetForLog(connection->parser.get()));
        reply = {http::status::internal_server_error};
      }
      asio::post(io_, [this, connection = std::move(connection), reply = std::move(reply)]() mutable {
        Write(connection, std::move(reply));
      });
    });
  }

  void Write(const ConnectionPtr& connection, Reply reply) {
    auto head = std::make_shared<http::response<http::empty_body>>(reply.status, kHttpVersion);
    head->keep_alive(false);
    if (!reply.contentType.empty()) head->set(http::field::content_type, reply.contentType);
    head->content_length(reply.size() + (reply.breaks ? 1 : 0));
    connection->reply = std::move(reply);
    // A connection that is cut gives back at once what the kernel holds of its reply.
    DiscardUnsentOnClose(*connection, true);
    connection->stream.expires_after(pieceDeadline_);
    http::async_write(connection->stream, *head, [this, connection, head](const beast::error_code& error, size_t) {
      if (!error) SendBody(connection);
    });
  }

  // A piece at a time, each within its deadline; a connection that falls behind is cut.
  void SendBody(const ConnectionPtr& connection) {
    const Reply& reply = connection->reply;
    if (connection->sent == reply.size()) {
      DiscardUnsentOnClose(*connection, false);
      beast::error_code error;
      if (connection->stream.socket().shutdown(tcp::socket::shutdown_send, error))
        Log::Debug("Server: a reply's end was not sent: {0}", error.message());
      connection->reply = {};
      connection->buffer.clear();
      return Drain(connection, kLongestUnparsed);
    }
    const size_t size = std::min(kPiece, reply.size() - connection->sent);
    if (!reply.file) return SendPiece(connection, asio::buffer(reply.body.data() + connection->sent, size));
    TakeFromBudget([this, connection, size] {
      connection->piece = std::make_unique_for_overwrite<char[]>(size);
      asio::post(workers_, [this, connection = ConnectionPtr(connection), size]() mutable {
        bool isRead = false;
        try {
          connection->reply.file->ReadAt(connection->sent, {connection->piece.get(), size});
          isRead = true;
        } catch (const std::exception& failure) {
          Log::Error("Server: {0} failed: {1}", TargetForLog(connection->parser.get()), failure.what());
        }
        asio::post(io_, [this, connection = std::move(connection), size, isRead] {
          if (isRead) return SendPiece(connection, asio::buffer(connection->piece.get(), size));
          // The reply breaks off short of its length, so that nobody takes it for whole.
          GiveBackPiece(*connection);
        });
      });
    });
  }

  // Closing a socket that has bytes unread resets the connection, and the reply's end that the kernel still holds is
  // lost; so what the client sends after its request, such as the next one of a pipeline, is read and dropped until it
  // hangs up, for a short while and a measure of bytes.
  void Drain(const ConnectionPtr& connection, size_t left) {
    connection->stream.expires_after(kLingering);
    connection->stream.async_read_some(connection->buffer.prepare(std::min(kPiece, left)),
                                       [this, connection, left](const beast::error_code& error, size_t read) {
                                         if (!error && read < left) Drain(connection, left - read);
                                       });
  }

  // Whether closing the socket resets the connection, rather than leaving the kernel to deliver what it holds.
  static void DiscardUnsentOnClose(Connection& connection, bool discards) {
    SetOption(connection.stream.socket(), asio::socket_base::linger(discards, 0));
  }

  // A setting that a socket refuses costs it no more than what the setting would have saved.
  template <class Option>
  static void SetOption(tcp::socket& socket, const Option& option) {
    beast::error_code error;
    if (socket.set_option(option, error)) Log::Debug("Server: a socket refused a setting: {0}", error.message());
  }

  void SendPiece(const ConnectionPtr& connection, asio::const_buffer piece) {
    connection->stream.expires_after(pieceDeadline_);
    asio::async_write(connection->stream, piece, [this, connection](const beast::error_code& error, size_t written) {
      if (connection->piece) GiveBackPiece(*connection);
      if (error) return;
      connection->sent += written;
      SendBody(connection);
    });
  }

  void TakeFromBudget(std::function<void()> then) {
    if (piecesOut_ < pieceBudget_) {
      ++piecesOut_;
      return then();
    }
    budgetQueue_.push_back(std::move(then));
  }

  void GiveBackPiece(Connection& connection) {
    connection.piece.reset();
    if (budgetQueue_.empty()) {
      --piecesOut_;
      return;
    }
    // The share goes straight to the reply that has waited longest.
    const std::function<void()> next = std::move(budgetQueue_.front());
    budgetQueue_.pop_front();
    next();
  }

  // On a worker.
  // `address` is the client's, for the service to count its wrong keys by.
  Reply Route(const HttpRequest& request, const std::string& address) {
    const std::string_view target = request.target();
    const std::string_view path = target.substr(0, target.find('?'));
    if (request.method() == http::verb::post) {
      if (const std::optional<std::string_view> page = PageOf(path))
        return AnswerPage(std::string(*page), request, address);
    }
    if (request.method() != http::verb::get) return {http::status::not_found};
    if (const std::optional<std::string_view> bundle = After(path, "/ab_down/")) {
      return ServeFile(std::string(bundle->substr(bundle->rfind('/') + 1)), bundles_, "application/zip");
    }
    if (const std::optional<std::string_view> picture = After(path, "/pictures/");
        picture && Before(*picture, ".png")) {
      return ServeFile(std::string(*picture), pictures_, "image/png");
    }
    if (IsHelpPage(path)) return {http::status::ok, kHelpPage, "text/html; charset=utf-8"};
    return {http::status::not_found};
  }

  Reply AnswerPage(const std::string& page, const HttpRequest& request, const std::string& address) {
    if (request[http::field::content_type].starts_with("multipart/form-data")) return {http::status::bad_request};
    // The sender knows best under which name this machine can be reached.
    const std::string host(request[http::field::host]);
    return Respond(page, kJson, [&]() -> Reply {
      std::optional<std::string> body =
          service.Answer(page, ParseForm(request.body()), host.empty() ? url : "http://" + host, address);
      if (!body) return {http::status::not_found};
      return {http::status::ok, std::move(*body), kJson};
    });
  }

  Reply ServeFile(const std::string& name, const std::filesystem::path& folder, const char* contentType) {
    return Respond(name, contentType, [&]() -> Reply {
      std::shared_ptr<const ServedFile> file = Files::IsSafeName(name) ? ServedFile::Open(folder / name) : nullptr;
      if (!file) return {http::status::not_found};
      return {.contentType = contentType, .file = std::move(file)};
    });
  }

  Reply Respond(const std::string& target, const char* contentType, const std::function<Reply()>& carryOut) {
    const std::optional<FaultPlan::Strike> strike = faults.Arrive(target);
    if (!strike) return carryOut();
    switch (strike->fault.kind) {
      case Fault::Kind::HttpError: return {http::status::internal_server_error};
      case Fault::Kind::Lie: return {http::status::ok, strike->fault.body, contentType};
      case Fault::Kind::Stall: faults.Stall(*strike); return {.contentType = kJson, .breaks = true};
      case Fault::Kind::LoseReply: {
        Reply reply = carryOut();
        reply.body.clear();
        reply.file.reset();
        reply.breaks = true;
        return reply;
      }
      case Fault::Kind::StallReply: {
        Reply reply = carryOut();
        faults.Stall(*strike);
        return reply;
      }
    }
    return {http::status::internal_server_error};
  }

  const std::filesystem::path bundles_;
  const std::filesystem::path pictures_;
  const std::chrono::milliseconds headDeadline_;
  const std::chrono::milliseconds bodyDeadline_;
  const std::chrono::milliseconds pieceDeadline_;
  const int connectionLimit_;
  const size_t pieceBudget_;
  // The rest of the connections' state belongs to their thread.
  int open_ = 0;
  bool isAccepting_ = false;
  bool isAcceptFailing_ = false;
  // Set before the connections that are left are let go with the handlers that hold them.
  std::atomic<bool> stopping_ = false;
  size_t piecesOut_ = 0;
  std::deque<std::function<void()>> budgetQueue_;
  asio::io_context io_{1};
  tcp::acceptor acceptor_{io_};
  asio::steady_timer acceptPause_{io_};
  asio::thread_pool workers_{kWorkers};
  std::thread ioThread_;
};

GameServer::GameServer(const ServerOptions& options) : impl_(std::make_unique<Impl>(options)) {}

GameServer::~GameServer() = default;

void GameServer::AwaitStart() const { impl_->service.AwaitStart(); }

int GameServer::port() const { return impl_->port; }

std::string GameServer::url() const { return impl_->url; }

void GameServer::SetTime(DateTime utc) { impl_->service.SetTime(utc); }

void GameServer::Skip(int64_t seconds) { impl_->service.Skip(seconds); }

void GameServer::SetNotices(std::vector<notice_list> notices) {
  // A bad date is the caller's fault now, rather than every player's later.
  for (const notice_list& notice : notices) {
    if (ParseDateTime(notice.end_day) < ParseDateTime(notice.start_day))
      throw DataError("a notice ends before it starts");
  }
  impl_->service.Run([&](Request& request) { request.bulletin.notices = std::move(notices); });
}

std::vector<int> GameServer::PlayerUids() const {
  std::vector<int> uids;
  impl_->service.Run([&](Request& request) { uids = request.store.PlayerUids(); });
  return uids;
}

Account GameServer::Read(int uid) const {
  Account account;
  impl_->service.Run([&](Request& request) { account = FindOrThrow(request, uid).account(); });
  return account;
}

void GameServer::Arrange(int uid, const std::function<void(Player&)>& change) {
  impl_->service.Run([&](Request& request) {
    change(FindOrThrow(request, uid));
    request.Commit();
  });
}

void GameServer::ArrangeNewAccounts(std::function<void(Player&)> change) {
  impl_->service.Run([&](Request& request) { request.bulletin.arrangeNewAccount = std::move(change); });
}

void GameServer::InjectFault(Fault fault) { impl_->faults.Add(std::move(fault)); }

void GameServer::ClearFaults() { impl_->faults.Clear(); }

int GameServer::RequestCount(const std::string& target) const { return impl_->faults.RequestCount(target); }

std::vector<std::string> GameServer::Reports() const {
  std::vector<std::string> reports;
  impl_->service.Run(
      [&](Request& request) { reports.assign(request.bulletin.reports.begin(), request.bulletin.reports.end()); });
  return reports;
}

}  // namespace Tumbleroo::Server
