#include "server/game_server.h"

#include <atomic>
#include <thread>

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

// Requests are answered one at a time; the other workers move bytes, or sit out a stall.
constexpr size_t kWorkers = 12;
constexpr size_t kLongestForm = size_t{256} * 1024;
constexpr int kBadRequest = 400;
constexpr int kNotFound = 404;
constexpr int kServerError = 500;
constexpr const char* kJson = "application/json";
constexpr const char* kBundleFolder = "AssetBundle";
constexpr const char* kPictureFolder = "images/profiles";

// Promises a body and then hangs up.
void BreakConnection(httplib::Response& response) {
  response = {};
  response.set_content_provider(1, kJson, [](size_t, size_t, httplib::DataSink&) { return false; });
}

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
  explicit Impl(const ServerOptions& options) : service(options) {
    // Reading the body here lifts the library's small limit on the size of a form.
    http_.Post(R"(/(?:front|game)_server/(\w+)\.php)",
               [this](const httplib::Request& request, httplib::Response& response,
                      const httplib::ContentReader& read) { AnswerPage(request, response, read); });
    ServeFolder(R"(/ab_down/(?:.*/)?([^/]+))", options.dataFolder / kBundleFolder, "application/zip");
    ServeFolder(R"(/pictures/([^/]+\.png))", options.dataFolder / kPictureFolder, "image/png");
    http_.Get(R"(/customer/\w+/\w+\.html)", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(kHelpPage, "text/html; charset=utf-8");
    });
    Listen(options);
  }

  ~Impl() {
    faults.Clear();
    http_.stop();
    listener_.join();
  }

  GameService service;
  FaultPlan faults;
  int port = 0;
  std::string url;

 private:
  void Listen(const ServerOptions& options) {
    http_.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    http_.set_payload_max_length(kLongestForm);
    http_.set_tcp_nodelay(true);
    // An idle connection would hold a worker, and hold up the end of the server.
    http_.set_keep_alive_max_count(1);
    // The library would also let a second server share the port.
    http_.set_socket_options([this](socket_t socket) {
      socket_ = socket;
      const int on = 1;
      setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    });

    port = options.port == 0 ? http_.bind_to_any_port(options.host) : options.port;
    if (options.port == 0 ? port < 0 : !http_.bind_to_port(options.host, port)) {
      throw std::runtime_error(Format("cannot listen on {0}, port {1}", options.host, options.port));
    }
    // The library queues five connections, and one that is turned away waits a second: too few for a row of pictures.
    listen(socket_, SOMAXCONN);
    const bool isIpv6 = options.host.find(':') != std::string::npos;
    url = Format(isIpv6 ? "http://[{0}]:{1}" : "http://{0}:{1}", options.host, port);
    listener_ = std::thread([this] {
      http_.listen_after_bind();
      hasListened_ = true;
    });
    // A stop before the loop runs would be lost.
    while (!http_.is_running() && !hasListened_) std::this_thread::yield();
  }

  void AnswerPage(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& read) {
    std::string body;
    const auto append = [&body](const char* bytes, size_t size) {
      return body.append(bytes, size).size() <= kLongestForm;
    };
    if (request.is_multipart_form_data() || !read(append)) {
      response.status = kBadRequest;
      return;
    }
    const std::string page = request.matches[1];
    // The sender knows best under which name this machine can be reached.
    const std::string host = request.get_header_value("Host");
    Respond(page, kJson, response,
            [&] { return service.Answer(page, ParseForm(body), host.empty() ? url : "http://" + host); });
  }

  void ServeFolder(const std::string& pattern, const std::filesystem::path& folder, const char* contentType) {
    http_.Get(pattern, [=, this](const httplib::Request& request, httplib::Response& response) {
      const std::string name = request.matches[1];
      Respond(name, contentType, response,
              [&] { return Files::IsSafeName(name) ? Files::Read(folder / name) : std::nullopt; });
    });
  }

  void Respond(const std::string& target, const char* contentType, httplib::Response& response,
               const std::function<std::optional<std::string>()>& makeBody) {
    const auto carryOut = [&] {
      if (const std::optional<std::string> body = makeBody()) return response.set_content(*body, contentType);
      response.status = kNotFound;
    };
    const std::optional<FaultPlan::Strike> strike = faults.Arrive(target);
    if (!strike) return carryOut();
    switch (strike->fault.kind) {
      case Fault::Kind::HttpError: response.status = kServerError; return;
      case Fault::Kind::Lie: return response.set_content(strike->fault.body, contentType);
      case Fault::Kind::Stall: faults.Stall(*strike); return BreakConnection(response);
      case Fault::Kind::LoseReply: carryOut(); return BreakConnection(response);
      case Fault::Kind::StallReply: carryOut(); return faults.Stall(*strike);
    }
  }

  httplib::Server http_;
  socket_t socket_ = INVALID_SOCKET;
  std::atomic<bool> hasListened_ = false;
  std::thread listener_;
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
