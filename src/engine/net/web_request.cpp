/*
 * Turns each request into a `Transfer` record that it shares with the network: `Start` fills the
 * record in and hands it over, and the `WebRequest` accessors afterwards read whatever has been
 * written there. Destroying a request therefore drops its share of the record, which abandons the
 * transfer unless it was detached. The form and URL helpers build and parse url-encoded text, and
 * `Post` uses them for its body.
 */
#include "engine/net/web_request.h"

#include <algorithm>
#include <cctype>

#include "engine/net/transfer.h"

namespace engine {
namespace {

std::shared_ptr<Transfer> Start(std::string url, std::optional<std::string> form, size_t maxBytes = kLargestBody,
                                const std::optional<FetchLimits>& limits = std::nullopt) {
  auto transfer = std::make_shared<Transfer>();
  transfer->url = std::move(url);
  transfer->form = std::move(form);
  transfer->maxBytes = maxBytes;
  // Without limits `webOnly` stays false and `maxSeconds` stays 0, so `Get` and `Post` also accept
  // other schemes and have no total time limit.
  if (limits) {
    transfer->webOnly = true;
    transfer->maxSeconds = limits->maxSeconds;
  }
  StartTransfer(transfer);
  return transfer;
}

}  // namespace

bool IsWebAddress(std::string_view url) {
  const auto startsWith = [&](std::string_view scheme) {
    // The size test comes first so that both ranges have equal length; the cast keeps `tolower`
    // defined for negative chars.
    return url.size() >= scheme.size() && std::ranges::equal(url.substr(0, scheme.size()), scheme, {}, [](char c) {
             return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
           });
  };
  return startsWith("http://") || startsWith("https://");
}

std::string UrlEncode(std::string_view text) {
  constexpr std::string_view kUnreservedMarks = "-._~";
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || kUnreservedMarks.find(c) != std::string_view::npos) {
      encoded += c;
    } else {
      encoded += {'%', kDigits[byte / 16], kDigits[byte % 16]};
    }
  }
  return encoded;
}

std::string UrlDecode(std::string_view text) {
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string decoded;
  decoded.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      decoded += ' ';
    } else if (c == '%' && i + 2 < text.size() && digit(text[i + 1]) >= 0 && digit(text[i + 2]) >= 0) {
      // For "%2B" this is 2 * 16 + 11 = 43, a literal "+" that is not looked at again and so never
      // becomes a space.
      decoded += static_cast<char>(digit(text[i + 1]) * 16 + digit(text[i + 2]));
      i += 2;
    } else {
      decoded += c;
    }
  }
  return decoded;
}

WebForm WebForm::Decode(std::string_view body) {
  WebForm form;
  while (!body.empty()) {
    const size_t end = std::min(body.find('&'), body.size());
    const std::string_view field = body.substr(0, end);
    // Clamped because the last field has no "&" after it, and removing more than is left is
    // undefined.
    body.remove_prefix(std::min(end + 1, body.size()));
    if (field.empty()) continue;
    const size_t equals = std::min(field.find('='), field.size());
    // Split before decoding, so an encoded "&" or "=" stays within its field; "a=b=c" gives the
    // name "a" and the value "b=c".
    form.AddField(UrlDecode(field.substr(0, equals)), UrlDecode(field.substr(std::min(equals + 1, field.size()))));
  }
  return form;
}

std::string WebForm::Encode() const {
  std::string body;
  for (const auto& [name, value] : fields_) {
    // Even a field with an empty name and value adds "=", so an empty body means that this is the
    // first field.
    if (!body.empty()) body += '&';
    body += UrlEncode(name) + '=' + UrlEncode(value);
  }
  return body;
}

WebRequest WebRequest::Get(std::string url, size_t maxBytes) {
  return WebRequest(Start(std::move(url), std::nullopt, maxBytes));
}

WebRequest WebRequest::GetFromWeb(std::string url, const FetchLimits& limits) {
  return WebRequest(Start(std::move(url), std::nullopt, limits.maxBytes, limits));
}

WebRequest WebRequest::Post(std::string url, const WebForm& form) {
  return WebRequest(Start(std::move(url), form.Encode()));
}

// This and the accessors below dereference `transfer_`, which is null once the request has been
// moved from.
void WebRequest::Detach() { transfer_->detached = true; }

const std::string& WebRequest::url() const { return transfer_->url; }
bool WebRequest::IsDone() const { return transfer_->done; }
float WebRequest::progress() const { return transfer_->progress; }
const std::string& WebRequest::error() const { return transfer_->error; }
const std::string& WebRequest::body() const { return transfer_->body; }
// `exchange` guarantees an empty string afterwards, where a plain move would leave its content
// unspecified.
std::string WebRequest::TakeBody() { return std::exchange(transfer_->body, {}); }

}  // namespace engine
