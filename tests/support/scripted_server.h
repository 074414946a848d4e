#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

/// An HTTP server on loopback that answers, or misbehaves, as a test tells it to.
///
///   ScriptedServer server;
///   server.Script("/page.php", {Reply::Stall(), Reply::Ok("{}")});
///   WebRequest::Get(server.Url("/page.php"));
class ScriptedServer {
 public:
  struct Reply {
    enum class Kind { Whole, CutOff, StallHalfway, Stall, Huge, Trickle };

    static Reply Ok(std::string body) { return {Kind::Whole, 200, std::move(body)}; }
    static Reply Status(int status) { return {Kind::Whole, status, ""}; }
    /// Announces the whole body, sends half of it and hangs up.
    static Reply CutOff(std::string body) { return {Kind::CutOff, 200, std::move(body)}; }
    /// Sends half of the body, and the rest after Release().
    static Reply StallHalfway(std::string body) { return {Kind::StallHalfway, 200, std::move(body)}; }
    /// Sends nothing until Release().
    static Reply Stall(std::string body = "") { return {Kind::Stall, 200, std::move(body)}; }

    /// That many bytes, sent as fast as they are taken, with their length told beforehand or not.
    static Reply Huge(size_t size, bool announced) { return {Kind::Huge, 200, "", size, announced}; }
    /// Announces the body and sends it a byte at a time, at `kTrickleMilliseconds` a byte.
    static Reply Trickle(std::string body) { return {Kind::Trickle, 200, std::move(body)}; }
    static constexpr int kTrickleMilliseconds = 50;

    Kind kind;
    int status;
    std::string body;
    size_t size = 0;
    bool announced = true;
  };

  struct Request {
    std::string method;
    std::string path;
    std::string body;
    std::map<std::string, std::string> fields;  // The decoded form or query.
  };

  ScriptedServer();
  ~ScriptedServer();

  /// "http://127.0.0.1:<port>" followed by `path`.
  std::string Url(const std::string& path = "") const;

  /// Requests for `path` get these replies in turn, and the last one from then on. Other paths answer 404.
  void Script(const std::string& path, std::vector<Reply> replies);
  void Serve(const std::string& path, std::string body) { Script(path, {Reply::Ok(std::move(body))}); }

  /// Lets the replies that are stalled at this moment finish.
  void Release();

  /// What has arrived so far, oldest first: everything, or the requests for one path.
  std::vector<Request> Requests(const std::string& path = "") const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace test_support
