/*
 * Computes a SHA-256 digest as 64 lower-case hex digits, either of a byte string or of a file's
 * content read in 64 KiB chunks. Both entry points feed bytes to a Sha256 object through add(),
 * which buffers them into 64-byte blocks and compresses each full block into the eight-word state.
 * hex() then pads the input and finishes the digest. It must come once and last: it writes padding
 * into the block and changes the state, so a later add() or a second hex() would not give the
 * digest of the input.
 */
#include "vordix/ContentDigest.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace vordix {

namespace {

// clang-format off
constexpr std::array<std::uint32_t, 64> ROUND_CONSTANTS = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};
// clang-format on

constexpr std::uint32_t rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

class Sha256 {
public:
    // length_ counts every byte on its own because filled_ goes back to zero after each compressed
    // block. For example, 130 bytes compress two blocks and leave filled_ at 2 and length_ at 130.
    void add(std::string_view bytes)
    {
        for (const char c : bytes) {
            block_[filled_++] = static_cast<unsigned char>(c);
            if (filled_ == block_.size())
                compress();
        }
        length_ += bytes.size();
    }

    std::string hex()
    {
        // The bit length is taken before padding, since the padding bytes are not part of the
        // message length.
        const std::uint64_t bits = length_ * 8;
        block_[filled_++] = 0x80;
        // The 8-byte length must start at offset 56. If 55 bytes are waiting, the 0x80 marker
        // makes 56 and one block is enough. If 56 are waiting, the marker makes 57, so this block
        // is zero-filled and compressed, and the length goes into a fresh block.
        if (filled_ > 56) {
            while (filled_ < block_.size())
                block_[filled_++] = 0;
            compress();
        }
        while (filled_ < 56)
            block_[filled_++] = 0;
        // Writes the bit length big-endian, most significant byte first, into bytes 56 to 63.
        for (int i = 7; i >= 0; --i)
            block_[filled_++] = static_cast<unsigned char>(bits >> (8 * i));
        compress();
        static constexpr char DIGITS[] = "0123456789abcdef";
        std::string text;
        // Each state word gives eight hex digits, high nibble first, and eight words give 64
        // digits.
        for (const std::uint32_t word : state_)
            for (int shift = 28; shift >= 0; shift -= 4)
                text += DIGITS[(word >> shift) & 0xF];
        return text;
    }

private:
    // Turns the block into 16 big-endian words and extends them to a 64-word schedule. It runs 64
    // rounds on a copy of the state, adds the result into state_ and empties the block.
    void compress()
    {
        std::array<std::uint32_t, 64> w{};
        for (std::size_t i = 0; i < 16; ++i)
            w[i] = std::uint32_t{block_[4 * i]} << 24 | std::uint32_t{block_[4 * i + 1]} << 16
                   | std::uint32_t{block_[4 * i + 2]} << 8 | std::uint32_t{block_[4 * i + 3]};
        for (std::size_t i = 16; i < 64; ++i) {
            const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::array<std::uint32_t, 8> v = state_;
        for (std::size_t i = 0; i < 64; ++i) {
            const std::uint32_t s1 = rotr(v[4], 6) ^ rotr(v[4], 11) ^ rotr(v[4], 25);
            const std::uint32_t choice = (v[4] & v[5]) ^ (~v[4] & v[6]);
            const std::uint32_t t1 = v[7] + s1 + choice + ROUND_CONSTANTS[i] + w[i];
            const std::uint32_t s0 = rotr(v[0], 2) ^ rotr(v[0], 13) ^ rotr(v[0], 22);
            const std::uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
            // Each round moves every working word down one place; the new first word comes from
            // t1, s0 and majority, and the fifth word gains t1.
            v = {t1 + s0 + majority, v[0], v[1], v[2], v[3] + t1, v[4], v[5], v[6]};
        }
        for (std::size_t i = 0; i < 8; ++i)
            state_[i] += v[i];
        filled_ = 0;
    }

    std::array<std::uint32_t, 8> state_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                           0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<unsigned char, 64> block_{};
    std::size_t filled_ = 0;
    std::uint64_t length_ = 0;
};

} // namespace

std::string contentDigest(std::string_view bytes)
{
    Sha256 sha;
    sha.add(bytes);
    return sha.hex();
}

std::optional<std::string> fileDigest(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    Sha256 sha;
    std::array<char, 65536> chunk{};
    // Keeps going while a read returns bytes. The last read can fail at end of file after filling
    // part of the chunk, and gcount() still reports that part, so it is hashed.
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0)
        sha.add(std::string_view(chunk.data(), static_cast<std::size_t>(in.gcount())));
    // Only bad() counts as a failure; the final short read always sets the eof and fail bits.
    if (in.bad())
        return std::nullopt;
    return sha.hex();
}

} // namespace vordix
