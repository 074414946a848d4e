#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

/// Encodings, digests and the one cipher the game uses. Arguments and results are raw bytes unless said otherwise.
namespace engine::Crypto {

/// Input that cannot be decoded or deciphered.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string ToBase64(std::string_view bytes);
/// Skips white space; throws Error for anything else that is not Base64.
std::string FromBase64(std::string_view text);

/// Two lower-case hexadecimal digits for each byte.
std::string ToHex(std::string_view bytes);

std::string Md5(std::string_view bytes);
std::string Sha256(std::string_view bytes);
/// HMAC-SHA-256 of the bytes under the key.
std::string HmacSha256(std::string_view key, std::string_view bytes);

/// SHA-256 over bytes that come in pieces.
class Sha256Stream {
 public:
  Sha256Stream();
  ~Sha256Stream();
  Sha256Stream(const Sha256Stream&) = delete;
  Sha256Stream& operator=(const Sha256Stream&) = delete;

  void Add(std::string_view bytes);
  /// The digest of everything added; the stream takes nothing more after it.
  std::string Finish();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

/// Two-key Triple-DES in ECB mode with PKCS #7 padding. The key has 16 bytes. Both throw Error.
std::string EncryptTripleDes(std::string_view plain, std::string_view key);
std::string DecryptTripleDes(std::string_view cipher, std::string_view key);

}  // namespace engine::Crypto
