#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Percent-encodes everything but letters, digits and "-._~".
std::string UrlEncode(std::string_view text);

/// The fields of an url-encoded form, in the order they were added.
class WebForm {
 public:
  using Field = std::pair<std::string, std::string>;

  void AddField(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }
  void AddField(std::string name, long long value) { AddField(std::move(name), std::to_string(value)); }

  const std::vector<Field>& fields() const { return fields_; }
  /// The request body: "name=value&name=value".
  std::string Encode() const;

  bool operator==(const WebForm&) const = default;

 private:
  std::vector<Field> fields_;
};

struct Transfer;

/// One transfer from an "http://", "https://" or "file://" address. It starts at once, moves on between frames (see
/// network.h), so it is never done in the frame that made it, and is abandoned when the request is destroyed.
///
///   const WebRequest request = WebRequest::Get(url);
///   co_await Until([&] { return request.IsDone(); });
class WebRequest {
 public:
  [[nodiscard]] static WebRequest Get(std::string url);
  [[nodiscard]] static WebRequest Post(std::string url, const WebForm& form);

  WebRequest(WebRequest&&) noexcept = default;
  WebRequest& operator=(WebRequest&&) noexcept = default;

  /// Lets the transfer run to its end even after this request is gone: for reports whose reply nobody reads.
  void Detach();

  const std::string& url() const;
  bool IsDone() const;
  /// From 0 to 1; stays 0 until the end when the server does not announce a size.
  float progress() const;
  /// Why the transfer failed (an HTTP status of 400 or more is a failure); empty while it runs and after a success.
  const std::string& error() const;
  /// The reply's bytes once the transfer has succeeded; empty otherwise.
  const std::string& body() const;
  /// Moves the body out, leaving it empty: for a caller that keeps the bytes beyond the request.
  std::string TakeBody();

 private:
  explicit WebRequest(std::shared_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}

  std::shared_ptr<Transfer> transfer_;
};

}  // namespace engine
