/*
 * Puts OpenSSL's digests, HMAC, Triple-DES and Base64 behind functions that take string views and
 * return byte strings. Output buffers are made large enough for the longest result and then cut to
 * the real length. The one-shot digests share Digest, and both cipher directions share TripleDes.
 * Sha256Stream instead holds a digest context from call to call: Add runs as often as needed, then
 * Finish once. OpenSSL contexts sit in unique_ptr with their own free functions, so a throw
 * releases them too.
 */
#include "engine/io/crypto.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include <openssl/core_names.h>
#include <openssl/evp.h>

namespace engine::Crypto {
namespace {

constexpr size_t kTripleDesKeySize = 16;
constexpr size_t kTripleDesBlockSize = 8;

// The values are what EVP_CipherInit_ex expects as its last argument, where they arrive by a cast,
// so they must not be renumbered.
enum class Direction { Decrypt = 0, Encrypt = 1 };

const unsigned char* In(std::string_view bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }
unsigned char* Out(std::string& bytes) { return reinterpret_cast<unsigned char*>(bytes.data()); }

std::string Digest(const EVP_MD* algorithm, std::string_view bytes) {
  std::string digest(EVP_MAX_MD_SIZE, '\0');
  unsigned size = 0;
  if (!EVP_Digest(bytes.data(), bytes.size(), Out(digest), &size, algorithm, nullptr)) {
    throw Error("the digest is not available");
  }
  // The buffer has room for the longest digest OpenSSL knows; MD5 leaves 16 bytes of it and
  // SHA-256 leaves 32.
  digest.resize(size);
  return digest;
}

}  // namespace

struct Sha256Stream::Context {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> digest{EVP_MD_CTX_new(), EVP_MD_CTX_free};
};

Sha256Stream::Sha256Stream() : context_(std::make_unique<Context>()) {
  if (!context_->digest || !EVP_DigestInit_ex(context_->digest.get(), EVP_sha256(), nullptr)) {
    throw Error("the digest is not available");
  }
}

// Defaulted here rather than in the header, because unique_ptr can destroy a Context only where
// that type is complete.
Sha256Stream::~Sha256Stream() = default;

void Sha256Stream::Add(std::string_view bytes) {
  if (!EVP_DigestUpdate(context_->digest.get(), bytes.data(), bytes.size())) throw Error("the digest failed");
}

std::string Sha256Stream::Finish() {
  std::string digest(EVP_MAX_MD_SIZE, '\0');
  unsigned size = 0;
  // This finalizes the context and nothing initializes it again, so a stream gives one digest.
  if (!EVP_DigestFinal_ex(context_->digest.get(), Out(digest), &size)) throw Error("the digest failed");
  digest.resize(size);
  return digest;
}

namespace {

std::string TripleDes(Direction direction, std::string_view input, std::string_view key) {
  // OpenSSL gets the key as a bare pointer without a length, so a shorter key would be read past
  // its end.
  if (key.size() != kTripleDesKeySize) throw Error("a Triple-DES key has 16 bytes");
  const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> cipher(EVP_CIPHER_CTX_new(),
                                                                               EVP_CIPHER_CTX_free);
  // ECB has no initialization vector, hence the null after the key. Padding stays on, as is the
  // default for EVP ciphers.
  if (!cipher ||
      !EVP_CipherInit_ex(cipher.get(), EVP_des_ede_ecb(), nullptr, In(key), nullptr, static_cast<int>(direction))) {
    throw Error("Triple-DES is not available");
  }
  // Padding adds up to one whole block: 16 plain bytes become 24, in a buffer of 32.
  std::string output(input.size() + 2 * kTripleDesBlockSize, '\0');
  int body = 0;
  int tail = 0;
  // The final step writes behind the bytes already produced. When decrypting, the last block is
  // held back until then, since its padding must be checked and removed.
  if (!EVP_CipherUpdate(cipher.get(), Out(output), &body, In(input), static_cast<int>(input.size())) ||
      !EVP_CipherFinal_ex(cipher.get(), Out(output) + body, &tail)) {
    throw Error("the cipher text has a bad length or bad padding");
  }
  output.resize(static_cast<size_t>(body) + static_cast<size_t>(tail));
  return output;
}

}  // namespace

std::string ToBase64(std::string_view bytes) {
  // Four digits for each started group of three bytes, and one more for the NUL that
  // EVP_EncodeBlock appends. Four bytes need a buffer of 9; the returned length of 8 then drops
  // the NUL.
  std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
  text.resize(static_cast<size_t>(EVP_EncodeBlock(Out(text), In(bytes), static_cast<int>(bytes.size()))));
  return text;
}

std::string FromBase64(std::string_view text) {
  std::string digits(text);
  std::erase_if(digits, [](unsigned char c) { return std::isspace(c) != 0; });

  // OpenSSL takes "=" anywhere for a zero, so the alphabet and the padding are checked here.
  const auto isDigit = [](unsigned char c) { return std::isalnum(c) != 0 || c == '+' || c == '/'; };
  // Runs from the first character outside the alphabet to the end, so a digit after "=" becomes
  // part of it: "QQ==" gives "==" and passes, while "Q=Q=" gives "=Q=" and is refused.
  const std::string_view padding(std::ranges::find_if_not(digits, isDigit), digits.end());
  if (digits.size() % 4 != 0 || !(padding.empty() || padding == "=" || padding == "==")) {
    throw Error("the text is not Base64");
  }
  std::string bytes(digits.size() / 4 * 3, '\0');
  EVP_DecodeBlock(Out(bytes), In(digits), static_cast<int>(digits.size()));
  // Decoding yields three bytes for every four digits, with a zero byte for each "=". "QQ=="
  // decodes to three bytes, of which one is kept.
  bytes.resize(bytes.size() - padding.size());
  return bytes;
}

std::string ToHex(std::string_view bytes) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text;
  // The unsigned type keeps bytes from 128 up from becoming negative indexes. 175 gives 10 and 15,
  // so "af".
  for (const unsigned char byte : bytes) {
    text += kDigits[byte / 16];
    text += kDigits[byte % 16];
  }
  return text;
}

std::string Md5(std::string_view bytes) { return Digest(EVP_md5(), bytes); }
std::string Sha256(std::string_view bytes) { return Digest(EVP_sha256(), bytes); }

std::string HmacSha256(std::string_view key, std::string_view bytes) {
  const std::unique_ptr<EVP_MAC, decltype(&EVP_MAC_free)> mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr), EVP_MAC_free);
  const std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)> context(mac ? EVP_MAC_CTX_new(mac.get()) : nullptr,
                                                                          EVP_MAC_CTX_free);
  // A writable array, because the parameter constructor takes a non-const pointer; the length 0
  // given there makes it measure the string itself.
  char algorithm[] = "SHA256";
  const OSSL_PARAM parameters[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, algorithm, 0),
                                   OSSL_PARAM_construct_end()};
  std::string digest(EVP_MAX_MD_SIZE, '\0');
  size_t size = 0;
  if (!context || !EVP_MAC_init(context.get(), In(key), key.size(), parameters) ||
      !EVP_MAC_update(context.get(), In(bytes), bytes.size()) ||
      !EVP_MAC_final(context.get(), Out(digest), &size, digest.size())) {
    throw Error("the keyed digest is not available");
  }
  digest.resize(size);
  return digest;
}

std::string EncryptTripleDes(std::string_view plain, std::string_view key) {
  return TripleDes(Direction::Encrypt, plain, key);
}

std::string DecryptTripleDes(std::string_view cipher, std::string_view key) {
  return TripleDes(Direction::Decrypt, cipher, key);
}

}  // namespace engine::Crypto
