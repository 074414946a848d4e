#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Whether `url` begins with "http://" or "https://", in any case.
bool IsWebAddress(std::string_view url);

/// Percent-encodes everything but letters, digits and "-._~".
std::string UrlEncode(std::string_view text);

/// Undoes the encoding of a form's name or value: "%41" is "A" and "+" a space. A "%" that two hexadecimal digits do
/// not follow stands for itself.
std::string UrlDecode(std::string_view text);

/// The fields of an url-encoded form, in the order they were added.
class WebForm {
 public:
  using Field = std::pair<std::string, std::string>;

  void AddField(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }
  void AddField(std::string name, long long value) { AddField(std::move(name), std::to_string(value)); }

  const std::vector<Field>& fields() const { return fields_; }
  /// The request body: "name=value&name=value".
  std::string Encode() const;
  /// The fields of such a body, in its order. A field without "=" has an empty value; empty pieces are skipped.
  static WebForm Decode(std::string_view body);

  bool operator==(const WebForm&) const = default;

 private:
  std::vector<Field> fields_;
};

struct Transfer;

/// The longest body that a transfer takes unless it is told otherwise.
inline constexpr size_t kLargestBody = size_t{256} * 1024 * 1024;

/// What fetching an address that someone else chose may cost.
struct FetchLimits {
  size_t maxBytes = 0;
  /// From the start, in frame time.
  float maxSeconds = 0.0f;
};

/// One transfer from an "http://", "https://" or "file://" address. It starts at once, moves on between frames (see
/// network.h), so it is never done in the frame that made it, and is abandoned when the request is destroyed.
///
///   const WebRequest request = WebRequest::Get(url);
///   co_await Until([&] { return request.IsDone(); });
class WebRequest {
 public:
  /// A body longer than `maxBytes` fails the transfer.
  [[nodiscard]] static WebRequest Get(std::string url, size_t maxBytes = kLargestBody);
  [[nodiscard]] static WebRequest Post(std::string url, const WebForm& form);
  /// For an address out of a reply: only "http://" and "https://" ones are fetched, and only within `limits`; anything
  /// else fails as any transfer does, on a later frame.
  [[nodiscard]] static WebRequest GetFromWeb(std::string url, const FetchLimits& limits);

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
