// Message proofs: HMAC-SHA256 as its published test vectors give it (a short
// key, a key longer than a block, a message longer than one), proofs that
// differ in any one byte compare unequal, and random bytes that change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/message_proof.h"

namespace platform {
namespace {

std::string Hex(const uint8_t* bytes, size_t size) {
  std::string out;
  char two[3];
  for (size_t i = 0; i < size; ++i) {
    std::snprintf(two, sizeof two, "%02x", bytes[i]);
    out += two;
  }
  return out;
}

TEST(MessageProofTest, ProofsAreHmacSha256) {
  struct Case {
    std::vector<uint8_t> key;
    std::string message;
    const char* proof;
  };
  const Case cases[] = {
      {{'J', 'e', 'f', 'e'},
       "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {std::vector<uint8_t>(131, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {std::vector<uint8_t>(131, 0xaa),
       "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
       "hashed before being used by the HMAC algorithm.",
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  for (const Case& c : cases) {
    uint8_t proof[kMessageProofBytes] = {};
    std::string why;
    ASSERT_TRUE(ProveMessage(c.key.data(), c.key.size(), reinterpret_cast<const uint8_t*>(c.message.data()),
                             c.message.size(), proof, why))
        << why;
    EXPECT_EQ(Hex(proof, sizeof proof), c.proof) << c.message;
  }
}

TEST(MessageProofTest, ProofsDifferingInAnyByteAreNotTheSame) {
  uint8_t a[kMessageProofBytes], b[kMessageProofBytes];
  for (size_t i = 0; i < kMessageProofBytes; ++i) a[i] = uint8_t(i * 7 + 1);
  std::copy(std::begin(a), std::end(a), b);
  EXPECT_TRUE(SameProof(a, b));
  for (const size_t at : {size_t(0), size_t(15), kMessageProofBytes - 1}) {
    std::copy(std::begin(a), std::end(a), b);
    b[at] ^= 0x80;
    EXPECT_FALSE(SameProof(a, b)) << "byte " << at;
  }
}

TEST(MessageProofTest, RandomBytesFillTheWholeBufferAndChange) {
  std::vector<uint8_t> first(4096, 0), second(4096, 0);
  ASSERT_TRUE(RandomBytes(first.data(), first.size()));
  ASSERT_TRUE(RandomBytes(second.data(), second.size()));
  EXPECT_NE(first, second);
  // A tail left unfilled would stay zero: 256 zero bytes in a row from the
  // kernel's source do not happen.
  EXPECT_NE(std::vector<uint8_t>(first.end() - 256, first.end()), std::vector<uint8_t>(256, 0));
}

}  // namespace
}  // namespace platform
