#include "engine/net/web_request.h"

#include <cctype>

#include "engine/net/transfer.h"

namespace engine {
namespace {

std::shared_ptr<Transfer> Start(std::string url, std::optional<std::string> form) {
  auto transfer = std::make_shared<Transfer>();
  transfer->url = std::move(url);
  transfer->form = std::move(form);
  StartTransfer(transfer);
  return transfer;
}

}  // namespace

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

std::string WebForm::Encode() const {
  std::string body;
  for (const auto& [name, value] : fields_) {
    if (!body.empty()) body += '&';
    body += UrlEncode(name) + '=' + UrlEncode(value);
  }
  return body;
}

WebRequest WebRequest::Get(std::string url) { return WebRequest(Start(std::move(url), std::nullopt)); }

WebRequest WebRequest::Post(std::string url, const WebForm& form) {
  return WebRequest(Start(std::move(url), form.Encode()));
}

void WebRequest::Detach() { transfer_->detached = true; }

const std::string& WebRequest::url() const { return transfer_->url; }
bool WebRequest::IsDone() const { return transfer_->done; }
float WebRequest::progress() const { return transfer_->progress; }
const std::string& WebRequest::error() const { return transfer_->error; }
const std::string& WebRequest::body() const { return transfer_->body; }
std::string WebRequest::TakeBody() { return std::exchange(transfer_->body, {}); }

}  // namespace engine
