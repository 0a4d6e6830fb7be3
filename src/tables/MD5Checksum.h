#pragma once

#include <cstdint>
#include <string>

namespace mirvo {

/// The MD5 digest of RFC 1321, as 32 lower-case hexadecimal digits. The login screen fingerprints the copied
/// configuration lists with it. An object digests one message: feed it with Update, then read Final once.
class CMD5Checksum {
public:
    /// The digest of a file's bytes, or the empty text when the file cannot be opened.
    static std::string GetMD5(const std::string& path);
    /// The digest of the bytes of a text.
    static std::string GetMD5OfString(std::string text);

    CMD5Checksum();
    virtual ~CMD5Checksum() = default;

    void Update(const unsigned char* input, unsigned long length);
    std::string Final();

private:
    void Transform(const unsigned char block[64]);

    static std::uint32_t RotateLeft(std::uint32_t word, int count);
    static void FF(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, int s,
                   std::uint32_t t);
    static void GG(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, int s,
                   std::uint32_t t);
    static void HH(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, int s,
                   std::uint32_t t);
    static void II(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, int s,
                   std::uint32_t t);
    static void ByteToDWord(std::uint32_t* output, const unsigned char* input, unsigned count);
    static void DWordToByte(unsigned char* output, const std::uint32_t* input, unsigned count);

    unsigned char m_buffer[64] = {};
    std::uint32_t m_count[2] = {0, 0}; ///< bits processed, low word first
    std::uint32_t m_state[4];
};

} // namespace mirvo
