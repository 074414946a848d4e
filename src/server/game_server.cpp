#include "server/game_server.h"

#include <regex>
#include <thread>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <httplib.h>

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
// are moved by one thread of their own, so that a silent or slow one holds nobody up.
constexpr size_t kWorkers = 8;
constexpr size_t kLongestForm = size_t{256} * 1024;
// Once the head has come, the body of a form follows at once; a reply may be a large bundle over a slow network.
constexpr auto kBodyDeadline = std::chrono::seconds(10);
constexpr auto kReplyDeadline = std::chrono::seconds(120);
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

/// What a request is answered with.
struct Reply {
  http::status status = http::status::ok;
  std::string body = {};
  std::string contentType = {};
  /// Promises a body and then hangs up.
  bool breaks = false;
};

/// One connection, from its acceptance until its reply has gone.
struct Connection {
  explicit Connection(tcp::socket socket) : stream(std::move(socket)) { parser.body_limit(kLongestForm); }

  beast::tcp_stream stream;
  beast::flat_buffer buffer;
  http::request_parser<http::string_body> parser;
};

Player& FindOrThrow(Request& request, int uid) {
  Player* player = request.Find(uid);
  if (!player) throw std::out_of_range(Format("the server has no account {0}", uid));
  return *player;
}

}  // namespace

WebForm ParseForm(const std::string& body) {
  httplib::Params fields;
  httplib::detail::parse_query_text(body, fields);
  WebForm form;
  for (const auto& [name, value] : fields) form.AddField(name, value);
  return form;
}

class GameServer::Impl {
 public:
  explicit Impl(const ServerOptions& options)
      : service(options),
        bundles_(options.dataFolder / kBundleFolder),
        pictures_(options.dataFolder / kPictureFolder),
        headDeadline_(options.headDeadline) {
    Listen(options);
  }

  ~Impl() {
    faults.Clear();
    io_.stop();
    ioThread_.join();
    // A worker's reply now goes nowhere.
    workers_.join();
  }

  GameService service;
  FaultPlan faults;
  int port = 0;
  std::string url;

 private:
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
    ioThread_ = std::thread([this] { io_.run(); });
  }

  // Everything from here to `Write` runs on the connections' thread.
  void Accept() {
    acceptor_.async_accept([this](const beast::error_code& error, tcp::socket socket) {
      if (!error) {
        beast::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        ReadHead(std::make_shared<Connection>(std::move(socket)));
        return Accept();
      }
      if (error == asio::error::operation_aborted) return;
      acceptPause_.expires_after(kAcceptPause);
      acceptPause_.async_wait([this](const beast::error_code& waited) {
        if (!waited) Accept();
      });
    });
  }

  void ReadHead(const std::shared_ptr<Connection>& connection) {
    connection->stream.expires_after(headDeadline_);
    http::async_read_header(connection->stream, connection->buffer, connection->parser,
                            [this, connection](const beast::error_code& error, size_t) {
                              if (error) return Refuse(connection, error);
                              connection->stream.expires_after(kBodyDeadline);
                              http::async_read(connection->stream, connection->buffer, connection->parser,
                                               [this, connection](const beast::error_code& read, size_t) {
                                                 if (read) return Refuse(connection, read);
                                                 Hand(connection);
                                               });
                            });
  }

  // A connection that timed out or hung up is dropped; one that sent nonsense is told so.
  void Refuse(const std::shared_ptr<Connection>& connection, const beast::error_code& error) {
    static const boost::system::error_category& kMalformed = make_error_code(http::error::bad_method).category();
    if (error.category() != kMalformed || error == http::error::end_of_stream || error == http::error::partial_message)
      return;
    Write(connection, {error == http::error::body_limit ? http::status::payload_too_large : http::status::bad_request});
  }

  // Only a whole request reaches a worker.
  void Hand(const std::shared_ptr<Connection>& connection) {
    connection->stream.expires_never();
    beast::error_code unknown;
    const tcp::endpoint peer = connection->stream.socket().remote_endpoint(unknown);
    asio::post(workers_, [this, connection, address = unknown ? "" : peer.address().to_string()] {
      Reply reply = Route(connection->parser.get(), address);
      asio::post(io_, [this, connection, reply = std::move(reply)]() mutable { Write(connection, std::move(reply)); });
    });
  }

  void Write(const std::shared_ptr<Connection>& connection, Reply reply) {
    auto response = std::make_shared<http::response<http::string_body>>(reply.status, kHttpVersion);
    response->keep_alive(false);
    if (!reply.contentType.empty()) response->set(http::field::content_type, reply.contentType);
    response->body() = std::move(reply.body);
    response->prepare_payload();
    if (reply.breaks) response->content_length(1);
    connection->stream.expires_after(kReplyDeadline);
    http::async_write(connection->stream, *response, [connection, response](const beast::error_code&, size_t) {
      beast::error_code ignored;
      connection->stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
    });
  }

  // On a worker.
  // `address` is the client's, for the service to count its wrong keys by.
  Reply Route(const HttpRequest& request, const std::string& address) {
    static const std::regex kPage(R"(/(?:front|game)_server/(\w+)\.php)");
    static const std::regex kBundle(R"(/ab_down/(?:.*/)?([^/]+))");
    static const std::regex kPicture(R"(/pictures/([^/]+\.png))");
    static const std::regex kHelp(R"(/customer/\w+/\w+\.html)");
    const std::string_view target = request.target();
    const std::string path(target.substr(0, target.find('?')));
    std::smatch match;
    if (request.method() == http::verb::post && std::regex_match(path, match, kPage)) {
      return AnswerPage(match[1], request, address);
    }
    if (request.method() != http::verb::get) return {http::status::not_found};
    if (std::regex_match(path, match, kBundle)) return ServeFile(match[1], bundles_, "application/zip");
    if (std::regex_match(path, match, kPicture)) return ServeFile(match[1], pictures_, "image/png");
    if (std::regex_match(path, kHelp)) return {http::status::ok, kHelpPage, "text/html; charset=utf-8"};
    return {http::status::not_found};
  }

  Reply AnswerPage(const std::string& page, const HttpRequest& request, const std::string& address) {
    if (request[http::field::content_type].starts_with("multipart/form-data")) return {http::status::bad_request};
    // The sender knows best under which name this machine can be reached.
    const std::string host(request[http::field::host]);
    return Respond(page, kJson, [&] {
      return service.Answer(page, ParseForm(request.body()), host.empty() ? url : "http://" + host, address);
    });
  }

  Reply ServeFile(const std::string& name, const std::filesystem::path& folder, const char* contentType) {
    return Respond(name, contentType,
                   [&] { return Files::IsSafeName(name) ? Files::Read(folder / name) : std::nullopt; });
  }

  Reply Respond(const std::string& target, const char* contentType,
                const std::function<std::optional<std::string>()>& makeBody) {
    const auto carryOut = [&]() -> Reply {
      if (std::optional<std::string> body = makeBody()) return {http::status::ok, std::move(*body), contentType};
      return {http::status::not_found};
    };
    const std::optional<FaultPlan::Strike> strike = faults.Arrive(target);
    if (!strike) return carryOut();
    switch (strike->fault.kind) {
      case Fault::Kind::HttpError: return {http::status::internal_server_error};
      case Fault::Kind::Lie: return {http::status::ok, strike->fault.body, contentType};
      case Fault::Kind::Stall: faults.Stall(*strike); return {.contentType = kJson, .breaks = true};
      case Fault::Kind::LoseReply: {
        Reply reply = carryOut();
        reply.body.clear();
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
