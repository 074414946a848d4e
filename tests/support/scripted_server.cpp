/*
 * Answers HTTP requests on a loopback port with replies that a test has scripted by path,
 * including stalled, cut, slow and huge ones. The server listens on its own thread and handles
 * requests on a pool of workers, while the test scripts, releases and inspects from its thread.
 * Scripts, recorded requests, the release count and the stop flag are shared and guarded by one
 * mutex.
 */
#include "support/scripted_server.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <httplib.h>

namespace test_support {
namespace {

constexpr const char* kHost = "127.0.0.1";
constexpr const char* kContentType = "application/octet-stream";
constexpr size_t kWorkers = 16;  // Each stalled reply keeps one busy.

}  // namespace

class ScriptedServer::Impl {
 public:
  Impl() {
    const auto handler = [this](const httplib::Request& in, httplib::Response& out) { Answer(in, out); };
    server_.Get(".*", handler).Post(".*", handler);
    server_.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    // One request per connection: an idle connection kept open would hold on to a worker.
    server_.set_keep_alive_max_count(1);
    port = server_.bind_to_any_port(kHost);
    if (port < 0) throw std::runtime_error("cannot listen on loopback");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();  // An earlier stop() would be lost.
  }

  ~Impl() {
    {
      const std::lock_guard lock(mutex);
      // The flag is set and the waiters are woken before the server stops. A stalled reply would
      // otherwise keep its worker waiting, and the join below would not return.
      stopping_ = true;
    }
    released.notify_all();
    server_.stop();
    thread_.join();
  }

  int port = 0;
  std::mutex mutex;
  std::condition_variable released;
  int releases = 0;
  std::map<std::string, std::vector<Reply>> scripts;
  std::vector<Request> requests;

 private:
  void Answer(const httplib::Request& in, httplib::Response& out) {
    std::unique_lock lock(mutex);
    requests.push_back({in.method, in.path, in.body, {in.params.begin(), in.params.end()}});
    const Reply reply = NextReply(in.path);
    // The count is taken under the same lock that records the request. A test that sees the
    // request and then calls `Release` is therefore sure to free it, even if the worker has not
    // begun to wait.
    const int seenReleases = releases;
    lock.unlock();

    out.status = reply.status;
    if (reply.kind == Reply::Kind::Huge) return SendHuge(reply, out);
    if (reply.kind == Reply::Kind::Trickle) return SendTrickle(reply, out);
    if (reply.kind == Reply::Kind::Stall) WaitForRelease(seenReleases);
    if (reply.kind == Reply::Kind::Stall || reply.kind == Reply::Kind::Whole) {
      return out.set_content(reply.body, kContentType);
    }
    // The provider runs after `Answer` has returned, so it captures the reply by value. A body of
    // 5 bytes sends 2 first; a cut-off reply then ends by returning false, though all 5 were
    // announced, and the other kind sends the last 3 after a release.
    out.set_content_provider(reply.body.size(), kContentType, [=, this](size_t, size_t, httplib::DataSink& sink) {
      const size_t half = reply.body.size() / 2;
      sink.write(reply.body.data(), half);
      if (reply.kind == Reply::Kind::CutOff) return false;
      WaitForRelease(seenReleases);
      return sink.write(reply.body.data() + half, reply.body.size() - half);
    });
  }

  void SendHuge(const Reply& reply, httplib::Response& out) {
    // Sends zeros from one shared block instead of holding the whole body in memory. A size of 100
    // KiB goes out as 64 KiB and then 36 KiB. A chunked reply has no announced length, so it needs
    // `done` to mark its end.
    const auto provider = [this, size = reply.size](size_t offset, httplib::DataSink& sink) {
      static const std::string kZeros(size_t{64} * 1024, '\0');
      if (offset >= size) {
        sink.done();
        return true;
      }
      return !IsStopping() && sink.write(kZeros.data(), std::min(kZeros.size(), size - offset));
    };
    if (reply.announced) {
      out.set_content_provider(reply.size, kContentType, [provider](size_t offset, size_t, httplib::DataSink& sink) {
        return provider(offset, sink);
      });
    } else {
      out.set_chunked_content_provider(kContentType, provider);
    }
  }

  void SendTrickle(const Reply& reply, httplib::Response& out) {
    out.set_content_provider(reply.body.size(), kContentType,
                             [this, body = reply.body](size_t offset, size_t, httplib::DataSink& sink) {
                               // Sends one byte per call after a pause. The stop flag is checked
                               // after the pause, so shutting down waits for about one pause and
                               // not for the whole body.
                               std::this_thread::sleep_for(std::chrono::milliseconds(Reply::kTrickleMilliseconds));
                               return !IsStopping() && sink.write(body.data() + offset, 1);
                             });
  }

  bool IsStopping() {
    const std::lock_guard lock(mutex);
    return stopping_;
  }

  Reply NextReply(const std::string& path) {
    std::vector<Reply>& script = scripts[path];
    // A path without a script answers 404. Otherwise replies are used up in order, but the last
    // one stays and repeats: a script of A and B answers A, B, B.
    if (script.empty()) return Reply::Status(404);
    Reply reply = script.front();
    if (script.size() > 1) script.erase(script.begin());
    return reply;
  }

  void WaitForRelease(int seenReleases) {
    std::unique_lock lock(mutex);
    // Waits for a change from the count seen, not for a particular value, so one release frees all
    // replies that are stalled at that moment, while a later request waits for the next.
    released.wait(lock, [&] { return stopping_ || releases != seenReleases; });
  }

  httplib::Server server_;
  std::thread thread_;
  bool stopping_ = false;
};

ScriptedServer::ScriptedServer() : impl_(std::make_unique<Impl>()) {}
ScriptedServer::~ScriptedServer() = default;

std::string ScriptedServer::Url(const std::string& path) const {
  return std::string("http://") + kHost + ":" + std::to_string(impl_->port) + path;
}

void ScriptedServer::Script(const std::string& path, std::vector<Reply> replies) {
  const std::lock_guard lock(impl_->mutex);
  impl_->scripts[path] = std::move(replies);
}

void ScriptedServer::Release() {
  const std::lock_guard lock(impl_->mutex);
  ++impl_->releases;
  impl_->released.notify_all();
}

std::vector<ScriptedServer::Request> ScriptedServer::Requests(const std::string& path) const {
  const std::lock_guard lock(impl_->mutex);
  std::vector<Request> found = impl_->requests;
  // An empty path selects the requests to all paths, in the order they came in.
  if (!path.empty()) std::erase_if(found, [&](const Request& request) { return request.path != path; });
  return found;
}

}  // namespace test_support
