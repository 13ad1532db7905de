// A password no longer needed leaves no byte behind, also in the memory past its end.
#include "base/wipe_text.h"

#include <gtest/gtest.h>

namespace {

TEST(WipeText, LeavesNoByteOfTheSecret)
{
    std::string secret(40, 's');
    secret.resize(10); // the 30 bytes past the end still hold the old text
    const char* bytes = secret.data();
    const std::size_t capacity = secret.capacity();
    WipeText(secret);
    EXPECT_TRUE(secret.empty());
    for (std::size_t i = 0; i < capacity; ++i)
        EXPECT_EQ(bytes[i], '\0') << i;
}

} // namespace
