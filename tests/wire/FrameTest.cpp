/*
 * Checks encodeFrame byte by byte: the header of four 32-bit words, the body behind it, and the
 * two refusals, for a body that is too long and for a required field left unset.
 */
#include "wire/Frame.h"

#include "wire/Messages.h"

#include <gtest/gtest.h>

#include <string>

namespace mirvo {
namespace {

TEST(Frame, HeaderWordsAreLittleEndianAndBodyFollows) {
    msg::SearchFriendReq search;
    search.set_accid(300);
    const EncodedFrame frame = encodeFrame(0x3FFFFFF5, 0x0325, search, 20000001);
    ASSERT_TRUE(frame);

    // The words are sequence, id, body length and 20000001, which is 0x01312D01 and so begins with
    // 01. In the body, 08 is the tag of field 1 and AC 02 the varint of 300. The length 19 is
    // given because the zero bytes would otherwise end the text.
    const std::string expected = std::string("\xF5\xFF\xFF\x3F"
                                             "\x25\x03\x00\x00"
                                             "\x03\x00\x00\x00"
                                             "\x01\x2D\x31\x01"
                                             "\x08\xAC\x02",
                                             19);
    EXPECT_EQ(frame.bytes, expected);
    EXPECT_EQ(FrameHeader::read(frame.bytes), (FrameHeader{0x3FFFFFF5, 0x0325, 3, 20000001}));
}

TEST(Frame, AnEmptyMessageIsAHeaderAlone) {
    const EncodedFrame frame = encodeFrame(0, 0x0004, msg::Heartbeat(), 0);
    ASSERT_TRUE(frame);
    // Byte 4 is the lowest byte of the id, the second word.
    EXPECT_EQ(frame.bytes, std::string(16, '\0').replace(4, 1, "\x04"));
}

TEST(Frame, TheLongestBodyFitsAndOneByteMoreIsRefused) {
    msg::GameSuggestReq suggestion;
    // The tag and a three-byte length take four bytes of the body.
    suggestion.set_content(std::string(kMaxSentBodyLength - 4, 'x'));
    const EncodedFrame longest = encodeFrame(1, 0x0602, suggestion, 1);
    ASSERT_TRUE(longest);
    EXPECT_EQ(longest.bytes.size(), 32767u);

    // The body now has one byte more than kMaxSentBodyLength, and the refusal leaves no bytes
    // behind.
    suggestion.mutable_content()->push_back('x');
    const EncodedFrame tooLong = encodeFrame(1, 0x0602, suggestion, 1);
    EXPECT_EQ(tooLong.refusal, FrameRefusal::BodyTooLong);
    EXPECT_TRUE(tooLong.bytes.empty());
}

TEST(Frame, AMessageWithoutItsRequiredFieldsIsRefused) {
    msg::LoginRequest login;
    login.set_is_register(false);
    EXPECT_EQ(encodeFrame(0, 0x0205, login, 0).refusal, FrameRefusal::MissingRequiredField);
    login.set_is_tourist(true);
    EXPECT_TRUE(encodeFrame(0, 0x0205, login, 0));
}

} // namespace
} // namespace mirvo
